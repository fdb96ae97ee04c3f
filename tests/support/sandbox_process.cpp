/*
 * Starts a kelvora-sandbox child process for a test and speaks to its control endpoints over HTTP.
 * The constructor blocks until the child prints its address, which the later control calls resolve
 * their paths against; when start-up fails the address stays empty and an error text is kept. The
 * control helpers share one blocking request function that adds the HTTP status to the decoded
 * answer. The free functions at the end work on the program's own API client, which gets a device
 * token before it logs in.
 */
#include "sandbox_process.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

SandboxProcess::SandboxProcess(const QString &seed)
{
    const QString logFile = m_dir.filePath(QStringLiteral("sandbox.log"));
    m_process.setProgram(QStringLiteral(KELVORA_SANDBOX_BIN));
    // Port 0 lets the system pick a free port, so the real one is known only from the child's
    // output.
    m_process.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seed"), seed,
                            QStringLiteral("--log"), logFile, QStringLiteral("--test-endpoints")});
    // Errors go to the test's own error stream, which leaves standard output to the address line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start();
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("the sandbox did not start: ") + m_process.errorString();
        return;
    }
    // The first line of standard output is the address.
    QDeadlineTimer deadline(15000);
    while (!m_process.canReadLine() && !deadline.hasExpired()) {
        // At least 1 ms, in case the deadline runs out after the loop's check. A failed wait ends
        // the loop only when the child is gone.
        if (!m_process.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)))) {
            if (m_process.state() != QProcess::Running)
                break;
        }
    }
    if (!m_process.canReadLine()) {
        m_error = QStringLiteral("the sandbox named no address (exit code %1)").arg(m_process.exitCode());
        return;
    }
    const QUrl url(QString::fromUtf8(m_process.readLine()).trimmed());
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.port() <= 0) {
        m_error = QStringLiteral("the sandbox named an unusable address: ") + url.toString();
        return;
    }
    m_baseUrl = url;
}

SandboxProcess::~SandboxProcess()
{
    // Waiting here ends the child before the temporary directory holding its log is removed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QJsonObject SandboxProcess::control(const QByteArray &method, const QString &path, const QJsonObject &body)
{
    if (!isReady())
        return QJsonObject{{"_status", 0}};
    QNetworkAccessManager net;
    QNetworkRequest request(m_baseUrl.resolved(QUrl(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // An empty object is sent as no body at all, not as "{}".
    const QByteArray data = body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact);
    QNetworkReply *reply = net.sendCustomRequest(request, method, data);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Ends the wait when no answer comes; without a response the status attribute is unset and
    // reads as 0.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    answer.insert("_status", reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    reply->deleteLater();
    return answer;
}

QString SandboxProcess::smsCode(const QString &phone)
{
    // Encoded because a bare "+" in a query can be read as a space: "+49" is sent as "%2B49".
    return control("GET", QStringLiteral("_sandbox/sms?phone=") + QString::fromLatin1(QUrl::toPercentEncoding(phone)))
        .value("code")
        .toString();
}

QJsonObject SandboxProcess::injectFault(const QJsonObject &fault)
{
    return control("POST", QStringLiteral("_sandbox/fault"), fault);
}

void SandboxProcess::clearFaults()
{
    control("DELETE", QStringLiteral("_sandbox/fault"));
}

void SandboxProcess::advanceClock(qint64 seconds)
{
    control("POST", QStringLiteral("_sandbox/clock"), QJsonObject{{"advance_seconds", double(seconds)}});
}

int SandboxProcess::requestCount(const QString &match)
{
    // -1 means the answer held no count, which keeps a failed call apart from 0 requests seen.
    return control("GET",
                   QStringLiteral("_sandbox/requests?match=") + QString::fromLatin1(QUrl::toPercentEncoding(match)))
        .value("count")
        .toInt(-1);
}

QJsonArray SandboxProcess::requests(const QString &match)
{
    return control("GET",
                   QStringLiteral("_sandbox/requests?match=") + QString::fromLatin1(QUrl::toPercentEncoding(match)))
        .value("requests")
        .toArray();
}

void SandboxProcess::clearRequests()
{
    control("DELETE", QStringLiteral("_sandbox/requests"));
}

QString SandboxProcess::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("sandbox.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool greet(KelvoraApi &api)
{
    // The old token is dropped first, so after a failed greeting the client has none.
    api.setToken(std::nullopt);
    const Outcome<QJsonObject> hello = settle(api.get(QStringLiteral("hello")));
    const QString token = hello.value.value("token").toString();
    if (!hello.ok() || token.isEmpty())
        return false;
    api.setToken(token);
    return true;
}

Outcome<QJsonObject> logIn(KelvoraApi &api, const QString &identifier, const QString &password)
{
    if (!api.token())
        greet(api);
    return settle(api.post(QStringLiteral("login"),
                           {{QStringLiteral("identifier"), identifier}, {QStringLiteral("password"), password}}));
}
