#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>

// The poster's background: a diagonal violet-purple-pink gradient with four soft white circles, laid out
// for a picture 1080 by 1920 and stretched to the item's size.
class PosterBackdrop : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PosterBackdrop(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
};

// An image already in memory (the poster's downloaded photo and logo), clipped to rounded corners (a
// circle when the radius is half the size). `crop` fills the box and cuts what overflows; otherwise the
// whole image is fitted inside.
class PosterImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QImage image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY looksChanged)
    Q_PROPERTY(bool crop READ crop WRITE setCrop NOTIFY looksChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY imageChanged)

public:
    explicit PosterImage(QQuickItem *parent = nullptr);

    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool crop() const { return m_crop; }
    void setCrop(bool crop);
    bool empty() const { return m_image.isNull(); }

    void paint(QPainter *painter) override;

signals:
    void imageChanged();
    void looksChanged();

private:
    QImage m_image;
    qreal m_radius = 0;
    bool m_crop = true;
};

// Laid over a picture, rounds its corners without clipping it (the picture is captured whole
// elsewhere): paints `color` over the corners of the box outside a rounded rectangle. The box is the item
// less `margin` on every side; with a `shadow` colour, a soft shadow is painted in the margin and over the
// masked corners, so that the corners look like the rest of the shadow instead of bare background.
class CornerMask : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY looksChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY looksChanged)
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY looksChanged)
    Q_PROPERTY(QColor shadow READ shadow WRITE setShadow NOTIFY looksChanged)

public:
    explicit CornerMask(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal margin() const { return m_margin; }
    void setMargin(qreal margin);
    QColor shadow() const { return m_shadow; }
    void setShadow(const QColor &shadow);

    void paint(QPainter *painter) override;

signals:
    void looksChanged();

private:
    QColor m_color{Qt::white};
    qreal m_radius = 0;
    qreal m_margin = 0;
    QColor m_shadow{Qt::transparent};
};
