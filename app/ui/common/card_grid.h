#pragma once

#include <QQuickItem>

// Lays its children out as tiles: as many columns as fit tiles at least `minTileWidth` wide (1 to 4),
// each tile the same width, 12 apart across and `gap` apart down, the whole followed by `gap` of space.
// One column stacks the children at full width, each followed by `gap`.
class CardGrid : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal minTileWidth READ minTileWidth WRITE setMinTileWidth NOTIFY layoutChanged)
    Q_PROPERTY(qreal gap READ gap WRITE setGap NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(qreal tileWidth READ tileWidth NOTIFY layoutChanged)

public:
    explicit CardGrid(QQuickItem *parent = nullptr);

    qreal minTileWidth() const { return m_minTileWidth; }
    void setMinTileWidth(qreal w);
    qreal gap() const { return m_gap; }
    void setGap(qreal g);
    int columns() const;
    qreal tileWidth() const;

signals:
    void layoutChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;

private:
    QList<QQuickItem *> tiles() const;

    qreal m_minTileWidth = 300;
    qreal m_gap = 12;
};
