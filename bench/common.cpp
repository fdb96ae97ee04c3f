/*
 * Shared helpers of the measures: statistics over samples, a monotonic clock, number formatting, a
 * bounded wait that keeps Qt's events running, and the child process that serves the data. The
 * statistics give NaN when there are no samples and the formatter prints NaN as a dash, so an
 * empty measure still makes a readable row. Starting the service blocks until it has printed its
 * address or failed, so callers check its error before using its URL.
 */
#include "bench.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif
#include <chrono>
#include <cmath>

namespace bench {

double median(QList<double> values)
{
    if (values.isEmpty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    // Nearest rank, counted from 1: for 10 values and p = 99, ceil(9.9) = 10 picks index 9, the
    // largest. The clamp covers p = 0, whose rank 0 would give index -1.
    const auto rank = qsizetype(std::ceil(p / 100.0 * double(values.size())));
    return values[std::clamp<qsizetype>(rank - 1, 0, values.size() - 1)];
}

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QString fixed(double value, int decimals)
{
    return std::isnan(value) ? QStringLiteral("-") : QString::number(value, 'f', decimals);
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    const double deadline = nowMs() + timeoutMs;
    QTimer wake;
    // WaitForMoreEvents sleeps until an event comes. This tick ends that sleep, so done() and the
    // deadline are looked at again even when nothing else happens.
    wake.start(20);
    while (!done()) {
        if (nowMs() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

StandIn::StandIn(const QString &program, const QString &seed)
{
    m_process.setProgram(program);
    m_process.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seed"), seed});
    m_process.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_LINUX
    // The stand-in ends with the benchmark, even when the benchmark is killed or crashes.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("%1 did not start: %2").arg(program, m_process.errorString());
        return;
    }
    // The first line of its output is its address.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(60000)) {
            m_error = QStringLiteral("%1 --seed %2 gave no address").arg(program, seed);
            return;
        }
    }
    m_url = QUrl(QString::fromUtf8(m_process.readLine().trimmed()));
}

StandIn::~StandIn()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

} // namespace bench
