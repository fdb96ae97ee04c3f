#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <QCoroTask>

#include "core/kelvora_api.h"

#include <optional>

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
    // The requests seen for an action or a path, oldest first: {method, path, action, status, at, and
    // `handled` with the status its handler answered when it ran, whether or not the answer reached the
    // client (a delayed one after the client gave up, one cut after it was handled)}.
    QJsonArray requests(const QString &match);
    // Forgets the requests seen so far.
    void clearRequests();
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

// The outcome of one service call, waited for: its value, or the ApiException it failed with.
template<typename T> struct Outcome
{
    T value{};
    std::optional<ApiException> error;

    bool ok() const { return !error.has_value(); }
    int status() const { return error ? error->status : 200; }
    QString message() const { return error ? error->message : QString(); }
};

namespace detail {
template<typename T> QCoro::Task<Outcome<T>> capture(QCoro::Task<T> task)
{
    Outcome<T> out;
    try {
        out.value = co_await std::move(task);
    } catch (const ApiException &error) {
        out.error = error;
    }
    co_return out;
}
} // namespace detail

// Runs a service call to its end (a nested event loop) without letting its failure escape.
template<typename T> Outcome<T> settle(QCoro::Task<T> task)
{
    return QCoro::waitFor(detail::capture(std::move(task)));
}

// Greets the sandbox without a token and keeps the new device token; false when that failed.
bool greet(KelvoraApi &api);
// Logs in (greeting first when the client has no token yet); the answer of "login".
Outcome<QJsonObject> logIn(KelvoraApi &api, const QString &identifier,
                           const QString &password = QStringLiteral("kura1234"));
