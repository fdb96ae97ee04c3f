#pragma once

#include <QProcess>
#include <QUrl>

// The demo: without a configured service the program starts the stand-in service on a free loopback
// port as a child process and stops it when the program ends.
class DemoSandbox
{
public:
    ~DemoSandbox();
    // Starts `program` seeded with demo data; the base address it listens on, or an empty URL.
    QUrl start(const QString &program, int timeoutMs = 15000);

private:
    QProcess m_process;
};
