import QtQuick
import Kelvora

// The five-tab shell: a bottom bar below 980 wide, a side bar from 980 on. The selected tab is the
// shell's and stays across the switch.
Item {
    id: view
    required property Shell shell
    readonly property bool wide: width >= 980
    readonly property Item layout: wide ? wideLayout.item : narrowLayout.item

    function back() { if (layout) layout.back() }
    function visiblePage() { return layout ? layout.visiblePage() : null }

    Loader {
        id: narrowLayout
        anchors.fill: parent
        active: !view.wide
        sourceComponent: NarrowShell { shell: view.shell }
    }
    Loader {
        id: wideLayout
        anchors.fill: parent
        active: view.wide
        sourceComponent: WideShell { shell: view.shell }
    }
}
