/*
 * Places the visible children in rows of equally wide tiles. Setters, width changes and signals
 * from the children only ask for a polish, so several changes before a frame end in one
 * updatePolish(), which sets widths and positions and reports the total as the implicit height.
 * The column count is not stored but worked out from the current width.
 */
#include "ui/common/card_grid.h"

#include "ui/common/layout.h"

CardGrid::CardGrid(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void CardGrid::setMinTileWidth(qreal w)
{
    if (qFuzzyCompare(m_minTileWidth, w))
        return;
    m_minTileWidth = w;
    emit layoutChanged();
    polish();
}

void CardGrid::setGap(qreal g)
{
    if (qFuzzyCompare(m_gap, g))
        return;
    m_gap = g;
    emit layoutChanged();
    polish();
}

int CardGrid::columns() const
{
    return layout::gridColumns(width(), m_minTileWidth);
}

qreal CardGrid::tileWidth() const
{
    return layout::tileWidth(width(), columns());
}

QList<QQuickItem *> CardGrid::tiles() const
{
    QList<QQuickItem *> shown;
    for (QQuickItem *child : childItems()) {
        // A Repeater is a child too, but only its delegates are tiles.
        if (child->isVisible() && !child->inherits("QQuickRepeater"))
            shown.append(child);
    }
    return shown;
}

void CardGrid::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        // Setting a tile's width can change its height, for instance when text wraps; these
        // signals then bring another pass with the new height.
        connect(data.item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(data.item, &QQuickItem::heightChanged, this, &QQuickItem::polish);
        connect(data.item, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // A removed child may live on under another parent and must no longer trigger layouts
        // here.
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void CardGrid::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Only the width decides the columns, so a height that follows the implicit height starts no
    // new pass.
    if (newGeometry.width() != oldGeometry.width()) {
        emit layoutChanged();
        polish();
    }
}

void CardGrid::updatePolish()
{
    const int cols = columns();
    const qreal tile = cols == 1 ? width() : tileWidth();
    qreal y = 0;
    qreal rowHeight = 0;
    int col = 0;
    for (QQuickItem *item : tiles()) {
        item->setWidth(tile);
        item->setPosition({cols == 1 ? 0 : col * (tile + layout::gridGap), y});
        if (cols == 1) {
            y += item->height() + m_gap;
            continue;
        }
        // A row is as tall as its tallest tile: heights 100, 140 and 120 with a gap of 12 put the
        // next row 152 lower.
        rowHeight = std::max(rowHeight, item->height());
        if (++col == cols) {
            y += rowHeight + m_gap;
            rowHeight = 0;
            col = 0;
        }
    }
    // Counts a last row that is not full, such as the two tiles left when five stand in three
    // columns.
    if (col > 0)
        y += rowHeight + m_gap;
    setImplicitHeight(y);
}
