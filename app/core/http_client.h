#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <QCoroTask>

namespace http_detail {
class Link;
}

// The transport under the service client: HTTP/1.1 over TCP or verified TLS, with persistent
// connections that are closed after an idle time.
//
// It goes through the proxy that Qt's proxy settings name for the address (the application's proxy, or
// the system's: on Linux `https_proxy`, `http_proxy` and `no_proxy`; on Windows the system's settings),
// opening an HTTP proxy's tunnel itself so that a proxy that refuses, or asks for a password, is told
// apart from a service that cannot be reached. Answers are asked for in gzip and decoded.
//
// It sends every request exactly once. A connection that breaks before the whole answer has arrived
// fails the exchange, whether or not the service already got the request: only the caller knows
// whether a request may be repeated. (Qt's own HTTP layer sends a request again by itself when its
// connection closes or answers garbage before the first answer byte, and it takes an interim
// "103 Early Hints" head for the answer, so it is not used here.)
class HttpClient : public QObject
{
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request
    {
        QByteArray method;
        QUrl url;
        Headers headers; // sent in this order, after Host
        QByteArray body; // sent with its length for every method but GET
    };

    struct Answer
    {
        int status = 0;
        Headers headers;
        QByteArray body; // decoded from the content coding the client asked for
        // The body came in a coding the client did not ask for, or did not decode (it is then empty).
        bool unreadable = false;
    };

    // Time limits of one exchange: `headMs` from its start until the answer's head has arrived, then
    // `restMs` for the rest of the answer; with a negative `restMs` the first limit covers the whole.
    struct Limits
    {
        int headMs = 30000;
        int restMs = -1;
    };

    // Why no answer came.
    enum class Failure {
        Connection,          // everything below that is not the proxy's doing
        ProxyUnreachable,    // no connection to the proxy
        ProxyRefused,        // the proxy would not open the way to the service
        ProxyAuthentication, // the proxy asks for credentials, or did not take the ones it was given
    };

    // No whole answer: no connection, a refused certificate, a connection that broke or spoke
    // something other than HTTP, an answer cut short, a limit that ran out, a proxy's refusal, or a
    // request that could not be written safely (a header holding a control character). Nothing of the
    // request was sent when the failure is the proxy's.
    struct Broken
    {
        Failure failure = Failure::Connection;
    };

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    QCoro::Task<Answer> send(Request request, Limits limits);

    // Ends every exchange under way as broken, at once (their callers go on before this returns), and
    // refuses every later request: what the client's owner calls before it goes, so that no caller is
    // left waiting for ever on a connection that is gone. The destructor closes too.
    void close();
    bool isClosed() const { return m_closed; }

    // An idle connection is closed after this long.
    void setIdleTimeout(int ms) { m_idleMs = ms; }
    int idleTimeout() const { return m_idleMs; }
    // Connections kept open for the next request.
    qsizetype idleConnections() const { return m_idle.size(); }

    // A connection to one address of the host that is not made within this long is given up for the
    // host's next address (a dead IPv6 route must not use up the whole wait); the exchange's own limit
    // still holds.
    void setConnectTimeout(int ms) { m_connectMs = ms; }
    int connectTimeout() const { return m_connectMs; }
    // The addresses used for `host` instead of asking the system's resolver, in the order given (tests
    // name addresses that never answer this way).
    void setHostAddresses(const QString &host, const QList<QHostAddress> &addresses)
    {
        m_hostAddresses.insert(host.toLower(), addresses);
    }
    const QList<QHostAddress> *hostAddresses(const QString &host) const;

    // The proxy a request to `url` goes through: the first proxy of Qt's settings that the client can
    // use (an HTTP proxy, through its tunnel, or a SOCKS 5 proxy), else none. Loopback addresses never
    // go through a proxy.
    static QNetworkProxy proxyFor(const QUrl &url);

    // Whether a header value can be written as it is: no control characters (CR and LF would end the
    // header line and start another).
    static bool isSafeValue(const QByteArray &value);

private:
    http_detail::Link *idleLink(const QString &origin);
    void park(http_detail::Link *link);

    QList<http_detail::Link *> m_idle;
    QHash<QString, QList<QHostAddress>> m_hostAddresses;
    int m_idleMs = 3000;
    int m_connectMs = 10000;
    bool m_closed = false;
};
