/*
 * Shows notifications through the tray icon on Windows and through the session bus elsewhere; a
 * click raises the window and passes on the notification's target. On the bus, show() holds
 * notifications back until the service has said whether it reads markup, then send() prepares the
 * body to suit. The id in the service's reply files the target, and later click and close signals
 * find it by that id. Replies and signals arrive through the event loop.
 */
#include "desktop_notifier.h"
#include "host_window.h"

#include <QGuiApplication>
#include <QIcon>

#include <utility>

#ifndef Q_OS_WIN
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace {

const QString appName = QStringLiteral("Kelvora");
// The desktop entry's id, which is also the installed icon's name.
const QString appId = QStringLiteral("org.kelvora.Kelvora");

} // namespace

QString notificationBody(const QString &text, bool markup)
{
    QString body = text;
    // A text of 301 units keeps 299 and gains the ellipsis, 300 in all. If the last unit kept is
    // the first half of a surrogate pair it is dropped too, so no broken character is sent.
    if (body.size() > maxNotificationBody) {
        qsizetype keep = maxNotificationBody - 1;
        if (body.at(keep - 1).isHighSurrogate())
            --keep;
        body = body.left(keep) + QChar(0x2026);
    }
    // Escaping comes after the cut, so an entity such as "&amp;" is never split; the escaped text
    // may exceed the limit.
    return markup ? body.toHtmlEscaped() : body;
}

void DesktopNotifier::bringForward(const QString &target)
{
    if (m_window) {
        // show() does not undo minimising, while showNormal() on every click would shrink a
        // maximised window.
        if (m_window->visibility() == QWindow::Minimized)
            m_window->showNormal();
        else
            m_window->show();
        m_window->raise();
        m_window->requestActivate();
    }
    // The target is passed on even when no window is set or it is already gone.
    clicked(target);
}

DesktopNotifier *desktopNotifier(QObject *parent)
{
#ifdef Q_OS_WIN
    return new TrayNotifier(parent);
#else
    return new DbusNotifier(QDBusConnection::sessionBus(), parent);
#endif
}

TrayNotifier::TrayNotifier(QObject *parent)
    : DesktopNotifier(parent)
{
    m_tray.setIcon(programIcon());
    m_tray.setToolTip(appName);
    connect(&m_tray, &QSystemTrayIcon::messageClicked, this, [this] { bringForward(m_target); });
}

void TrayNotifier::show(const QString &title, const QString &body, const QString &target)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_target = target;
    // The icon stays hidden until the first message, and Qt shows a message only for a visible
    // icon.
    m_tray.show();
    m_tray.showMessage(title, notificationBody(body, false), m_tray.icon());
}

#ifndef Q_OS_WIN

namespace {

const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DbusNotifier::DbusNotifier(const QDBusConnection &bus, QObject *parent)
    : DesktopNotifier(parent)
    , m_bus(bus)
{
    // The service's signals reach every program; ids that are not ours are passed by.
    m_bus.connect(QString::fromLatin1(service), QString::fromLatin1(path), interfaceName,
                  QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    m_bus.connect(QString::fromLatin1(service), QString::fromLatin1(path), interfaceName,
                  QStringLiteral("NotificationClosed"), this, SLOT(notificationClosed(uint, uint)));
}

void DbusNotifier::show(const QString &title, const QString &body, const QString &target)
{
    if (m_capabilities == Capabilities::Known) {
        send({title, body, target});
        return;
    }
    m_waiting.append({title, body, target});
    // While the question is out, further notifications only join the queue, so one call is pending
    // at a time.
    if (m_capabilities == Capabilities::Unknown)
        askCapabilities();
}

void DbusNotifier::askCapabilities()
{
    m_capabilities = Capabilities::Asking;
    // Counts what waited when the question went. With two waiting and a third arriving before an
    // error, the first two are dropped and the third asks again.
    const qsizetype asked = m_waiting.size();
    const QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                             interfaceName, QStringLiteral("GetCapabilities"));
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, asked](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        const QDBusPendingReply<QStringList> reply = *done;
        // No service: what waited when the question went is not shown (as a Notify without a service
        // would not be); what came later asks again.
        if (reply.isError()) {
            m_waiting.remove(0, qMin(asked, m_waiting.size()));
            m_capabilities = Capabilities::Unknown;
            if (!m_waiting.isEmpty())
                askCapabilities();
            return;
        }
        m_capabilities = Capabilities::Known;
        m_markup = reply.value().contains(QStringLiteral("body-markup"));
        // The queue is emptied before sending and goes out in order of arrival.
        const QList<Notification> waiting = std::exchange(m_waiting, {});
        for (const Notification &notification : waiting)
            send(notification);
    });
}

void DbusNotifier::send(const Notification &notification)
{
    const QString &title = notification.title;
    const QString body = notificationBody(notification.body, m_markup);
    const QString &target = notification.target;
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       interfaceName, QStringLiteral("Notify"));
    // The "default" action is the click on the notification itself; its label is seldom shown.
    const QStringList actions{QStringLiteral("default"), title};
    const QVariantMap hints{{QStringLiteral("desktop-entry"), appId}};
    // Notify's arguments go by position and D-Bus type, hence the explicit uint and int: 0
    // replaces no earlier notification, -1 leaves the display time to the service.
    call << appName << uint(0) << appId << title << body << actions << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The target is captured as a copy, because the notification it refers to may be gone when the
    // reply comes.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, target](QDBusPendingCallWatcher *done) {
        const QDBusPendingReply<uint> reply = *done;
        if (!reply.isError())
            m_targets.insert(reply.value(), target);
        done->deleteLater();
    });
}

void DbusNotifier::actionInvoked(uint id, const QString &action)
{
    if (action != QLatin1String("default") || !m_targets.contains(id))
        return;
    bringForward(m_targets.value(id));
}

void DbusNotifier::notificationClosed(uint id, uint)
{
    // Drops the target so the table does not grow; an id that was never stored is ignored.
    m_targets.remove(id);
}

#endif
