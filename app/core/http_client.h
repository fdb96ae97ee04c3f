#pragma once

#include <QByteArray>
#include <QList>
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
        QByteArray body;
    };

    // Time limits of one exchange: `headMs` from its start until the answer's head has arrived, then
    // `restMs` for the rest of the answer; with a negative `restMs` the first limit covers the whole.
    struct Limits
    {
        int headMs = 30000;
        int restMs = -1;
    };

    // No whole answer: no connection, a refused certificate, a connection that broke or spoke
    // something other than HTTP, an answer cut short, a limit that ran out, or a request that could
    // not be written safely (a header holding a control character).
    struct Broken
    {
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

    // Whether a header value can be written as it is: no control characters (CR and LF would end the
    // header line and start another).
    static bool isSafeValue(const QByteArray &value);

private:
    http_detail::Link *idleLink(const QString &origin);
    void park(http_detail::Link *link);

    QList<http_detail::Link *> m_idle;
    int m_idleMs = 3000;
    bool m_closed = false;
};
