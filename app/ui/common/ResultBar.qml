import QtQuick
import QtQuick.Layouts
import Kelvora

// One result line: label, percentage and votes, and a bar filled to the percentage.
ColumnLayout {
    id: result
    property string label
    property real percent: 0
    property int votes: 0
    property bool winner: false

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ", " + share.text

    RowLayout {
        Layout.fillWidth: true
        spacing: 6
        Icon {
            visible: result.winner
            name: "emoji_events"
            size: 16
            color: KelvoraTheme.success
        }
        DataText {
            Layout.fillWidth: true
            text: result.label
            font.pixelSize: KelvoraTheme.textBody
            font.weight: Font.DemiBold
            color: result.winner ? KelvoraTheme.success : KelvoraTheme.ink
            elide: Text.ElideRight
        }
        DataText {
            id: share
            text: Kit.resultText(result.percent, result.votes)
            font.pixelSize: KelvoraTheme.textCaption
            color: KelvoraTheme.muted
        }
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.bottomMargin: 12
        implicitHeight: 10
        radius: 8
        color: KelvoraTheme.track
        Rectangle {
            objectName: "fill"
            height: parent.height
            width: parent.width * Kit.barFill(result.percent)
            radius: 8
            visible: width > 0
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: KelvoraTheme.brand }
                GradientStop { position: 1; color: KelvoraTheme.accent }
            }
        }
    }
}
