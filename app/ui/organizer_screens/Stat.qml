import QtQuick
import QtQuick.Layouts
import Kelvora

// A counter card: the number large in the brand colour, its label small and grey under it.
Card {
    id: stat
    property string label
    property string value

    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 10
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 2
        Item { Layout.fillHeight: true }
        Text {
            Layout.fillWidth: true
            text: stat.value
            font.pixelSize: KelvoraTheme.textDisplay
            font.weight: Font.Bold
            color: KelvoraTheme.brand
            elide: Text.ElideRight
        }
        Text {
            Layout.fillWidth: true
            text: stat.label
            font.pixelSize: KelvoraTheme.textCaption
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: 0.95
        }
        Item { Layout.fillHeight: true }
    }
}
