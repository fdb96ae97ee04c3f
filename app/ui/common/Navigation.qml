pragma Singleton
import QtQuick

// Pages push pages on the navigation stack they are on: the program's one stack in the narrow layout, the
// tab's own stack in the wide one.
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
}
