#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// A kelvora-sandbox of its own for one test: started on a free loopback port with an in-memory
// database, stopped when the object goes away. The sandbox-only endpoints are reached directly
// (SMS codes, faults, the clock, the requests it saw).
class SandboxProcess
{
public:
    // `seed` is "demo" or "empty".
    explicit SandboxProcess(const QString &seed = QStringLiteral("demo"));
    ~SandboxProcess();
    SandboxProcess(const SandboxProcess &) = delete;
    SandboxProcess &operator=(const SandboxProcess &) = delete;

    // Whether it started and named its address; `errorString` says why not.
    bool isReady() const { return m_baseUrl.isValid(); }
    QString errorString() const { return m_error; }
    QUrl baseUrl() const { return m_baseUrl; }

    // The last code sent by SMS to that number; "" when none was sent.
    QString smsCode(const QString &phone);
    // Sets a fault (see docs/sandbox.md); answers the sandbox's reply.
    QJsonObject injectFault(const QJsonObject &fault);
    void clearFaults();
    // Moves the sandbox's clock forward.
    void advanceClock(qint64 seconds);
    // How many requests the sandbox has seen for an action or a path.
    int requestCount(const QString &match);
    // Everything the sandbox has logged so far.
    QString log() const;

    // One call to a sandbox endpoint ("_sandbox/..."), waited for; the decoded answer with
    // "_status" added (0 when no answer came).
    QJsonObject control(const QByteArray &method, const QString &path, const QJsonObject &body = {});

private:
    QProcess m_process;
    QTemporaryDir m_dir;
    QUrl m_baseUrl;
    QString m_error;
};
