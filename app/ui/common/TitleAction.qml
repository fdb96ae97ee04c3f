import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// An icon button of a title bar (a page's `trailing`): round, with its name as tool tip and for screen
// readers. Enter presses it as Space does.
ToolButton {
    id: action
    property string iconName
    property string label

    implicitWidth: 44
    implicitHeight: 44
    Accessible.name: label
    Accessible.onPressAction: clicked()
    ToolTip.visible: hovered || visualFocus
    ToolTip.text: label
    contentItem: Icon { name: action.iconName; color: action.enabled ? KelvoraTheme.ink : KelvoraTheme.muted }
    background: Rectangle {
        radius: 22
        color: action.hovered || action.visualFocus ? KelvoraTheme.brandTint : "transparent"
        border.width: action.visualFocus ? 2 : 0
        border.color: KelvoraTheme.brand
    }
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
