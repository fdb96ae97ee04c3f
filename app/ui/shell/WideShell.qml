import QtQuick
import QtQuick.Layouts
import Kelvora

// The wide layout: the side bar, and beside it one navigation stack per tab, only the selected one
// visible. The stacks are made anew whenever the identity text changes.
Item {
    id: wide
    objectName: "wideShell"
    required property Shell shell

    function stackOf(tab) { return stacks.item ? stacks.item.stack(tab) : null }
    function currentStack() { return stackOf(shell.current) }
    function back() {
        const stack = currentStack()
        if (stack && stack.depth > 1)
            stack.pop()
    }
    function visiblePage() {
        const stack = currentStack()
        return stack ? stack.currentItem : null
    }

    TabPages { id: pages; shell: wide.shell }

    SideBar {
        id: side
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 260
        shell: wide.shell
    }

    WideScope {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: side.right
        anchors.right: parent.right

        Loader {
            id: stacks
            anchors.fill: parent
            property int generation: wide.shell.generation
            onGenerationChanged: {
                active = false
                active = true
            }
            sourceComponent: StackLayout {
                currentIndex: wide.shell.current
                function stack(tab) { return tabStacks.itemAt(tab) }
                Repeater {
                    id: tabStacks
                    model: 5
                    delegate: NavStack {
                        required property int index
                        objectName: "tabStack" + index
                        initialItem: pages.screens[index]
                    }
                }
            }
        }
    }

    Connections {
        target: wide.shell
        function onBackToFirst(tab) {
            const stack = wide.stackOf(tab)
            if (stack && stack.depth > 1)
                stack.pop(null)
        }
    }
}
