pragma Singleton
import QtQuick
import Kelvora

// Pages push pages on the navigation stack they are on: their tab's own stack in the shell.
QtObject {
    function stackOf(item) {
        for (let p = item; p; p = p.parent) {
            if (p.navigationStack === true)
                return p
        }
        return null
    }

    function push(from, component, properties) {
        const stack = stackOf(from)
        return stack ? stack.push(component, properties || {}) : null
    }

    // Opens the page of another screen group by its route name ("login", "award", ...); the new page, or
    // null.
    function open(from, route, properties) {
        const page = Kit.route(route)
        if (page.toString().length === 0) {
            console.warn("No page for the route", route)
            return null
        }
        return push(from, page, properties)
    }
}
