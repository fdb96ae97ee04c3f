#include "keychain_store.h"
#include "url_opener.h"
#include "wait.h"

#include <QAbstractEventDispatcher>
#include <QTest>
#include <QUuid>

// Needs a Secret Service on the session bus; scripts/test starts one (dbus-run-session with an
// unlocked gnome-keyring-daemon).
class TestKeychainStore : public QObject
{
    Q_OBJECT

private slots:
    void writesAndReadsBack()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("No session bus: run through scripts/test, which starts one with a keyring.");
        // The program's event loop is Qt's own, which does not turn GLib's context the keyring answers on.
        QVERIFY(!QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib"));
        // A service name of its own, so the test never touches the program's stored values.
        KeychainStore store(QStringLiteral("Kelvora test ") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        QCOMPARE(await(store.read(QStringLiteral("token"))), std::nullopt);
        QVERIFY(await(store.write(QStringLiteral("token"), QStringLiteral("tok-é ü"))));
        QVERIFY(await(store.write(QStringLiteral("lang"), QStringLiteral("en"))));
        QCOMPARE(await(store.read(QStringLiteral("token"))), std::optional<QString>(QStringLiteral("tok-é ü")));
        QVERIFY(await(store.write(QStringLiteral("token"), QStringLiteral("second"))));
        QCOMPARE(await(store.read(QStringLiteral("token"))), std::optional<QString>(QStringLiteral("second")));
        QCOMPARE(await(store.read(QStringLiteral("lang"))), std::optional<QString>(QStringLiteral("en")));
    }

    void urlOpenerRefusesOtherSchemes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://site.example/support" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/web/once" << true;
        QTest::newRow("whatsapp link") << "https://wa.me/?text=Piga%20kura" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom handler") << "ms-settings:privacy" << false;
        QTest::newRow("no host") << "https:///x" << false;
    }

    void urlOpenerRefusesOtherSchemes()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(DesktopUrlOpener::isAllowed(QUrl(url)), allowed);
        if (!allowed)
            QVERIFY(!DesktopUrlOpener().open(QUrl(url)));
    }
};

int main(int argc, char *argv[])
{
    // As the program runs.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    TestKeychainStore test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keychain_store.moc"
