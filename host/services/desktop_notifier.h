#pragma once

#include "core/platform.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWindow>

#ifndef Q_OS_WIN
#include <QDBusConnection>
#endif

// The desktop's notifications. A click on one brings the program's window to the front, then hands
// the notification's target to the program.
class DesktopNotifier : public QObject, public Notifier
{
    Q_OBJECT

public:
    using QObject::QObject;
    // The window a click brings forward (the interface's root window, once loaded).
    void setWindow(QWindow *window) { m_window = window; }

protected:
    void bringForward(const QString &target);

private:
    QPointer<QWindow> m_window;
};

// The notifier of this platform: the notification service on the session bus, or on Windows the
// message of the tray icon.
DesktopNotifier *desktopNotifier(QObject *parent);

// A notification's body as sent: at most `maxNotificationBody` characters (a longer text is cut and ends
// in "…"), and escaped where the notification service reads markup, so that a title from the service
// shows as typed.
inline constexpr int maxNotificationBody = 300;
QString notificationBody(const QString &text, bool markup);

// The message of a tray icon (Windows): one message at a time, a click opens the last one's target.
class TrayNotifier : public DesktopNotifier
{
    Q_OBJECT

public:
    explicit TrayNotifier(QObject *parent = nullptr);
    void show(const QString &title, const QString &body, const QString &target) override;

private:
    QSystemTrayIcon m_tray;
    QString m_target;
};

#ifndef Q_OS_WIN
// org.freedesktop.Notifications on the session bus. Every call is asynchronous: without a notification
// service the call fails on its own and nothing shows.
class DbusNotifier : public DesktopNotifier
{
    Q_OBJECT

public:
    static constexpr const char *service = "org.freedesktop.Notifications";
    static constexpr const char *path = "/org/freedesktop/Notifications";

    explicit DbusNotifier(const QDBusConnection &bus, QObject *parent = nullptr);
    void show(const QString &title, const QString &body, const QString &target) override;

private slots:
    void actionInvoked(uint id, const QString &action);
    void notificationClosed(uint id, uint reason);

private:
    struct Notification
    {
        QString title;
        QString body;
        QString target;
    };
    void askCapabilities();
    void send(const Notification &notification);

    QDBusConnection m_bus;
    QHash<uint, QString> m_targets; // the targets of the notifications on screen, by the service's id
    // Whether the service reads markup in bodies, asked once; notifications wait for the answer.
    enum class Capabilities { Unknown, Asking, Known } m_capabilities = Capabilities::Unknown;
    bool m_markup = true;
    QList<Notification> m_waiting;
};
#endif
