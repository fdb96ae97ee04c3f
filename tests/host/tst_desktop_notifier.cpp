// The desktop notifier against a notification service of the test's own on a private session bus:
// what the Notify call carries, and a click on the notification bringing the window and its page back.
#include "desktop_notifier.h"
#include "private_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <memory>

// Records every Notify call and gives each notification the next id.
class FakeNotificationService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call
    {
        QString app;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
    };
    QList<Call> calls;

public slots:
    uint Notify(const QString &app, uint, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        calls.append({app, icon, summary, body, actions, hints});
        return uint(calls.size() + 40);
    }
};

namespace {

QDBusMessage serviceSignal(const QString &name, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                      QStringLiteral("org.freedesktop.Notifications"), name);
    message.setArguments(arguments);
    return message;
}

} // namespace

class TestDesktopNotifier : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;
    QString m_address;

private slots:
    void initTestCase()
    {
        const QString problem = m_bus.start();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        m_address = m_bus.address();
    }

    void notifyAndClick()
    {
        QDBusConnection serviceBus = QDBusConnection::connectToBus(m_address, QStringLiteral("service"));
        QDBusConnection programBus = QDBusConnection::connectToBus(m_address, QStringLiteral("program"));
        QVERIFY2(serviceBus.isConnected() && programBus.isConnected(), "the private bus refused a connection");

        DbusNotifier notifier(programBus);
        QStringList clicks;
        notifier.onClicked([&clicks](const QString &target) { clicks.append(target); });
        QWindow window;
        notifier.setWindow(&window);

        // Without a notification service the call fails by itself: nothing shows, nothing waits, and
        // nothing is sent again once a service is there.
        notifier.show(QStringLiteral("lost"), QString(), QStringLiteral("nowhere"));
        // The bus takes one connection's messages in order: once it has answered this call, it has
        // already refused the notification above.
        const QDBusMessage reply = programBus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);

        FakeNotificationService service;
        QVERIFY(serviceBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                          QDBusConnection::ExportAllSlots));
        QVERIFY(serviceBus.registerService(QStringLiteral("org.freedesktop.Notifications")));

        notifier.show(QStringLiteral("Motion #2 is open for voting"), QStringLiteral("Bajeti ya 2026"),
                      QStringLiteral("memberMeeting"));
        notifier.show(QStringLiteral("Payment complete"), QStringLiteral("Plan"), QStringLiteral("payment"));
        QTRY_COMPARE(service.calls.size(), 2);
        const FakeNotificationService::Call &first = service.calls.at(0);
        QCOMPARE(first.app, QStringLiteral("Kelvora"));
        QCOMPARE(first.icon, QStringLiteral("org.kelvora.Kelvora"));
        QCOMPARE(first.summary, QStringLiteral("Motion #2 is open for voting"));
        QCOMPARE(first.body, QStringLiteral("Bajeti ya 2026"));
        QCOMPARE(first.actions.value(0), QStringLiteral("default"));
        QCOMPARE(first.actions.size(), 2);
        QCOMPARE(first.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("org.kelvora.Kelvora"));

        // The signals reach the program in the order sent: a closed notification, another program's
        // notification and an action that is not the click are passed by; the click on the first one
        // shows the window and hands over its page.
        QVERIFY(!window.isVisible());
        serviceBus.send(serviceSignal(QStringLiteral("NotificationClosed"), {uint(42), uint(2)}));
        serviceBus.send(serviceSignal(QStringLiteral("ActionInvoked"), {uint(42), QStringLiteral("default")}));
        serviceBus.send(serviceSignal(QStringLiteral("ActionInvoked"), {uint(7), QStringLiteral("default")}));
        serviceBus.send(serviceSignal(QStringLiteral("ActionInvoked"), {uint(41), QStringLiteral("other")}));
        serviceBus.send(serviceSignal(QStringLiteral("ActionInvoked"), {uint(41), QStringLiteral("default")}));
        QTRY_COMPARE(clicks, QStringList{QStringLiteral("memberMeeting")});
        QVERIFY(window.isVisible());

        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
    }
};

QTEST_MAIN(TestDesktopNotifier)
#include "tst_desktop_notifier.moc"
