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

// Paints `color` over the corners of its box outside a rounded rectangle: laid over a picture, it
// rounds the picture's corners without clipping it (the picture is captured whole elsewhere).
class CornerMask : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY looksChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY looksChanged)

public:
    explicit CornerMask(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    void paint(QPainter *painter) override;

signals:
    void looksChanged();

private:
    QColor m_color{Qt::white};
    qreal m_radius = 0;
};
