#pragma once

#include <QProcess>
#include <QUrl>

// The demo: without a configured service the program starts the stand-in service on a free loopback
// port as a child process and stops it when the program ends. It also ends when the program is killed or
// crashes (Linux: the child asks the kernel to kill it when its parent dies; Windows: it runs in a job
// that is killed when the program's last handle to it closes), so no stand-in service is left holding its
// port.
class DemoSandbox
{
public:
    ~DemoSandbox();
    // Starts `program` seeded with demo data; the base address it listens on, or an empty URL.
    QUrl start(const QString &program, int timeoutMs = 15000);

private:
    QProcess m_process;
};
