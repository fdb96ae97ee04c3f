import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One account to choose: its icon, its title and the line below, and a chevron.
AbstractButton {
    id: card
    property string label
    property string detail
    property string iconName

    implicitHeight: row.implicitHeight + 28
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.description: detail
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    background: Card {
        color: card.down ? KelvoraTheme.brandTint : card.hovered ? "#FBFAFF" : KelvoraTheme.surface
        border.color: card.visualFocus ? KelvoraTheme.brand : KelvoraTheme.cardBorder
        border.width: card.visualFocus ? 2 : KelvoraTheme.cardBorderWidth
    }
    contentItem: Item {}

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 14
        spacing: 12
        opacity: card.enabled ? 1 : 0.6
        Avatar {
            size: 46
            icon: card.iconName
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: card.label
                font.family: KelvoraTheme.font
                font.pixelSize: 15
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.detail
                font.family: KelvoraTheme.font
                font.pixelSize: 13
                color: KelvoraTheme.muted
                wrapMode: Text.Wrap
            }
        }
        Icon {
            name: "chevron_right"
            color: KelvoraTheme.muted
        }
    }
}
