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
        DataText {
            objectName: "statValue"
            Layout.fillWidth: true
            text: stat.value
            font.pixelSize: KelvoraTheme.textDisplay
            font.weight: Font.Bold
            color: KelvoraTheme.brand
            elide: Text.ElideRight
        }
        DataText {
            Layout.fillWidth: true
            text: stat.label
            font.pixelSize: KelvoraTheme.textCaption
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
            maximumLineCount: 2
            // Always the room of two lines, so the numbers of a row stand level whatever their labels.
            Layout.minimumHeight: Math.ceil(labelMetrics.height * 2)
            verticalAlignment: Text.AlignTop
            FontMetrics {
                id: labelMetrics
                font.pixelSize: KelvoraTheme.textCaption
            }
            elide: Text.ElideRight
            lineHeight: 0.95
        }
        Item { Layout.fillHeight: true }
    }
}
