import QtQuick
import Kelvora

// One row of a card grid inside a list view (the rows of `cardRows`): up to `columns` cards side by side,
// each (W - 12 x (columns - 1)) / columns wide and 12 apart, the row as high as its highest card. The
// card is this item's default component: each card made gets `index`, its place in the row, and shows
// `cells[index]`; it is placed with `x: row.cellX(index)` and `width: row.tileWidth`. The cards stay
// while the row holds as many cells, so new data for a row reaches the same cards.
Item {
    id: row
    property var cells: []
    property int columns: 1
    default property Component card

    readonly property real tileWidth: columns > 1 ? Kit.tileWidth(width, columns) : width
    function cellX(column) {
        return column * (tileWidth + 12)
    }

    implicitHeight: childrenRect.height

    Repeater {
        model: row.cells ? row.cells.length : 0
        delegate: row.card
    }
}
