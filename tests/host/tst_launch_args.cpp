// A start for a link hands Qt nothing but the program's name, and a link handler's command line that holds
// more than one clean link is refused before Qt or the program reads it.
#include "launch_args.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using launch_args::Start;

// Tests the rule at three levels: the reader alone, the registrations that produce such a command
// line, and the built program as a separate process.
class TestLaunchArgs : public QObject
{
    Q_OBJECT

private slots:
    // A row holds a full command line with the program's name first, then the expected kind and
    // link. The link is empty unless the kind is Handler.
    void commandLines_data()
    {
        QTest::addColumn<QByteArrayList>("args");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("link");
        const QByteArray link = "kelvora://vote/4CC1EF?n=TM01";
        QTest::newRow("by hand") << QByteArrayList{"kelvora", "--service", "https://x.tz/", "-platform", "xcb"}
                                 << int(Start::Ordinary) << "";
        // Without the handler option a link is an ordinary argument, so the reader reports no link
        // for it.
        QTest::newRow("by hand, a link") << QByteArrayList{"kelvora", link} << int(Start::Ordinary) << "";
        QTest::newRow("handler") << QByteArrayList{"kelvora", "--open-link", link} << int(Start::Handler)
                                 << QString::fromLatin1(link);
        QTest::newRow("web link") << QByteArrayList{"kelvora", "--open-link", "https://kura.example.tz/vote/4CC1EF"}
                                  << int(Start::Handler) << "https://kura.example.tz/vote/4CC1EF";
        // The accepted form is exactly three arguments: name, option, one link. Extra arguments
        // are refused before or after the link, even behind "--". The quote and space rows show
        // text that could break out of a quoted "%1" and become options of its own. In the last
        // row \xc2\xa0 is the UTF-8 form of a no-break space; the letter after it must not be a
        // hex digit, or C++ would read it as part of the escape.
        const QList<std::pair<const char *, QByteArrayList>> refused{
            {"no link", {"kelvora", "--open-link"}},
            {"empty link", {"kelvora", "--open-link", ""}},
            {"Qt's option after", {"kelvora", "--open-link", link, "-platformpluginpath", "/tmp/x"}},
            {"Qt's option after --", {"kelvora", "--open-link", link, "--", "-platform", "x"}},
            {"a second link", {"kelvora", "--open-link", link, link}},
            {"option before", {"kelvora", "-platform", "offscreen", "--open-link", link}},
            {"option twice", {"kelvora", "--open-link", "--open-link"}},
            {"an option for a link", {"kelvora", "--open-link", "-platform"}},
            {"double quote", {"kelvora", "--open-link", "kelvora://award/A\" -platform \"x"}},
            {"single quote", {"kelvora", "--open-link", "kelvora://award/A'"}},
            {"space", {"kelvora", "--open-link", "kelvora://award/A -platform x"}},
            {"tab", {"kelvora", "--open-link", "kelvora://award/A\t"}},
            {"line break", {"kelvora", "--open-link", "kelvora://award/A\n-platform"}},
            {"delete", {"kelvora", "--open-link", "kelvora://award/A\x7f"}},
            {"no-break space", {"kelvora", "--open-link", "kelvora://award/A\xc2\xa0x"}},
        };
        for (const auto &[name, args] : refused)
            QTest::newRow(name) << args << int(Start::Refused) << "";
    }

    void commandLines()
    {
        QFETCH(QByteArrayList, args);
        QFETCH(int, kind);
        QFETCH(QString, link);
        const Start start = launch_args::read(args);
        QCOMPARE(int(start.kind), kind);
        QCOMPARE(start.link, link);
        // A problem text must be there exactly when the start is refused, so a caller can show it
        // without a further case.
        QCOMPARE(start.problem.isEmpty(), kind != Start::Refused);
    }

    // Both registrations put the handler option before the link (the Windows one is compiled by
    // scripts/check-windows and read here from its source).
    void registrationsNameTheOption()
    {
        QFile windows(QStringLiteral(KELVORA_SOURCE_DIR "/host/windows/win_host.cpp"));
        QVERIFY(windows.open(QIODevice::ReadOnly));
        // Compares with the C++ source text, escapes included, so reformatting that expression in
        // win_host.cpp fails this test even when its meaning stays the same.
        QVERIFY(windows.readAll().contains(QByteArray("quoted + L\" ") + launch_args::handlerOption + " \\\"%1\\\"\""));
        QFile entry(QStringLiteral(KELVORA_SOURCE_DIR "/host/desktop/org.kelvora.Kelvora.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // Splitting into lines asks for a whole line that is equal: anything added after %u would
        // fail. In a desktop entry, %u stands for a single URL.
        QVERIFY(entry.readAll().split('\n').contains("Exec=kelvora --open-link %u"));
    }

    // The program itself: an injected Qt option is refused before anything starts; a clean link is
    // handed to the program already running.
    void theProgramReadsItsHandlerLine()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString socketName = dir.filePath(QStringLiteral("instance"));
        // The test plays the program already running, by listening on the socket name that both
        // child processes get from their environment.
        QLocalServer running;
        QVERIFY(running.listen(socketName));
        QByteArray received;
        connect(&running, &QLocalServer::newConnection, this, [&] {
            QLocalSocket *socket = running.nextPendingConnection();
            connect(socket, &QLocalSocket::readyRead, socket, [socket, &received] {
                received += socket->readAll();
                // The line may arrive in pieces, so the answer waits for the line end.
                if (received.endsWith('\n'))
                    socket->write("ok\n");
            });
        });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KELVORA_INSTANCE_NAME"), socketName);
        // The child processes need no display this way.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        QProcess injected;
        injected.setProcessEnvironment(env);
        injected.start(QStringLiteral(KELVORA_BIN),
                       {QStringLiteral("--open-link"), QStringLiteral("kelvora://award/4CC1EF"),
                        QStringLiteral("-platformpluginpath"), dir.path()});
        QVERIFY(injected.waitForFinished(20000));
        QCOMPARE(injected.exitCode(), 1);
        QVERIFY(injected.readAllStandardError().contains("did not start"));
        QVERIFY(received.isEmpty());

        QProcess clean;
        clean.setProcessEnvironment(env);
        clean.start(QStringLiteral(KELVORA_BIN),
                    {QStringLiteral("--open-link"), QStringLiteral("kelvora://award/4CC1EF")});
        // The server above lives in this thread, so the event loop must turn for it to take the
        // link and answer. QTRY does that while it waits; a blocking waitForFinished here would
        // keep the handlers from running.
        QTRY_COMPARE_WITH_TIMEOUT(received, QByteArray("kelvora://award/4CC1EF\n"), 20000);
        // The exit code means something just after the process has ended, so this wait comes
        // before reading it.
        QTRY_COMPARE_WITH_TIMEOUT(clean.state(), QProcess::NotRunning, 20000);
        QCOMPARE(clean.exitCode(), 0);
    }
};

// Provides the application object whose event loop drives the local server in the last test.
QTEST_MAIN(TestLaunchArgs)
#include "tst_launch_args.moc"
