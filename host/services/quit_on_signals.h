#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the event loop when the program is asked to stop by a signal (SIGINT: Ctrl+C in the terminal;
// SIGTERM: the session ending, `kill`), so that the window closes and the demo service is stopped as on
// an ordinary close, and the program exits with 0. The handler only writes a byte into a pipe; the event
// loop reads it and quits. On systems without these signals it does nothing.
class QuitOnSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitOnSignals(QObject *parent = nullptr);
    ~QuitOnSignals() override;

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
