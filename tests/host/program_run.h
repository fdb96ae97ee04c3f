#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Runs the `kelvora` program (or an installed copy) as a person or the session would, offscreen, and looks
// at its stand-in service through /proc.
namespace program_run {

// The stand-in service `parent` started: its child named kelvora-sandbox; 0 when there is none.
inline qint64 sandboxChildOf(qint64 parent)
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
        const qsizetype open = line.indexOf('(');
        const qsizetype close = line.lastIndexOf(')');
        if (open < 0 || close < 0)
            continue;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (line.mid(open + 1, close - open - 1) == "kelvora-sandbox" && fields.value(1).toLongLong() == parent)
            return pid;
    }
    return 0;
}

// Whether the process still runs (a zombie has ended; it only waits for its parent to read its end).
inline bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) != "Z";
}

// One run of the program. Its output goes into a file, as a desktop session keeps it: a pipe that closed
// with the test's reading end would end the stand-in service by itself at its next log line.
class Run
{
public:
    QProcess process;
    qint64 sandbox = 0;

    ~Run() { stop(); }

    // `environment`: variables to set; an empty value removes the variable.
    bool start(const QString &program, const QStringList &arguments, const QMap<QString, QString> &environment = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("KELVORA_SERVICE_URL"));
        // A socket of its own, so that a program the user or another test runs does not take this start.
        env.insert(QStringLiteral("KELVORA_INSTANCE_NAME"), m_dir.filePath(QStringLiteral("instance.socket")));
        for (auto it = environment.begin(); it != environment.end(); ++it) {
            if (it.value().isEmpty())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardOutputFile(m_dir.filePath(QStringLiteral("output.log")));
        process.start(program, arguments);
        return process.waitForStarted(10000);
    }

    // Waits until the program has greeted the demo service it started (the service logs each request into
    // the program's output): it is then fully up, window and all.
    bool waitForDemo()
    {
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && process.state() == QProcess::Running &&
               !(sandbox = sandboxChildOf(process.processId())))
            QTest::qWait(20);
        while (!deadline.hasExpired() && process.state() == QProcess::Running && !output().contains("action=me"))
            QTest::qWait(20);
        return sandbox != 0 && output().contains("action=me");
    }

    QByteArray output() const
    {
        QFile log(m_dir.filePath(QStringLiteral("output.log")));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    }

    // Ends whatever is left, the program and its stand-in service, so that a failed test leaves nothing.
    void stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        if (sandbox && running(sandbox))
            ::kill(pid_t(sandbox), SIGKILL);
        sandbox = 0;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace program_run
