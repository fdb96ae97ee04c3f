#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The `kelvora` program itself, run as a person or the session runs it: offscreen, in the demo.
namespace {

// The stand-in service the program started, read from /proc: a child named kelvora-sandbox.
qint64 sandboxChildOf(qint64 parent)
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...; the name may hold spaces, so read after its closing parenthesis.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const qsizetype open = line.indexOf('(');
        if (open < 0 || close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (line.mid(open + 1, close - open - 1) == "kelvora-sandbox" && fields.value(1).toLongLong() == parent)
            return pid;
    }
    return 0;
}

// Whether the process still runs (a zombie has ended; it only waits for its parent to read its end).
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

} // namespace

class TestHostProcess : public QObject
{
    Q_OBJECT

private:
    QProcess m_program;
    QTemporaryDir m_log;
    qint64 m_sandbox = 0;

    QByteArray output() const
    {
        QFile log(m_log.filePath(QStringLiteral("kelvora.log")));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    // Starts the demo and waits until the program has greeted its stand-in service (the service logs each
    // request into the program's output): it is then fully up, window and all.
    bool startDemo()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("KELVORA_SERVICE_URL"));
        m_program.setProcessEnvironment(env);
        // Into a file, as a desktop session keeps the output: a pipe that closes with the test's reading end
        // would end the stand-in service by itself at its next log line.
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.setStandardOutputFile(m_log.filePath(QStringLiteral("kelvora.log")));
        m_program.start(QStringLiteral(KELVORA_BIN), {});
        if (!m_program.waitForStarted(10000))
            return false;
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && m_program.state() == QProcess::Running &&
               !(m_sandbox = sandboxChildOf(m_program.processId())))
            QTest::qWait(20);
        while (!deadline.hasExpired() && m_program.state() == QProcess::Running && !output().contains("action=me"))
            QTest::qWait(20);
        return m_sandbox != 0 && output().contains("action=me");
    }

private slots:
    void init()
    {
        if (!QByteArray(KELVORA_BUILD_SERVICE_URL).isEmpty())
            QSKIP("This build talks to a configured service: it has no demo to start.");
        QVERIFY2(startDemo(), output().constData());
    }

    void cleanup()
    {
        // A test that failed must not leave its processes behind either.
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
        if (m_sandbox && running(m_sandbox))
            ::kill(pid_t(m_sandbox), SIGKILL);
        m_sandbox = 0;
    }

    // A crash or `kill -9` gives the program no chance to stop its child: the child must end by itself.
    void killedProgramLeavesNoDemoService()
    {
        m_program.kill();
        QVERIFY(m_program.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!running(m_sandbox), 10000);
    }

    void terminatedOrInterruptedProgramQuitsCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void terminatedOrInterruptedProgramQuitsCleanly()
    {
        QFETCH(int, signal);
        ::kill(pid_t(m_program.processId()), signal);
        QVERIFY(m_program.waitForFinished(15000));
        QVERIFY2(m_program.exitStatus() == QProcess::NormalExit, output().constData());
        QCOMPARE(m_program.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!running(m_sandbox), 10000);
    }
};

QTEST_GUILESS_MAIN(TestHostProcess)
#include "tst_host_process.moc"
