import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The floating "add" button of an organizer list: a plus (or `iconName`) and its label, at the bottom right of the page,
// over the list (whose bottom margin of 96 keeps its last row clear of it).
ButtonBase {
    id: control
    property string iconName: "add"
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.margins: 16
    implicitHeight: 56
    leftPadding: 18
    rightPadding: 22
    font.family: KelvoraTheme.font
    font.pixelSize: KelvoraTheme.buttonTextSize
    font.weight: Font.DemiBold

    contentItem: RowLayout {
        spacing: 8
        Icon { name: control.iconName; color: "white" }
        DataText {
            text: control.text
            font: control.font
            color: "white"
        }
    }
    background: Rectangle {
        radius: 18
        color: !control.enabled ? KelvoraTheme.alpha(KelvoraTheme.brand, 0.45)
                                : control.down ? Qt.darker(KelvoraTheme.brand, 1.12) : KelvoraTheme.brand
        border.width: control.visualFocus ? 2 : 0
        border.color: KelvoraTheme.ink
    }
}
