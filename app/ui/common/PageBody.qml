import QtQuick
import QtQuick.Layouts
import Kelvora

// The body of a members' screen: a column of content at most `maxWidth` wide, centred on the page with
// the common margins. Put it in a scrolling view (the loading frame does that).
Item {
    id: body
    property real maxWidth: 1000
    property real bottomSpace: 28
    default property alias content: column.data
    readonly property var pad: Kit.pagePad(width, { left: 16, top: 16, right: 16, bottom: bottomSpace }, maxWidth)

    implicitHeight: column.implicitHeight + pad.top + pad.bottom

    ColumnLayout {
        id: column
        x: body.pad.left
        y: body.pad.top
        width: Math.max(0, body.width - body.pad.left - body.pad.right)
        spacing: 10
    }
}
