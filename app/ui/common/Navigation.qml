pragma Singleton
import QtQuick
import Kelvora

// Pages push pages on the navigation stack they are on: their tab's own stack in the shell. A route that
// opens above the shell goes on the shell's stack above the tabs (outside the shell, on the opener's).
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
        if (Kit.routeAbove(route)) {
            for (let p = from; p; p = p.parent) {
                if (p.aboveShell)
                    return p.aboveShell.push(page, properties || {})
            }
        }
        return push(from, page, properties)
    }
}
