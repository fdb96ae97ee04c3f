import QtQuick
import QtQuick.Layouts
import Kelvora

// A section heading: an optional brand-coloured icon and the title; 18 above, 10 below.
Item {
    id: section
    property string title
    property string icon

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 28
    Accessible.role: Accessible.Heading
    Accessible.name: title

    RowLayout {
        id: row
        y: 18
        width: parent.width
        spacing: 8
        Icon {
            name: section.icon
            size: 20
            color: KelvoraTheme.brand
        }
        DataText {
            Layout.fillWidth: true
            text: section.title
            font.pixelSize: KelvoraTheme.textEmphasis
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            elide: Text.ElideRight
        }
    }
}
