/*
 * Checks an address against the allowed schemes and hands it to the desktop. Outside Windows it
 * goes to the portal over the session bus, with QDesktopServices as the fallback when the bus is
 * not connected or the call fails; on Windows it goes straight to QDesktopServices.
 */
#include "url_opener.h"

#include <QDesktopServices>

#ifndef Q_OS_WIN
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

bool DesktopUrlOpener::isAllowed(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        return !url.host().isEmpty();
    // The WhatsApp application's own form of the send-text link.
    return scheme == QLatin1String("whatsapp") && url.host() == QLatin1String("send");
}

#ifndef Q_OS_WIN

DesktopUrlOpener::DesktopUrlOpener(const QDBusConnection &bus)
    : m_bus(bus)
{
}

bool DesktopUrlOpener::open(const QUrl &url)
{
    if (!isAllowed(url)) {
        // Only the scheme is logged, since the rest of the address may sign someone in.
        qWarning("Refused to open an address with the scheme \"%s\"", qPrintable(url.scheme()));
        return false;
    }
    if (!m_bus.isConnected())
        return QDesktopServices::openUrl(url);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenURI"));
    call << QString() << url.toString(QUrl::FullyEncoded) << QVariantMap();
    // Asked without waiting; a desktop without the portal answers at once with an error, and the address
    // then goes the usual way.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call));
    // The lambda keeps its own copy of the address because it runs after open has returned. The
    // watcher is deleted later, as it is still emitting its signal here.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [url](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        if (done->isError())
            QDesktopServices::openUrl(url);
    });
    // Says that the request was sent, not that anything opened; a later failure is not reported to
    // the caller.
    return true;
}

#else

bool DesktopUrlOpener::open(const QUrl &url)
{
    if (!isAllowed(url)) {
        qWarning("Refused to open an address with the scheme \"%s\"", qPrintable(url.scheme()));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

#endif
