/*
 * Accepts HTTP CONNECT requests on loopback and joins each granted one to an upstream socket of
 * its own. onReadable() collects the request head, notes the target and the credentials, and ends
 * in either refuse() or openTunnel(); from then on signal connections relay the bytes. The
 * settings are read as each request is handled, so the upstream, the refusal and the credentials
 * have to be set before the client asks.
 */
#include "test_proxy.h"

#include <QPointer>
#include <QTcpSocket>

TestProxy::TestProxy(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestProxy::onConnection);
    m_server.listen(QHostAddress::LocalHost);
}

QString TestProxy::address(const QString &user, const QString &password) const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    url.setUserName(user);
    url.setPassword(password);
    return url.toString(QUrl::FullyEncoded);
}

void TestProxy::requireCredentials(const QString &user, const QString &password)
{
    // Kept in the exact form of the header value, so onReadable() can compare bytes: user "u" with
    // password "p" gives "Basic dTpw".
    m_expected = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

void TestProxy::onConnection()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        client->setParent(this);
        connect(client, &QTcpSocket::readyRead, this, [this, client] { onReadable(client); });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }
}

void TestProxy::onReadable(QTcpSocket *client)
{
    QByteArray buffer = client->property("head").toByteArray() + client->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        client->setProperty("head", buffer);
        return;
    }
    // What follows the head belongs to the tunnel, so this reader lets go of the socket;
    // openTunnel() connects its own.
    disconnect(client, &QTcpSocket::readyRead, this, nullptr);
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    QByteArray authorization;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0 && lines.at(i).left(colon).trimmed().toLower() == "proxy-authorization")
            authorization = lines.at(i).mid(colon + 1).trimmed();
    }
    if (requestLine.size() != 3 || requestLine.first() != "CONNECT")
        return refuse(client, 405);
    // Noted before the refusals below, so refused tunnels appear in both lists too, while a
    // request answered with 405 does not. A fixed refusal is checked before the credentials.
    m_targets.append(requestLine.at(1));
    m_authorizations.append(authorization);
    if (m_refusal)
        return refuse(client, m_refusal);
    if (m_expected && authorization != *m_expected)
        return refuse(client, 407);
    openTunnel(client, buffer.mid(end + 4));
}

void TestProxy::refuse(QTcpSocket *client, int status)
{
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + " Refused\r\n";
    if (status == 407)
        answer += "Proxy-Authenticate: Basic realm=\"test\"\r\n";
    answer += "Content-Type: text/plain\r\nContent-Length: 7\r\nConnection: close\r\n\r\nrefused";
    client->write(answer);
    client->disconnectFromHost();
}

// Bytes go both ways as they come; when one side closes, the other is closed once its bytes are written.
void TestProxy::openTunnel(QTcpSocket *client, const QByteArray &rest)
{
    auto *upstream = new QTcpSocket(client);
    QPointer<QTcpSocket> clientGuard = client;
    connect(upstream, &QTcpSocket::connected, this, [this, client, upstream, rest] {
        ++m_opened;
        upstream->setProperty("open", true);
        client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        upstream->write(rest);
        connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] { upstream->write(client->readAll()); });
        connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
        connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
        connect(client, &QTcpSocket::disconnected, upstream, [upstream] { upstream->disconnectFromHost(); });
        // Bytes that came while the upstream was connecting raised readyRead with no relay
        // attached and are still in the client's buffer. They go after `rest`, which keeps the
        // order.
        upstream->write(client->readAll());
    });
    // No way to the upstream: the proxy's own answer, as a real one gives.
    connect(upstream, &QTcpSocket::errorOccurred, this, [this, clientGuard, upstream] {
        // Once the tunnel is open, an HTTP answer would land in the middle of the relayed bytes,
        // so 502 is sent only for a failure before that.
        if (!upstream->property("open").toBool() && clientGuard)
            refuse(clientGuard, 502);
    });
    upstream->connectToHost(m_upstream, m_upstreamPort);
}
