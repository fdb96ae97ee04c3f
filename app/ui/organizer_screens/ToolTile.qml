import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One tool of the dashboard: its icon on a tinted square and its label on two lines, shrunk to fit.
// Enter, Space and a screen reader's press action open it too.
AbstractButton {
    id: tile
    property string iconName
    property string label

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 8
    Accessible.role: Accessible.Button
    Accessible.name: label.replace("\n", " ")
    Accessible.onPressAction: clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onActiveFocusChanged: if (activeFocus) Kit.reveal(tile)

    background: Rectangle {
        radius: KelvoraTheme.cardRadius
        color: tile.down ? KelvoraTheme.brandTint : tile.hovered ? Qt.lighter(KelvoraTheme.brandTint, 1.6)
                                                                 : KelvoraTheme.surface
        border.width: tile.visualFocus ? 2 : 1
        border.color: tile.visualFocus ? KelvoraTheme.brand : KelvoraTheme.cardBorder
    }

    contentItem: ColumnLayout {
        spacing: 6
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            implicitWidth: 44
            implicitHeight: 44
            radius: 13
            color: KelvoraTheme.alpha(KelvoraTheme.brand, 0.12)
            Icon {
                anchors.centerIn: parent
                name: tile.iconName
                color: KelvoraTheme.brand
            }
        }
        DataText {
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: tile.label
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: KelvoraTheme.textSmall
            font.weight: Font.DemiBold
            color: KelvoraTheme.ink
            fontSizeMode: Text.Fit
            minimumPixelSize: 8
            lineHeight: 0.95
        }
    }
}
