#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <optional>

class QTcpSocket;

// An HTTP proxy on loopback for tests: it opens tunnels ("CONNECT") to one upstream address whatever host
// the client names, so a client can reach a local test server under a name no resolver knows, which proves
// it went through the proxy. It can ask for credentials (the basic scheme) or refuse every tunnel.
class TestProxy : public QObject
{
    Q_OBJECT
public:
    explicit TestProxy(QObject *parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    // The proxy's address as a person writes it in `https_proxy`, with credentials when given.
    QString address(const QString &user = {}, const QString &password = {}) const;

    // Where every tunnel leads.
    void setUpstream(const QHostAddress &address, quint16 port)
    {
        m_upstream = address;
        m_upstreamPort = port;
    }
    // Tunnels only for a request carrying these credentials; 407 otherwise.
    void requireCredentials(const QString &user, const QString &password);
    // Answers every tunnel request with this status (403, 502, ...) and closes.
    void refuseWith(int status) { m_refusal = status; }

    // What the clients asked for, in order: the authority of each tunnel request, and its
    // "Proxy-Authorization" value ("" without one).
    const QList<QByteArray> &targets() const { return m_targets; }
    const QList<QByteArray> &authorizations() const { return m_authorizations; }
    int tunnelsOpened() const { return m_opened; }

private:
    void onConnection();
    void onReadable(QTcpSocket *client);
    void refuse(QTcpSocket *client, int status);
    void openTunnel(QTcpSocket *client, const QByteArray &rest);

    QTcpServer m_server;
    QHostAddress m_upstream = QHostAddress(QHostAddress::LocalHost);
    quint16 m_upstreamPort = 0;
    std::optional<QByteArray> m_expected; // "Basic ..."
    int m_refusal = 0;
    QList<QByteArray> m_targets;
    QList<QByteArray> m_authorizations;
    int m_opened = 0;
};
