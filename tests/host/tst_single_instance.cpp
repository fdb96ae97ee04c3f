// One program at a time: a later start hands its link over the local socket and ends, a crashed first
// start's socket does not stop a start, and the socket takes one short line per connection and no more.
// Run with KELVORA_TEST_INSTANCE_HOST set, this program is a small host of its own: it begins as the
// program does (the same SingleInstance) and prints what later starts hand it.
#include "single_instance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

int runInstanceHost(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SingleInstance instance;
    switch (instance.begin(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString())) {
    case SingleInstance::HandedOver:
        return 0;
    case SingleInstance::Refused:
        return 1;
    case SingleInstance::First:
        break;
    }
    if (!instance.listening())
        return 2;
    QObject::connect(&instance, &SingleInstance::received, [](const QString &link) {
        std::printf("received [%s]\n", qPrintable(link));
        std::fflush(stdout);
    });
    std::printf("listening\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// One start of the small host, on the test's socket.
struct Start
{
    QProcess process;
    QByteArray output;

    Start(const QString &socket, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KELVORA_TEST_INSTANCE_HOST"), QStringLiteral("1"));
        env.insert(QStringLiteral("KELVORA_INSTANCE_NAME"), socket);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(), arguments);
    }
    ~Start()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    bool printed(const QByteArray &line)
    {
        output += process.readAllStandardOutput();
        return output.contains(line + '\n');
    }
    // Ended by itself with that exit code.
    bool endedWith(int code)
    {
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == code;
    }
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString socket() const { return m_dir.filePath(QStringLiteral("instance.socket")); }

private slots:
    void cleanup() { QLocalServer::removeServer(socket()); }

    void laterStartHandsOverAndEnds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("received");
        QTest::newRow("a link") << QStringList{"kelvora://vote/4CC1EF?n=TM01"}
                                << QByteArray("received [kelvora://vote/4CC1EF?n=TM01]");
        // Without a link the running program only comes to the front.
        QTest::newRow("no link") << QStringList{} << QByteArray("received []");
    }
    void laterStartHandsOverAndEnds()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, received);
        Start first(socket(), {});
        QTRY_VERIFY_WITH_TIMEOUT(first.printed("listening"), 10000);
        Start second(socket(), arguments);
        QVERIFY(second.endedWith(0));
        QTRY_VERIFY_WITH_TIMEOUT(first.printed(received), 10000);
        QCOMPARE(first.process.state(), QProcess::Running);
        // The first keeps listening: a third start is handed over too.
        Start third(socket(), {QStringLiteral("kelvora://room/B7A2C9")});
        QVERIFY(third.endedWith(0));
        QTRY_VERIFY_WITH_TIMEOUT(first.printed("received [kelvora://room/B7A2C9]"), 10000);
    }

    // A first start that was killed leaves its socket behind; the next start listens all the same and
    // takes later links.
    void staleSocketDoesNotStopAStart()
    {
        {
            Start crashed(socket(), {});
            QTRY_VERIFY_WITH_TIMEOUT(crashed.printed("listening"), 10000);
            crashed.process.kill();
            QVERIFY(crashed.process.waitForFinished(5000));
        }
        QVERIFY(QFileInfo::exists(socket()));
        Start next(socket(), {QStringLiteral("kelvora://award/4CC1EF")});
        QTRY_VERIFY_WITH_TIMEOUT(next.printed("listening"), 10000);
        Start later(socket(), {QStringLiteral("kelvora://award/C0FFEE")});
        QVERIFY(later.endedWith(0));
        QTRY_VERIFY_WITH_TIMEOUT(next.printed("received [kelvora://award/C0FFEE]"), 10000);
    }

    // A start whose link the running program refuses (longer than any link) says so with 1, and the
    // running program goes on.
    void overlongLinkIsRefused()
    {
        Start first(socket(), {});
        QTRY_VERIFY_WITH_TIMEOUT(first.printed("listening"), 10000);
        Start second(socket(), {QStringLiteral("kelvora://award/") + QString(2000, QLatin1Char('A'))});
        QVERIFY(second.endedWith(1));
        Start third(socket(), {QStringLiteral("kelvora://award/4CC1EF")});
        QVERIFY(third.endedWith(0));
        QTRY_VERIFY_WITH_TIMEOUT(first.printed("received [kelvora://award/4CC1EF]"), 10000);
        QVERIFY(!first.output.contains("AAAA"));
    }

    // What one connection may send: one line of at most a link's length, within the time-out. The
    // server answers a taken line and closes every connection.
    void oneShortLinePerConnection_data()
    {
        QTest::addColumn<QList<QByteArray>>("writes");
        QTest::addColumn<QStringList>("received");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("timeout"); // the server's time-out for the line: long unless it is what closes
        const QByteArray longest(SingleInstance::maxLineBytes - 1, 'A');
        QTest::newRow("a line") << QList<QByteArray>{"kelvora://room/7\n"} << QStringList{"kelvora://room/7"}
                                << QByteArray("ok\n") << 60000;
        QTest::newRow("a line in two writes") << QList<QByteArray>{"kelvora://ro", "om/7\r\n"}
                                              << QStringList{"kelvora://room/7"} << QByteArray("ok\n") << 60000;
        QTest::newRow("the longest line") << QList<QByteArray>{longest + '\n'}
                                          << QStringList{QString::fromLatin1(longest)} << QByteArray("ok\n") << 60000;
        QTest::newRow("one byte longer") << QList<QByteArray>{longest + "A\n"} << QStringList{} << QByteArray()
                                         << 60000;
        QTest::newRow("a long text without a line end")
            << QList<QByteArray>{QByteArray(100000, 'A')} << QStringList{} << QByteArray() << 60000;
        QTest::newRow("only the first line is read") << QList<QByteArray>{"kelvora://room/7\nkelvora://room/8\n"}
                                                     << QStringList{"kelvora://room/7"} << QByteArray("ok\n") << 60000;
        // Nothing, or a line never ended: closed at the time-out.
        QTest::newRow("nothing") << QList<QByteArray>{} << QStringList{} << QByteArray() << 300;
        QTest::newRow("no line end") << QList<QByteArray>{"kelvora://room/7"} << QStringList{} << QByteArray() << 300;
    }
    void oneShortLinePerConnection()
    {
        QFETCH(QList<QByteArray>, writes);
        QFETCH(QStringList, received);
        QFETCH(QByteArray, answer);
        QFETCH(int, timeout);
        SingleInstance server(socket());
        server.setLineTimeout(timeout);
        QCOMPARE(server.begin(QString()), SingleInstance::First);
        QVERIFY(server.listening());
        QSignalSpy links(&server, &SingleInstance::received);
        QLocalSocket client;
        client.connectToServer(socket());
        QVERIFY(client.waitForConnected(5000));
        for (const QByteArray &bytes : writes) {
            client.write(bytes);
            client.flush();
            QTest::qWait(0);
        }
        QByteArray got;
        QTRY_VERIFY_WITH_TIMEOUT((got += client.readAll(), client.state() == QLocalSocket::UnconnectedState), 5000);
        got += client.readAll();
        QCOMPARE(got, answer);
        QStringList texts;
        for (const QList<QVariant> &signal : links)
            texts.append(signal.constFirst().toString());
        QCOMPARE(texts, received);
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("KELVORA_TEST_INSTANCE_HOST"))
        return runInstanceHost(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_single_instance.moc"
