#include "ui/common/gradient_box.h"

#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>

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
    request.setTransferTimeout(30000);
    QNetworkReply *reply = net->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (reply != m_reply || reply->error() != QNetworkReply::NoError)
            return;
        setPicture(QImage::fromData(reply->readAll()));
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
