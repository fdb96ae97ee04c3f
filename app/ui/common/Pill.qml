import QtQuick
import QtQuick.Layouts
import Kelvora

// A rounded label: tinted (the colour at 12% behind the colour) or solid (white on the colour).
Rectangle {
    id: pill
    property string label
    property color tint: KelvoraTheme.brand
    property string icon
    property bool solid: false

    implicitWidth: row.implicitWidth + 20
    implicitHeight: row.implicitHeight + 8
    radius: 20
    color: solid ? tint : KelvoraTheme.alpha(tint, 0.12)
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    RowLayout {
        id: row
        anchors.centerIn: parent
        width: Math.min(implicitWidth, pill.width - 20)
        spacing: 4
        Icon {
            name: pill.icon
            size: 13
            color: pill.solid ? "white" : pill.tint
        }
        DataText {
            Layout.fillWidth: true
            text: pill.label
            font.pixelSize: KelvoraTheme.textCaption
            font.weight: Font.DemiBold
            color: pill.solid ? "white" : pill.tint
            elide: Text.ElideRight
        }
    }
}
