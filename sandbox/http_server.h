#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include <functional>
#include <optional>

class QTcpSocket;
class HttpConnection;

// One request as it came off the wire.
struct HttpRequest
{
    QByteArray method;
    QString path;                                 // percent-decoded, without the leading "/"
    QByteArray rawQuery;                          // as sent, still encoded
    QList<QPair<QByteArray, QByteArray>> headers; // names in lower case, in the order they came
    QByteArray body;

    QByteArray header(const QByteArray &lowerName) const;
    bool hasHeader(const QByteArray &lowerName) const;
    // The first query item of that name, decoded; "" when absent.
    QString query(const QString &name) const;
    bool hasQuery(const QString &name) const;
};

struct HttpResponse
{
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;

    static HttpResponse json(int status, const QJsonObject &object);
    static HttpResponse html(int status, const QByteArray &page);
};

// Hands the answer of one request back to its connection, now or later. Does nothing once the
// connection is gone (the client gave up or was cut).
class Responder
{
public:
    Responder() = default;
    Responder(HttpConnection *connection, quint64 serial);
    void send(const HttpResponse &response) const;
    // Ends the connection without a complete answer: `midAnswer` sends the head and part of a
    // body first (a client sees a broken answer); otherwise nothing at all is sent.
    void cut(bool midAnswer) const;
    bool alive() const;

private:
    QPointer<HttpConnection> m_connection;
    quint64 m_serial = 0;
};

// Protocol-level refusals, answered before any handler sees the request.
enum class WireError { BadRequest, HeadTooLarge, BodyTooLarge, LengthRequired };

// What the head of one request says (the bytes before the blank line that ends it). When `error` is
// set the request is refused, and `request` holds what was read of it before (its language picks the
// refusal's text).
struct RequestHead
{
    HttpRequest request; // without its body
    std::optional<WireError> error;
    bool keepAlive = true;
    qint64 bodyLength = 0; // also set when the body is too large
    bool expectsContinue = false;
};
RequestHead readRequestHead(const QByteArray &head);

// Whether `response` goes gzip-compressed as the answer to `request`: a text answer of at least
// `HttpServer::minCompressed` bytes to a client that takes gzip.
bool compressible(const HttpRequest &request, const HttpResponse &response);

// What the tests read about the server's connections (through "_sandbox/wire").
struct WireStats
{
    qint64 requests = 0;   // requests handed to the handler
    qint64 heldPeak = 0;   // the most bytes of requests that one connection held in memory at once
    qint64 unsentPeak = 0; // the most bytes of answers that waited in one connection's memory at once
};

// A small HTTP/1.1 server: keep-alive, Content-Length bodies (at most `maxBody` bytes, refused
// and read away without being kept), answers handed back asynchronously in request order. A
// connection holds at most one request and one answer in memory: it reads the next request only
// once the last answer has left.
class HttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const HttpRequest &, Responder)>;
    using ErrorPage = std::function<HttpResponse(WireError, const HttpRequest &)>;

    static constexpr qint64 maxBody = 1024 * 1024;
    static constexpr qint64 maxHead = 64 * 1024;
    static constexpr qint64 minCompressed = 1024;

    HttpServer(Handler handler, ErrorPage errorPage, QObject *parent = nullptr);
    bool listen(quint16 port);
    quint16 port() const { return m_tcp.serverPort(); }
    QString errorString() const { return m_tcp.errorString(); }

    const Handler &handler() const { return m_handler; }
    const ErrorPage &errorPage() const { return m_errorPage; }

    // A connection that waits on its client (for a request or the rest of one, or for it to take
    // an answer) is closed after `idleMs`; a refused body is read away for at most `discardMs`.
    // Tests shorten both.
    int idleMs = 30000;
    int discardMs = 5000;
    WireStats stats;
    void noteBuffers(qint64 held, qint64 unsent);
    // Open connections, and those that stopped reading until their answers are sent.
    int connections() const;
    int pausedConnections() const;

private:
    QTcpServer m_tcp;
    Handler m_handler;
    ErrorPage m_errorPage;
};

class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QTcpSocket *socket, HttpServer *server);

    void respond(quint64 serial, const HttpResponse &response);
    void cut(quint64 serial, bool midAnswer);
    bool paused() const { return m_paused; }

private:
    enum class State { Head, Body, Handling, Discarding, Closing };

    void onReadable();
    void onWritten();
    void pump();
    void take(qint64 wanted);
    void drain();
    bool readHead();
    void refuse(WireError error);
    void write(const HttpResponse &response, bool close);
    void closeWhenWritten();
    void noteBuffers();

    QTcpSocket *m_socket;
    HttpServer *m_server;
    QByteArray m_buffer; // read from the socket and not yet used: the request under way
    HttpRequest m_request;
    State m_state = State::Head;
    qint64 m_bodyLeft = 0;
    quint64 m_serial = 0;
    bool m_keepAlive = true;
    bool m_headOnly = false;
    bool m_paused = false; // an answer waits to be sent: nothing more is read until it has left
    QTimer m_deadline;     // for the client: the rest of a request, taking an answer, a refused body
};
