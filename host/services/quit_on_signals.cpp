/*
 * Joins a signal handler to the event loop through one pipe shared at file level. The constructor
 * opens the pipe, watches its read end and only then installs the handler; the destructor goes the
 * opposite way, so the pipe is there while the handler is installed.
 */
#include "quit_on_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int handled[] = {SIGINT, SIGTERM};
int pipeEnds[2] = {-1, -1};

void onSignal(int signal)
{
    // Only async-signal-safe calls here: one byte. A full pipe (signals faster than the loop reads them)
    // loses nothing that matters: the loop is quitting anyway.
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

QuitOnSignals::QuitOnSignals(QObject *parent)
    : QObject(parent)
{
    // Non-blocking at both ends: the handler must not wait on a full pipe, and readSignal's loop
    // must end once the pipe is empty.
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // one instance per program
    m_notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignals::readSignal);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : handled)
        ::sigaction(signal, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals()
{
    // Null when this instance set nothing up; the pipe and handlers may then belong to another.
    if (!m_notifier)
        return;
    for (const int signal : handled)
        ::signal(signal, SIG_DFL);
    // The notifier goes first, as it must not watch a closed descriptor.
    delete m_notifier;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitOnSignals::readSignal()
{
    char bytes[16];
    while (::read(pipeEnds[0], bytes, sizeof(bytes)) > 0) {
    }
    QCoreApplication::quit();
}

#else

QuitOnSignals::QuitOnSignals(QObject *parent)
    : QObject(parent)
{
}

QuitOnSignals::~QuitOnSignals() = default;

void QuitOnSignals::readSignal() {}

#endif
