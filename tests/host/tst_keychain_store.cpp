#include "keychain_store.h"
#include "private_bus.h"
#include "url_opener.h"
#include "wait.h"

#include <QAbstractEventDispatcher>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

// Against a real Secret Service of the test's own: a private session bus with a new gnome-keyring,
// unlocked, whose keyrings live in a temporary folder (the user's own keyrings are never touched, and
// the test needs no session from whoever runs it).
class TestKeychainStore : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;
    QTemporaryDir m_home;
    QProcess m_keyring;

private slots:
    void initTestCase()
    {
        const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        QVERIFY2(!keyring.isEmpty(),
                 "gnome-keyring-daemon is not installed (Debian package gnome-keyring; scripts/install-deps has it)");
        const QString problem = m_bus.start();
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(m_home.isValid());
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("data")) &&
                QDir(m_home.path()).mkpath(QStringLiteral("run")));
        QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The store finds the bus where every program does; nothing has used the session bus yet.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
        m_keyring.setProcessEnvironment(environment);
        m_keyring.start(keyring, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                  QStringLiteral("--components=secrets")});
        QVERIFY2(m_keyring.waitForStarted(10000), "gnome-keyring-daemon could not be started");
        // The new login keyring's password, on its input.
        m_keyring.write("kelvora-tests");
        m_keyring.closeWriteChannel();
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        QVERIFY2(bus, "the private bus refused a connection");
        QTRY_VERIFY_WITH_TIMEOUT(bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value(), 10000);
    }

    void cleanupTestCase()
    {
        if (m_keyring.state() != QProcess::NotRunning) {
            m_keyring.kill();
            m_keyring.waitForFinished();
        }
    }

    void writesAndReadsBack()
    {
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
