#pragma once

#include "ui/common/screen.h"
#include "ui/common/toasts.h"

#include <QImage>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class QQuickItem;

// A poster of one nominee to share on social media: the campaign poster ("campaign") or the poster of
// someone who has just voted ("voted"). It downloads the award's logo and the nominee's photo once,
// then shares the rendered picture as a PNG with a text and the link, or only the text on WhatsApp.
class PosterScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY argsChanged)
    Q_PROPERTY(QString award READ award WRITE setAward NOTIFY argsChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY argsChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY argsChanged)
    Q_PROPERTY(QString link READ link WRITE setLink NOTIFY argsChanged)
    Q_PROPERTY(QString logo READ logo WRITE setLogo NOTIFY argsChanged)
    Q_PROPERTY(QString photo READ photo WRITE setPhoto NOTIFY argsChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY argsChanged)

    Q_PROPERTY(bool campaign READ campaign NOTIFY argsChanged)
    Q_PROPERTY(QString title READ title NOTIFY textsChanged)
    Q_PROPERTY(QString tip READ tip NOTIFY textsChanged)
    Q_PROPERTY(QString awardLine READ awardLine NOTIFY argsChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY textsChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY argsChanged)
    Q_PROPERTY(int nameSize READ nameSize NOTIFY argsChanged)
    Q_PROPERTY(QString badge READ badge NOTIFY textsChanged)
    Q_PROPERTY(QString scan READ scan NOTIFY textsChanged)
    Q_PROPERTY(QString shortLink READ shortLink NOTIFY argsChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY argsChanged)
    Q_PROPERTY(QString message READ message NOTIFY textsChanged)

    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QImage photoImage READ photoImage NOTIFY readyChanged)
    Q_PROPERTY(QImage logoImage READ logoImage NOTIFY readyChanged)
    Q_PROPERTY(QImage markImage READ markImage CONSTANT)
    // Where failures are toasted; the engine's own (the ones the window shows) when none is given.

public:
    // The longest a picture download may take before the poster goes without it.
    static constexpr int imageDeadlineMs = 15000;
    // Pictures larger than this are not read.
    static constexpr qint64 imageMaxBytes = 8 * 1024 * 1024;

    explicit PosterScreen(QObject *parent = nullptr);

    QString kind() const { return m_kind; }
    void setKind(const QString &v);
    QString award() const { return m_award; }
    void setAward(const QString &v);
    QString category() const { return m_category; }
    void setCategory(const QString &v);
    QString name() const { return m_name; }
    void setName(const QString &v);
    QString link() const { return m_link; }
    void setLink(const QString &v);
    QString logo() const { return m_logo; }
    void setLogo(const QString &v);
    QString photo() const { return m_photo; }
    void setPhoto(const QString &v);
    QString code() const { return m_code; }
    void setCode(const QString &v);

    bool campaign() const { return m_kind != QLatin1String("voted"); }
    QString title() const;
    QString tip() const;
    QString awardLine() const { return m_award.toUpper(); }
    QString headline() const;
    QString initials() const;
    int nameSize() const;
    QString badge() const;
    QString scan() const;
    QString shortLink() const;
    QString fileName() const;
    QString message() const;

    bool ready() const { return m_ready; }
    bool busy() const { return m_busy; }
    QImage photoImage() const { return m_photoImage; }
    QImage logoImage() const { return m_logoImage; }
    QImage markImage() const { return m_markImage; }

    // Downloads the pictures, once; the page's creation starts it.
    Q_INVOKABLE void prepare();
    // Captures `poster` (the picture item, laid out 1080 by 1920) and shares it as a PNG with the message.
    Q_INVOKABLE void sharePicture(QQuickItem *poster);
    Q_INVOKABLE void shareOnWhatsApp();

    // The picture as a PNG of one pixel per poster unit; empty when it cannot be captured.
    static QCoro::Task<QByteArray> capture(QPointer<QQuickItem> poster);
    // The image at an http(s) address, or a null image on any failure or after `deadlineMs`.
    static QCoro::Task<QImage> fetchImage(QString address, int deadlineMs);

    void setImageDeadline(int ms) { m_imageDeadlineMs = ms; }

signals:
    void argsChanged();
    void textsChanged();
    void readyChanged();
    void busyChanged();
    // A share ended: whether the picture reached the share service.
    void shared(bool ok);

protected:
    void start() override;
    void componentComplete() override;

private:
    QCoro::Task<> load();
    QCoro::Task<> share(QPointer<QQuickItem> poster);
    QString lang() const;
    void setBusy(bool busy);

    QString m_kind = QStringLiteral("campaign");
    QString m_award;
    QString m_category;
    QString m_name;
    QString m_link;
    QString m_logo;
    QString m_photo;
    QString m_code;

    bool m_prepared = false;
    bool m_ready = false;
    bool m_busy = false;
    QImage m_photoImage;
    QImage m_logoImage;
    QImage m_markImage;
    int m_imageDeadlineMs = imageDeadlineMs;
};
