#include "ui/poster_screen/poster_screen.h"

#include "core/app_state.h"
#include "ui/common/png_writer.h"
#include "ui/common/toasts.h"
#include "ui/common/web_page.h"
#include "ui/poster_screen/poster_rules.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTimer>

#include <QCoroNetworkReply>
#include <QCoroSignal>

#include <chrono>

namespace {

constexpr QSize posterSize(1080, 1920);

} // namespace

PosterScreen::PosterScreen(QObject *parent)
    : Screen(parent)
    , m_markImage(QStringLiteral(":/assets/img/mark.png"))
{
}

#define POSTER_SETTER(Name, member)                                                                                    \
    void PosterScreen::Name(const QString &v)                                                                          \
    {                                                                                                                  \
        if (member == v)                                                                                               \
            return;                                                                                                    \
        member = v;                                                                                                    \
        emit argsChanged();                                                                                            \
        emit textsChanged();                                                                                           \
    }
POSTER_SETTER(setKind, m_kind)
POSTER_SETTER(setAward, m_award)
POSTER_SETTER(setCategory, m_category)
POSTER_SETTER(setName, m_name)
POSTER_SETTER(setLink, m_link)
POSTER_SETTER(setLogo, m_logo)
POSTER_SETTER(setPhoto, m_photo)
POSTER_SETTER(setCode, m_code)
#undef POSTER_SETTER

void PosterScreen::start()
{
    connect(state(), &AppState::changed, this, &PosterScreen::textsChanged);
}

void PosterScreen::componentComplete()
{
    Screen::componentComplete();
    prepare();
}

QString PosterScreen::lang() const
{
    return state() ? state()->lang() : QStringLiteral("sw");
}

QString PosterScreen::title() const
{
    return i18n::tr(lang(), campaign() ? QStringLiteral("poster_campaign") : QStringLiteral("poster"));
}

QString PosterScreen::tip() const
{
    const TextParams params{{QStringLiteral("name"), m_name}};
    return i18n::tr(lang(), campaign() ? QStringLiteral("poster_tip") : QStringLiteral("poster_tip_voted"), params);
}

QString PosterScreen::headline() const
{
    return i18n::tr(lang(), campaign() ? QStringLiteral("poster_vote_for_me") : QStringLiteral("poster_voted"));
}

QString PosterScreen::initials() const
{
    return poster::initials(m_name);
}

int PosterScreen::nameSize() const
{
    return poster::nameSize(m_name);
}

QString PosterScreen::badge() const
{
    return poster::badge(lang(), campaign(), m_code);
}

QString PosterScreen::scan() const
{
    return i18n::tr(lang(), QStringLiteral("poster_scan"));
}

QString PosterScreen::shortLink() const
{
    return poster::shortLink(m_link, campaign());
}

QString PosterScreen::fileName() const
{
    return poster::fileName(m_name, campaign());
}

QString PosterScreen::message() const
{
    return poster::shareMessage(lang(), campaign(), m_name, m_award, m_link);
}

void PosterScreen::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void PosterScreen::prepare()
{
    if (m_prepared)
        return;
    m_prepared = true;
    load();
}

QCoro::Task<> PosterScreen::load()
{
    QPointer<PosterScreen> self(this);
    // Both downloads run at once; each ends by itself (deadline), whether or not the screen is still shown.
    QCoro::Task<QImage> photo = fetchImage(m_photo, m_imageDeadlineMs);
    QCoro::Task<QImage> logo = fetchImage(m_logo, m_imageDeadlineMs);
    const QImage photoImage = co_await photo;
    const QImage logoImage = co_await logo;
    if (!self)
        co_return;
    m_photoImage = photoImage;
    m_logoImage = logoImage;
    m_ready = true;
    emit readyChanged();
}

QCoro::Task<QImage> PosterScreen::fetchImage(QString address, int deadlineMs)
{
    if (!poster::isImageAddress(address))
        co_return QImage();
    // The wait below ends inside a signal of the reply or of the deadline (an abort finishes the reply at
    // once), so nothing they belong to may be destroyed with this frame: the manager, and with it the
    // reply and its deadline, go once the event loop is back.
    auto *net = new QNetworkAccessManager;
    const auto dropNet = qScopeGuard([net] { net->deleteLater(); });
    QNetworkRequest request{QUrl(address)};
    // Redirects to another http(s) address are fine for a picture, but never from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QPointer<QNetworkReply> reply = net->get(request);
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > imageMaxBytes && reply)
            reply->abort();
    });
    deadline->start(deadlineMs);
    co_await reply.data();
    if (!reply)
        co_return QImage();
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        co_return QImage();
    QByteArray bytes = reply->readAll();
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    co_return reader.read();
}

QCoro::Task<QByteArray> PosterScreen::capture(QPointer<QQuickItem> poster)
{
    if (!poster || !poster->window() || !poster->isVisible())
        co_return QByteArray();
    const QSharedPointer<QQuickItemGrabResult> grab = poster->grabToImage(posterSize);
    if (!grab)
        co_return QByteArray();
    const auto done = co_await qCoro(grab.data(), &QQuickItemGrabResult::ready, std::chrono::seconds(10));
    if (!done)
        co_return QByteArray();
    // The backdrop covers the whole poster, so it has no transparent pixel: without the alpha channel,
    // with one filter for every row and the fastest compression on every core, the PNG is made in about a
    // third of the image writer's time on two cores (still under half a megabyte for a messenger).
    co_return png_writer::encodeRgb(grab->image());
}

void PosterScreen::sharePicture(QQuickItem *poster)
{
    if (!m_ready || m_busy)
        return;
    share(poster);
}

QCoro::Task<> PosterScreen::share(QPointer<QQuickItem> poster)
{
    QPointer<PosterScreen> self(this);
    setBusy(true);
    bool ok = false;
    const QByteArray png = co_await capture(poster);
    if (!self)
        co_return;
    Sharer *sharer = state() ? state()->platform().sharer : nullptr;
    if (!png.isEmpty() && sharer) {
        const QString name = fileName();
        const QString mime = QStringLiteral("image/png");
        const QString text = message();
        ok = co_await sharer->share(png, name, mime, text);
        if (!self)
            co_return;
    }
    if (!ok) {
        toast(i18n::tr(lang(), QStringLiteral("poster_fail")), false);
    }
    setBusy(false);
    emit shared(ok);
}

void PosterScreen::shareOnWhatsApp()
{
    if (state())
        web_page::open(*state(), web_page::whatsAppLink(message()));
}
