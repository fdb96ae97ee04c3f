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
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A child process of the test, as the user nobody when `nobody`, that runs `work` (plain system calls
// only) and ends with what it returns.
pid_t child(bool nobody, const std::function<int()> &work)
{
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(20);
        if (nobody && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(90);
        _exit(work());
    }
    return pid;
}

// The child's exit code once it ended (the event loop turns meanwhile); -1 when it did not end in time.
int exitOf(pid_t pid)
{
    int status = 0;
    if (!QTest::qWaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 20000))
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

sockaddr_un addressOf(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::min<size_t>(name.size(), sizeof address.sun_path - 1));
    return address;
}

// Connects, sends a link and waits for the answer: 0 when the server answered, 1 when it closed.
int sendLink(const QString &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = addressOf(path);
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return 91;
    const char line[] = "kelvora://award/4CC1EF\n";
    if (write(fd, line, sizeof line - 1) != ssize_t(sizeof line - 1))
        return 92;
    char answer[8];
    return read(fd, answer, sizeof answer) > 0 ? 0 : 1;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString socket() const { return m_dir.filePath(QStringLiteral("instance.socket")); }

private slots:
    void cleanup() { QLocalServer::removeServer(socket()); }

    // The socket's own place is a folder of the user's alone; where there is none there is no socket,
    // never a shared name that another user could take first.
    void nameIsInAFolderOfTheUsersOwn()
    {
        const QByteArray chosen = qgetenv("KELVORA_INSTANCE_NAME");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray temporary = qgetenv("TMPDIR");
        qunsetenv("KELVORA_INSTANCE_NAME");
        const auto restore = qScopeGuard([&] {
            qputenv("KELVORA_INSTANCE_NAME", chosen);
            runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime);
            temporary.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", temporary);
        });
        QTemporaryDir own;
        QVERIFY(QFile::setPermissions(own.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(own.path()));
        QCOMPARE(SingleInstance::defaultName(), own.filePath(QStringLiteral("kelvora.socket")));

        if (geteuid() != 0)
            QSKIP("Only root can give the test a folder of another user.");
        // No runtime folder of the session, and the one made in the temporary folder in its place was
        // made first by another user.
        qunsetenv("XDG_RUNTIME_DIR");
        QTemporaryDir shared;
        QVERIFY(chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        qputenv("TMPDIR", QFile::encodeName(shared.path()));
        const QByteArray taken = QFile::encodeName(shared.path()) + "/runtime-" + getpwuid(geteuid())->pw_name;
        QVERIFY(mkdir(taken.constData(), 0700) == 0 && chown(taken.constData(), 65534, 65534) == 0);
        const QString name = SingleInstance::defaultName();
        struct stat folder
        {
        };
        const bool ownFolder = stat(QFile::encodeName(QFileInfo(name).path()).constData(), &folder) == 0 &&
                               folder.st_uid == geteuid() && (folder.st_mode & 077) == 0;
        QVERIFY2(name.isEmpty() || (QFileInfo(name).isAbsolute() && ownFolder), qPrintable(name));
        SingleInstance none{name};
        QCOMPARE(none.begin(QStringLiteral("kelvora://award/4CC1EF")), SingleInstance::First);
        QCOMPARE(none.listening(), !name.isEmpty());
    }

    // Each end looks at the other's user: the server takes no link from another user's program, and a
    // start hands no link to a server of another user. (Permissions that let the other user reach the
    // socket at all are opened on purpose, so that the user check is what is shown.)
    void anotherUsersProgramIsRefused()
    {
        if (geteuid() != 0)
            QSKIP("Only root can run a peer of another user.");
        QVERIFY(chmod(QFile::encodeName(m_dir.path()).constData(), 0777) == 0);

        const QString path = socket();
        {
            SingleInstance server(path);
            QCOMPARE(server.begin(QString()), SingleInstance::First);
            QVERIFY(chmod(QFile::encodeName(path).constData(), 0777) == 0);
            QSignalSpy links(&server, &SingleInstance::received);
            QCOMPARE(exitOf(child(true, [&] { return sendLink(path); })), 1);
            QCOMPARE(links.size(), 0);
            QCOMPARE(exitOf(child(false, [&] { return sendLink(path); })), 0); // this user's start is taken
            QCOMPARE(links.size(), 1);
        }
        QLocalServer::removeServer(path);

        // Another user listens first: it is told nothing, and this start runs on its own. The start waits
        // until the other user listens (the socket's file is there from the bind, before the listen: a
        // start in between would find nobody listening and never connect).
        const QString listening = path + QStringLiteral(".listening");
        const pid_t listener = child(true, [&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            const sockaddr_un address = addressOf(path);
            if (bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || listen(fd, 8) != 0)
                return 91;
            chmod(address.sun_path, 0777);
            ::close(::open(QFile::encodeName(listening).constData(), O_CREAT | O_WRONLY, 0600));
            const int taken = accept(fd, nullptr, nullptr);
            char line[64];
            return read(taken, line, sizeof line) > 0 ? 1 : 0;
        });
        QTRY_VERIFY(QFileInfo::exists(listening));
        SingleInstance start(path);
        QCOMPARE(start.begin(QStringLiteral("kelvora://award/4CC1EF")), SingleInstance::First);
        QCOMPARE(exitOf(listener), 0);
    }

    // A flood of connections while the program has no descriptors to spare: the server stops taking
    // them for a moment, listens again, and the next start's link is taken.
    void floodLeavesTheServerListening()
    {
        SingleInstance server(socket());
        server.setLineTimeout(200);
        server.setRelistenInterval(500);
        QCOMPARE(server.begin(QString()), SingleInstance::First);
        QSignalSpy links(&server, &SingleInstance::received);
        int connected[2];
        int release[2];
        QVERIFY(pipe(connected) == 0 && pipe(release) == 0);
        const QString path = socket();
        const pid_t flood = child(false, [&] {
            std::vector<int> open;
            for (int i = 0; i < 400; ++i) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
                const sockaddr_un address = addressOf(path);
                ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
                open.push_back(fd);
            }
            char done = 1;
            if (write(connected[1], &done, 1) != 1 || read(release[0], &done, 1) != 1)
                return 93;
            return 0;
        });
        char done = 0;
        QVERIFY(read(connected[0], &done, 1) == 1);
        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_NOFILE, &before) == 0);
        const auto restore = qScopeGuard([&] { setrlimit(RLIMIT_NOFILE, &before); });
        // Room for two descriptors more: fewer connections than the server would serve at once.
        rlimit tight = before;
        int free = 0;
        for (int fd = 0; free < 2; ++fd) {
            if (fcntl(fd, F_GETFD) == -1 && ++free == 2)
                tight.rlim_cur = fd + 1;
        }
        QVERIFY(setrlimit(RLIMIT_NOFILE, &tight) == 0);
        QTRY_VERIFY(!server.listening()); // what the flood does to the server
        QVERIFY(write(release[1], &done, 1) == 1);
        QCOMPARE(exitOf(flood), 0);
        setrlimit(RLIMIT_NOFILE, &before);
        for (const int fd : {connected[0], connected[1], release[0], release[1]})
            close(fd);
        QTRY_VERIFY(server.listening());
        QLocalSocket later;
        QTRY_VERIFY((later.connectToServer(path), later.waitForConnected(1000)));
        later.write("kelvora://award/4CC1EF\n");
        QTRY_COMPARE(links.size(), 1);
    }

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
