import QtQuick
import QtQuick.Layouts
import Kelvora

// One result line for the hall: the name, its votes and share, and a bar filled to the share.
ColumnLayout {
    id: line
    property string label
    property int votes: 0
    property real share: 0
    property color colour: KelvoraTheme.brand
    property bool winner: false
    property string winnerText
    property real u: 1
    spacing: 8 * u
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ", " + numbers.text + (winner ? ", " + winnerText : "")

    RowLayout {
        Layout.fillWidth: true
        spacing: 16 * line.u
        DataText {
            visible: line.winner
            text: "emoji_events"
            font.family: KelvoraTheme.iconFont
            font.pixelSize: 40 * line.u
            color: "#FFC940"
        }
        DataText {
            Layout.fillWidth: true
            text: line.label
            color: line.winner ? "#FFC940" : "white"
            font.pixelSize: 38 * line.u
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        DataText {
            id: numbers
            text: Kit.fmtNum(line.votes) + " · " + Math.round(line.share) + "%"
            color: "#C8C8DC"
            font.pixelSize: 34 * line.u
            font.weight: Font.DemiBold
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 22 * line.u
        radius: height / 2
        color: "#2A2A4A"
        Rectangle {
            width: parent.width * Math.max(0, Math.min(1, line.share / 100))
            height: parent.height
            radius: height / 2
            color: line.colour
        }
    }
}
