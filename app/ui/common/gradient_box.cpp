#include "ui/common/gradient_box.h"

#include "ui/common/engine_network.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QThreadPool>

namespace {

// The picture at the size it covers `shown` (the box in device pixels), never larger than it was sent.
QImage decodeToCover(const QByteArray &data, QSize shown)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    const QSize full = reader.size();
    if (full.isValid() && !shown.isEmpty() && full.width() > shown.width() && full.height() > shown.height())
        reader.setScaledSize(full.scaled(shown, Qt::KeepAspectRatioByExpanding));
    QImage image = reader.read();
    // Painted onto the box as it is: a premultiplied image is drawn without a conversion on every paint.
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

GradientBox::GradientBox(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &GradientBox::looksChanged, this, [this] { update(); });
}

void GradientBox::setFrom(const QColor &c)
{
    if (m_from == c)
        return;
    m_from = c;
    emit looksChanged();
}

void GradientBox::setTo(const QColor &c)
{
    if (m_to == c)
        return;
    m_to = c;
    emit looksChanged();
}

void GradientBox::setRadius(qreal r)
{
    if (qFuzzyCompare(m_radius, r))
        return;
    m_radius = r;
    emit looksChanged();
}

void GradientBox::setSource(const QUrl &url)
{
    if (m_source == url)
        return;
    m_source = url;
    emit sourceChanged();
    if (isComponentComplete())
        fetch();
}

void GradientBox::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    fetch();
}

void GradientBox::fetch()
{
    if (m_reply)
        m_reply->abort();
    ++m_ticket; // a picture still being decoded is for the former source
    setPicture({});
    const QString scheme = m_source.scheme().toLower();
    // Pictures named by the service are web addresses; anything else is not loaded.
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return;
    QQmlEngine *engine = qmlEngine(this);
    QNetworkAccessManager *net = engine ? engine->networkAccessManager() : nullptr;
    if (!net)
        return;
    QNetworkRequest request(m_source);
    engine_network::markPicture(request);
    request.setTransferTimeout(30000);
    QNetworkReply *reply = net->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply != m_reply || reply->error() != QNetworkReply::NoError)
            return;
        decode(reply->readAll());
    });
}

// A picture is decoded away from the interface thread and at the size it is shown (a list's avatars are
// sent at several times their size), so that a list scrolling through rows of pictures does not stall
// on each one, and a row keeps a small picture instead of the whole one.
void GradientBox::decode(const QByteArray &data)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize shown = (QSizeF(width(), height()) * ratio).toSize();
    const quint64 ticket = ++m_ticket;
    QPointer<GradientBox> self(this);
    QThreadPool::globalInstance()->start([self, data, shown, ticket] {
        const QImage image = decodeToCover(data, shown);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, image, ticket] {
                if (self && self->m_ticket == ticket)
                    self->setPicture(image);
            },
            Qt::QueuedConnection);
    });
}

void GradientBox::setPicture(const QImage &image)
{
    const bool was = pictureShown();
    m_picture = image;
    update();
    if (was != pictureShown())
        emit pictureShownChanged();
}

void GradientBox::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    QPainterPath shape;
    shape.addRoundedRect(box, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setPen(Qt::NoPen);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    painter->fillPath(shape, gradient);
    if (m_picture.isNull())
        return;
    // Cover the box, cropping the picture's overflow equally on both sides.
    const QSizeF scaled = QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(box.center().x() - scaled.width() / 2, box.center().y() - scaled.height() / 2, scaled.width(),
                        scaled.height());
    painter->setClipPath(shape);
    painter->drawImage(target, m_picture);
}
