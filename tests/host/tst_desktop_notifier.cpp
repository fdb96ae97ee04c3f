// The desktop notifier against a notification service of the test's own on a private session bus:
// what the Notify call carries, and a click on the notification bringing the window and its page back.
// On the same bus, the address opener hands addresses to the desktop portal.
#include "desktop_notifier.h"
#include "private_bus.h"
#include "url_opener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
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
    QStringList capabilities{QStringLiteral("actions"), QStringLiteral("body")};
    int capabilitiesAsked = 0;

public slots:
    QStringList GetCapabilities()
    {
        ++capabilitiesAsked;
        return capabilities;
    }
    uint Notify(const QString &app, uint, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        calls.append({app, icon, summary, body, actions, hints});
        return uint(calls.size() + 40);
    }
};

// The desktop portal's OpenURI: records the addresses it is handed.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.OpenURI")

public:
    QStringList opened;

public slots:
    QDBusObjectPath OpenURI(const QString &, const QString &uri, const QVariantMap &)
    {
        opened.append(uri);
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/request/1/kelvora"));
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

// A service's and the program's connections to the test's bus, closed at the end of the test.
struct Connections
{
    QDBusConnection service;
    QDBusConnection program;

    explicit Connections(const QString &address)
        : service(QDBusConnection::connectToBus(address, QStringLiteral("service")))
        , program(QDBusConnection::connectToBus(address, QStringLiteral("program")))
    {
    }
    ~Connections()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
    }
};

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

    // The signed-in address of an organizer's tool goes to the portal, not onto a browser's command line
    // that every user of the computer can read; what the opener refuses goes nowhere.
    void addressesGoThroughThePortal()
    {
        const Connections buses(m_address);
        QDBusConnection portalBus = buses.service;
        QDBusConnection programBus = buses.program;
        FakePortal portal;
        QVERIFY(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                         QDBusConnection::ExportAllSlots));
        QVERIFY(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        DesktopUrlOpener opener(programBus);
        const QString signedIn = QStringLiteral("https://kura.example.tz/auto-login?t=one-time-7f3c&next=%2Fplans");
        QTest::ignoreMessage(QtWarningMsg, "Refused to open an address with the scheme \"file\"");
        QVERIFY(!opener.open(QUrl(QStringLiteral("file:///etc/passwd"))));
        QVERIFY(opener.open(QUrl(signedIn)));
        QTRY_COMPARE(portal.opened, QStringList{signedIn});
    }

    // A motion's title goes into the body as the service wrote it: escaped for a service that reads
    // markup, as it is for one that does not, and cut to a few hundred characters either way. The
    // service is asked what it reads once.
    void bodiesAreEscapedAndCut_data()
    {
        QTest::addColumn<bool>("markup");
        QTest::newRow("service reads markup") << true;
        QTest::newRow("plain service") << false;
    }
    void bodiesAreEscapedAndCut()
    {
        QFETCH(bool, markup);
        const Connections buses(m_address);
        QDBusConnection serviceBus = buses.service;
        QDBusConnection programBus = buses.program;
        FakeNotificationService service;
        if (markup)
            service.capabilities.append(QStringLiteral("body-markup"));
        QVERIFY(serviceBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                          QDBusConnection::ExportAllSlots));
        QVERIFY(serviceBus.registerService(QStringLiteral("org.freedesktop.Notifications")));
        DbusNotifier notifier(programBus);

        const QString title = QStringLiteral("<b>Bajeti</b> & <a href=\"https://x.example/\">fuata</a> ");
        const QString longTitle = title + QString(5134, QLatin1Char('x'));
        notifier.show(QStringLiteral("Motion open"), title, QStringLiteral("memberMeeting"));
        notifier.show(QStringLiteral("Motion open"), longTitle, QStringLiteral("memberMeeting"));
        notifier.show(QStringLiteral("Motion open"), QStringLiteral("\U0001F5F3").repeated(200), QStringLiteral("m"));
        QTRY_COMPARE(service.calls.size(), 3);
        QCOMPARE(service.capabilitiesAsked, 1);

        const QString escaped =
            QStringLiteral("&lt;b&gt;Bajeti&lt;/b&gt; &amp; &lt;a href=&quot;https://x.example/&quot;&gt;"
                           "fuata&lt;/a&gt; ");
        QCOMPARE(service.calls.at(0).body, markup ? escaped : title);
        const QString cut = service.calls.at(1).body;
        const QString shortened = longTitle.left(maxNotificationBody - 1) + QChar(0x2026);
        QCOMPARE(cut, markup ? shortened.toHtmlEscaped() : shortened);
        // A character outside the basic plane is kept whole or not at all.
        const QString symbols = service.calls.at(2).body;
        QVERIFY(symbols.size() <= maxNotificationBody);
        QVERIFY(!symbols.chopped(1).back().isHighSurrogate());
    }
};

QTEST_MAIN(TestDesktopNotifier)
#include "tst_desktop_notifier.moc"
