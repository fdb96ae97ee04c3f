#include "demo_sandbox.h"

#include <QDeadlineTimer>

DemoSandbox::~DemoSandbox()
{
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
    m_process.start(program,
                    {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seed"), QStringLiteral("demo")});
    if (!m_process.waitForStarted(timeoutMs))
        return {};
    // The sandbox prints the address it listens on as its first line.
    QDeadlineTimer deadline(timeoutMs);
    while (!m_process.canReadLine()) {
        if (deadline.hasExpired() || !m_process.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
    const QUrl url(QString::fromUtf8(m_process.readLine()).trimmed());
    return url.isValid() && url.scheme() == QLatin1String("http") ? url : QUrl();
}
