import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One member of the list: the avatar (the brand's when they may vote, grey otherwise), the name, the
// line (phone · status · voted) and the menu of what can be done to them.
Card {
    id: card
    property string name
    property string line
    property bool registered: false
    property var actions: []
    // A write is on its way, or this member's saved change is not shown yet.
    property bool busy: false
    signal chosen(string key)

    implicitHeight: row.implicitHeight + 24

    RowLayout {
        id: row
        x: 12
        y: 12
        width: card.width - 24
        spacing: 12
        Avatar {
            objectName: "memberAvatar"
            Layout.alignment: Qt.AlignVCenter
            size: 42
            from: card.registered ? KelvoraTheme.brand : KelvoraTheme.muted
            to: card.registered ? KelvoraTheme.accent : KelvoraTheme.muted
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            DataText {
                objectName: "memberName"
                Layout.fillWidth: true
                text: card.name
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                elide: Text.ElideRight
            }
            DataText {
                objectName: "memberLine"
                Layout.fillWidth: true
                text: card.line
                font.pixelSize: KelvoraTheme.textSmall
                color: KelvoraTheme.muted
                elide: Text.ElideRight
            }
        }
        RowMenuButton {
            objectName: "memberMenu"
            Layout.alignment: Qt.AlignVCenter
            label: card.name
            enabled: !card.busy
            actions: card.actions
            onChosen: key => card.chosen(key)
        }
    }
}
