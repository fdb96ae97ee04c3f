// Requests: the same number of application-API gets through the program's client and through a plain
// keep-alive loop on one connection (a request written, its answer read and decoded, the next one).
#include "bench.h"

#include "core/kelvora_api.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <cstdio>

namespace bench {

namespace {

// The small action every round asks for: the greeting of a known device.
const QString action = QStringLiteral("hello");

// The client's total for `count` gets, in ms; a negative number when one failed.
QCoro::Task<double> clientRound(KelvoraApi *api, int count, QString *error)
{
    const double start = nowMs();
    try {
        for (int i = 0; i < count; ++i) {
            const QJsonObject answer = co_await api->get(action);
            if (!answer.value(QStringLiteral("app")).isObject()) {
                *error = QStringLiteral("the answer to \"%1\" had no app").arg(action);
                co_return -1.0;
            }
        }
    } catch (const ApiException &e) {
        *error = e.message;
        co_return -1.0;
    }
    co_return nowMs() - start;
}

// The plain loop's total for `count` gets on one connection, in ms; negative when one failed.
double plainRound(const QUrl &base, const QString &token, int count, QString *error)
{
    QTcpSocket socket;
    const double start = nowMs();
    socket.connectToHost(base.host(), quint16(base.port(80)));
    if (!socket.waitForConnected(10000)) {
        *error = socket.errorString();
        return -1;
    }
    const QByteArray request = "GET " + base.path().toUtf8() + "api/v1/app?action=" + action.toUtf8() +
                               " HTTP/1.1\r\nHost: " + base.authority().toUtf8() +
                               "\r\nX-Kelvora-Lang: sw\r\nX-Kelvora-Token: " + token.toUtf8() + "\r\n\r\n";
    QByteArray buffer;
    for (int i = 0; i < count; ++i) {
        socket.write(request);
        qsizetype headEnd = -1;
        qsizetype length = -1;
        while (true) {
            if (headEnd < 0 && (headEnd = buffer.indexOf("\r\n\r\n")) >= 0) {
                const QByteArray head = buffer.left(headEnd).toLower();
                const qsizetype at = head.indexOf("content-length:");
                length = at < 0 ? 0 : head.mid(at + 15, head.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
            }
            if (headEnd >= 0 && buffer.size() >= headEnd + 4 + length)
                break;
            if (!socket.waitForReadyRead(10000)) {
                *error = QStringLiteral("the plain loop's answer did not come: ") + socket.errorString();
                return -1;
            }
            buffer += socket.readAll();
        }
        const QJsonObject answer = QJsonDocument::fromJson(buffer.mid(headEnd + 4, length)).object();
        if (!answer.value(QStringLiteral("app")).isObject()) {
            *error = QStringLiteral("the plain loop's answer had no app");
            return -1;
        }
        buffer.remove(0, headEnd + 4 + length);
    }
    return nowMs() - start;
}

} // namespace

void measureRequests(const Options &options, const QUrl &service, Results &results)
{
    KelvoraApi api(service);
    api.setLang(QStringLiteral("sw"));
    QString error;
    // One greeting first: the device's token, which the later greetings carry.
    try {
        const QJsonObject hello = QCoro::waitFor(api.get(action));
        api.setToken(hello.value(QStringLiteral("token")).toString());
    } catch (const ApiException &e) {
        error = e.message;
    }
    QList<double> client, plain;
    const int count = options.requests;
    for (int run = 0; run < options.runs && error.isEmpty(); ++run) {
        for (int side = 0; side < 2 && error.isEmpty(); ++side) {
            double ms = 0;
            if ((run + side) % 2 == 0) {
                ms = QCoro::waitFor(clientRound(&api, count, &error));
                client.append(ms);
            } else {
                ms = plainRound(service, api.token().value_or(QString()), count, &error);
                plain.append(ms);
            }
        }
        std::fprintf(stderr, "requests: run %d of %d\n", run + 1, options.runs);
    }
    if (!error.isEmpty()) {
        results.fail(QStringLiteral("Requests not measured: ") + error);
        return;
    }
    const double c = median(client), p = median(plain);
    results.add(QStringLiteral("%1 gets through KelvoraApi, ms (median of %2)").arg(count).arg(options.runs),
                fixed(c, 0));
    results.add(QStringLiteral("%1 gets, plain keep-alive loop, ms").arg(count), fixed(p, 0));
    results.add(QStringLiteral("KelvoraApi / plain loop"), fixed(c / p, 2), QStringLiteral("<= 1.05"), c / p <= 1.05);
}

} // namespace bench
