/*
 * Paints a gradient backdrop, a picture with rounded corners and a mask for corners as Qt Quick
 * items. Setters store a value, signal the change and call update, which schedules a later paint;
 * an equal value does nothing. Each paint works only from the stored members and the item's
 * current size, so nothing drawn is kept between calls.
 */
#include "ui/poster_screen/poster_items.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Stores a look of a painted item; on a change, tells QML and paints again.
template<typename Item, typename T> void setLook(Item *item, T &field, const T &value)
{
    if (field == value)
        return;
    // Stored before the signal, so that a QML binding that reads the property back gets the new
    // value.
    field = value;
    emit item->looksChanged();
    item->update();
}

} // namespace

PosterBackdrop::PosterBackdrop(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void PosterBackdrop::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // Everything below is in units of the 1080 by 1920 layout. The axes scale separately, so an
    // item with other proportions shows the circles as ellipses.
    painter->scale(width() / 1080.0, height() / 1920.0);
    QLinearGradient gradient(0, 0, 1080, 1920);
    gradient.setColorAt(0, QColor(0x5B, 0x54, 0xE8));
    gradient.setColorAt(0.55, QColor(0x8E, 0x5F, 0xD8));
    gradient.setColorAt(1, QColor(0xFF, 0x65, 0x84));
    painter->fillRect(QRectF(0, 0, 1080, 1920), gradient);

    struct Circle
    {
        double x, y, r, opacity;
    };
    static const Circle circles[] = {
        {180, 260, 300, 0.10}, {940, 520, 380, 0.08}, {120, 1500, 420, 0.07}, {980, 1780, 300, 0.10}};
    painter->setPen(Qt::NoPen);
    // Circles may run past the edge: the one centred at x = 940 with radius 380 reaches 1320, and
    // what lies beyond 1080 is not seen.
    for (const Circle &c : circles) {
        QColor white(Qt::white);
        white.setAlphaF(c.opacity);
        painter->setBrush(white);
        painter->drawEllipse(QPointF(c.x, c.y), c.r, c.r);
    }
}

PosterImage::PosterImage(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void PosterImage::setImage(const QImage &image)
{
    // QImage compares pixels when the two do not share data, so an equal picture loaded again
    // causes no repaint.
    if (image == m_image)
        return;
    m_image = image;
    emit imageChanged();
    update();
}

void PosterImage::setRadius(qreal radius)
{
    setLook(this, m_radius, radius);
}

void PosterImage::setCrop(bool crop)
{
    setLook(this, m_crop, crop);
}

void PosterImage::paint(QPainter *painter)
{
    // A null image has size zero, which would make the scale below divide by zero.
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, width(), height());
    QPainterPath clip;
    clip.addRoundedRect(box, m_radius, m_radius);
    painter->setClipPath(clip);

    const QSizeF source = m_image.size();
    // For a 400 by 200 image in a 100 by 100 box the ratios are 0.25 and 0.5. Cropping takes 0.5
    // and draws 200 by 100; fitting takes 0.25 and draws 100 by 50.
    const double scale = m_crop ? std::max(box.width() / source.width(), box.height() / source.height())
                                : std::min(box.width() / source.width(), box.height() / source.height());
    const QSizeF drawn = source * scale;
    // Centred on the box, so a cropped image loses the same amount on both sides: in that example
    // it starts at x = -50 and the clip path cuts 50 from each side.
    const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2, drawn.width(),
                        drawn.height());
    painter->drawImage(target, m_image);
}

CornerMask::CornerMask(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void CornerMask::setColor(const QColor &color)
{
    setLook(this, m_color, color);
}

void CornerMask::setRadius(qreal radius)
{
    setLook(this, m_radius, radius);
}

void CornerMask::setMargin(qreal margin)
{
    setLook(this, m_margin, margin);
}

void CornerMask::setShadow(const QColor &shadow)
{
    setLook(this, m_shadow, shadow);
}

void CornerMask::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, width(), height());
    const QRectF box = all.adjusted(m_margin, m_margin, -m_margin, -m_margin);
    QPainterPath rounded;
    rounded.addRoundedRect(box, m_radius, m_radius);
    QPainterPath square;
    square.addRect(box);
    // Taking the rounded shape out of the square leaves just the four corner pieces; a radius of 0
    // leaves nothing to paint.
    painter->fillPath(square.subtracted(rounded), m_color);
    if (m_shadow.alpha() == 0)
        return;
    // Four widening layers, a little lower than the box, never over the picture itself.
    QPainterPath around;
    around.addRect(all);
    around = around.subtracted(rounded);
    for (int layer = 1; layer <= 4; ++layer) {
        const qreal grow = 2.0 * layer;
        QPainterPath shape;
        // Each layer grows by 2 more and sits 4 lower. The fourth grows by 8, so it reaches 4
        // above the box, 8 to each side and 12 below; a smaller margin cuts it off at the item's
        // edge. With a translucent colour the overlapping layers add up, which makes the shadow
        // strongest next to the box.
        shape.addRoundedRect(box.adjusted(-grow, -grow + 4, grow, grow + 4), m_radius + grow, m_radius + grow);
        painter->fillPath(shape.intersected(around), m_shadow);
    }
}
