import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// A white pill button on the room card: an icon and a label in the brand colour.
AbstractButton {
    id: button
    property string iconName
    property string label

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    leftPadding: 16
    rightPadding: 18
    topPadding: 9
    bottomPadding: 9
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: height / 2
        color: button.down ? Qt.darker("white", 1.08) : button.hovered ? Qt.darker("white", 1.03) : "white"
        border.width: button.visualFocus ? 2 : 0
        border.color: KelvoraTheme.ink
    }
    contentItem: RowLayout {
        spacing: 6
        Icon {
            name: button.iconName
            size: 18
            color: KelvoraTheme.brand
        }
        DataText {
            text: button.label
            font.pixelSize: KelvoraTheme.textBody
            font.weight: Font.DemiBold
            color: KelvoraTheme.brand
        }
    }
}
