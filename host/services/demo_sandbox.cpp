#include "demo_sandbox.h"

#include <QDeadlineTimer>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include "win_host.h"
#endif

DemoSandbox::~DemoSandbox()
{
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }
}

QUrl DemoSandbox::start(const QString &program, int timeoutMs)
{
    // Its log (each request, and the SMS codes a demo user has to type) goes to this program's standard
    // error, so that whoever started the demo can read the codes in the terminal.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setReadChannel(QProcess::StandardOutput);
#ifdef Q_OS_LINUX
    // Runs in the child between fork and exec. The death signal follows the thread that started the child,
    // which is the interface thread: it lives as long as the program.
    const pid_t parent = ::getpid();
    m_process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) // the program died before the line above took effect
            ::_exit(1);
    });
#endif
    m_process.start(program,
                    {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seed"), QStringLiteral("demo")});
    if (!m_process.waitForStarted(timeoutMs))
        return {};
#ifdef Q_OS_WIN
    if (!win_host::killWithThisProcess(DWORD(m_process.processId())))
        qWarning("The demo service could not be tied to this program: it may outlive a crash.");
#endif
    // The sandbox prints the address it listens on as its first line.
    QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
    const QUrl url(QString::fromUtf8(m_process.readLine()).trimmed());
    if (!url.isValid() || url.scheme() != QLatin1String("http"))
        return {};
    connect(&m_process, &QProcess::finished, this, &DemoSandbox::ended);
    return url;
}
