import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// A round button that shows only an icon: the title bar's back and actions, a field's show toggle. Its
// `text` is never drawn: it is what a screen reader says, and the tool tip when `showTip` is set.
ButtonBase {
    id: control
    property string iconName
    property color iconColor: KelvoraTheme.ink
    property real iconSize: 24
    property bool showTip: false

    flat: true
    implicitWidth: 44
    implicitHeight: 44
    padding: 0
    ToolTip.visible: showTip && (hovered || visualFocus)
    ToolTip.text: text
    ToolTip.delay: 500

    contentItem: Icon {
        name: control.iconName
        color: control.iconColor
        size: control.iconSize
    }
    background: Rectangle {
        radius: Math.min(width, height) / 2
        color: control.hovered ? KelvoraTheme.brandTint : "transparent"
        border.width: control.visualFocus ? 2 : 0
        border.color: KelvoraTheme.brand
    }
}
