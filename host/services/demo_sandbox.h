#pragma once

#include <QProcess>
#include <QUrl>

// The demo: without a configured service the program starts the stand-in service on a free loopback
// port as a child process and stops it when the program ends. It also ends when the program is killed or
// crashes (Linux: the child asks the kernel to kill it when its parent dies; Windows: it runs in a job
// that is killed when the program's last handle to it closes), so no stand-in service is left holding its
// port. It runs without its test endpoints. Should it end while the program runs, its port is free for
// anyone on the computer to take: `ended` tells the program to stop sending to it.
class DemoSandbox : public QObject
{
    Q_OBJECT

public:
    ~DemoSandbox() override;
    // Starts `program` seeded with demo data; the base address it listens on, or an empty URL.
    QUrl start(const QString &program, int timeoutMs = 15000);
    qint64 processId() const { return m_process.processId(); }

signals:
    // The stand-in service ended by itself (not by this object's end).
    void ended();

private:
    QProcess m_process;
};
