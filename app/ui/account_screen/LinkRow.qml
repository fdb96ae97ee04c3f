import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One row of the account tab's link card: a brand-coloured icon, the label and a chevron.
AbstractButton {
    id: row
    property string label
    property string iconName
    property bool divider: false

    implicitHeight: 54
    hoverEnabled: true
    text: label
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: if (row.enabled) row.clicked()
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()

    background: Rectangle {
        color: row.down ? KelvoraTheme.brandTint : row.hovered ? "#FBFAFF" : "transparent"
        border.width: row.visualFocus ? 2 : 0
        border.color: KelvoraTheme.brand
        radius: 8
        Rectangle {
            visible: row.divider
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 52
            height: 1
            color: KelvoraTheme.cardBorder
        }
    }
    contentItem: RowLayout {
        spacing: 14
        Item { Layout.preferredWidth: 2 }
        Icon {
            name: row.iconName
            size: 22
            color: KelvoraTheme.brand
        }
        DataText {
            Layout.fillWidth: true
            text: row.label
            font.family: KelvoraTheme.font
            font.pixelSize: KelvoraTheme.textLead
            color: KelvoraTheme.ink
            elide: Text.ElideRight
        }
        Icon {
            name: "chevron_right"
            color: KelvoraTheme.muted
        }
        Item { Layout.preferredWidth: 2 }
    }
}
