#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>

class QNetworkReply;

// A rounded box filled with a two-colour gradient from the top-left to the bottom-right corner, with an
// optional picture from a web address drawn over it inside the same rounded corners. (Qt Quick's own
// rectangles only have vertical and horizontal gradients and cannot clip a picture to rounded corners.)
class GradientBox : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor from READ from WRITE setFrom NOTIFY looksChanged)
    Q_PROPERTY(QColor to READ to WRITE setTo NOTIFY looksChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY looksChanged)
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    // True once the picture has loaded; false without a source or when it failed.
    Q_PROPERTY(bool pictureShown READ pictureShown NOTIFY pictureShownChanged)

public:
    explicit GradientBox(QQuickItem *parent = nullptr);

    QColor from() const { return m_from; }
    void setFrom(const QColor &c);
    QColor to() const { return m_to; }
    void setTo(const QColor &c);
    qreal radius() const { return m_radius; }
    void setRadius(qreal r);
    QUrl source() const { return m_source; }
    void setSource(const QUrl &url);
    bool pictureShown() const { return !m_picture.isNull(); }
    // The picture as it is kept: the size that covers the box, or the sent size when that is smaller.
    QSize pictureSize() const { return m_picture.size(); }

    void paint(QPainter *painter) override;

signals:
    void looksChanged();
    void sourceChanged();
    void pictureShownChanged();

protected:
    void componentComplete() override;

private:
    void fetch();
    void decode(const QByteArray &data);
    void setPicture(const QImage &image);

    QColor m_from;
    QColor m_to;
    qreal m_radius = 0;
    QUrl m_source;
    QImage m_picture;
    QPointer<QNetworkReply> m_reply;
    quint64 m_ticket = 0; // the latest decoding; an older one's picture is dropped
};
