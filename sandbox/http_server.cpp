#include "http_server.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace {

// A connection that stays idle this long between requests is closed.
constexpr int idleMs = 30000;
// After refusing a large body, its bytes are read and dropped for at most this long.
constexpr int discardMs = 5000;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

} // namespace

QByteArray HttpRequest::header(const QByteArray &lowerName) const
{
    for (const auto &[name, value] : headers) {
        if (name == lowerName)
            return value;
    }
    return {};
}

bool HttpRequest::hasHeader(const QByteArray &lowerName) const
{
    for (const auto &entry : headers) {
        if (entry.first == lowerName)
            return true;
    }
    return false;
}

QString HttpRequest::query(const QString &name) const
{
    QByteArray raw = rawQuery;
    raw.replace('+', ' ');
    const QUrlQuery items(QString::fromUtf8(raw));
    return items.queryItemValue(name, QUrl::FullyDecoded);
}

bool HttpRequest::hasQuery(const QString &name) const
{
    QByteArray raw = rawQuery;
    raw.replace('+', ' ');
    return QUrlQuery(QString::fromUtf8(raw)).hasQueryItem(name);
}

HttpResponse HttpResponse::json(int status, const QJsonObject &object)
{
    HttpResponse response;
    response.status = status;
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

HttpResponse HttpResponse::html(int status, const QByteArray &page)
{
    HttpResponse response;
    response.status = status;
    response.contentType = "text/html; charset=utf-8";
    response.body = page;
    return response;
}

Responder::Responder(HttpConnection *connection, quint64 serial)
    : m_connection(connection)
    , m_serial(serial)
{
}

void Responder::send(const HttpResponse &response) const
{
    if (m_connection)
        m_connection->respond(m_serial, response);
}

void Responder::cut(bool midAnswer) const
{
    if (m_connection)
        m_connection->cut(m_serial, midAnswer);
}

bool Responder::alive() const
{
    return !m_connection.isNull();
}

HttpServer::HttpServer(Handler handler, ErrorPage errorPage, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_errorPage(std::move(errorPage))
{
    connect(&m_tcp, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_tcp.nextPendingConnection())
            new HttpConnection(socket, this);
    });
}

bool HttpServer::listen(quint16 port)
{
    return m_tcp.listen(QHostAddress::LocalHost, port);
}

HttpConnection::HttpConnection(QTcpSocket *socket, HttpServer *server)
    : QObject(server)
    , m_socket(socket)
    , m_server(server)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadable);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (m_state == State::Head || m_state == State::Discarding)
            m_socket->abort(), deleteLater();
    });
    m_idle.start(idleMs);
}

void HttpConnection::onReadable()
{
    if (m_state == State::Discarding) {
        // Drop the refused body as it comes, keeping nothing of it.
        const QByteArray chunk = m_socket->read(qMin<qint64>(m_socket->bytesAvailable(), 64 * 1024));
        m_bodyLeft -= chunk.size();
        if (m_bodyLeft <= 0)
            closeWhenWritten();
        else if (m_socket->bytesAvailable() > 0)
            QMetaObject::invokeMethod(this, &HttpConnection::onReadable, Qt::QueuedConnection);
        return;
    }
    if (m_state == State::Closing)
        return void(m_socket->readAll());
    // While a handler runs, the next request waits in the buffer, up to one full request.
    if (m_buffer.size() > HttpServer::maxHead + HttpServer::maxBody) {
        m_socket->abort();
        deleteLater();
        return;
    }
    m_buffer += m_socket->readAll();
    process();
}

void HttpConnection::process()
{
    while (true) {
        if (m_state == State::Head) {
            if (!readHead())
                return;
        }
        if (m_state == State::Body) {
            if (m_buffer.size() < m_bodyLeft)
                return;
            m_request.body = m_buffer.left(m_bodyLeft);
            m_buffer.remove(0, m_bodyLeft);
            m_bodyLeft = 0;
            m_state = State::Handling;
            m_idle.stop();
            const quint64 serial = ++m_serial;
            m_server->handler()(m_request, Responder(this, serial));
        }
        if (m_state != State::Head)
            return;
    }
}

// Reads the request line and the headers once they have all arrived; false while more is needed
// or after the request was refused.
bool HttpConnection::readHead()
{
    int end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_buffer.size() > HttpServer::maxHead)
            refuse(WireError::HeadTooLarge);
        return false;
    }
    if (end > HttpServer::maxHead) {
        refuse(WireError::HeadTooLarge);
        return false;
    }
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    m_buffer.remove(0, end + 4);
    m_request = HttpRequest{};

    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3 || !first[2].startsWith("HTTP/1.") || first[0].isEmpty()) {
        refuse(WireError::BadRequest);
        return false;
    }
    m_request.method = first[0].toUpper();
    const QByteArray version = first[2];
    QByteArray target = first[1];
    if (target.startsWith("http://") || target.startsWith("https://"))
        target = QUrl::fromEncoded(target).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    if (!target.startsWith('/')) {
        refuse(WireError::BadRequest);
        return false;
    }
    const int mark = target.indexOf('?');
    const QByteArray rawPath = mark < 0 ? target : target.left(mark);
    m_request.rawQuery = mark < 0 ? QByteArray() : target.mid(mark + 1);
    m_request.path = QUrl::fromPercentEncoding(rawPath.mid(1));

    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const int colon = line.indexOf(':');
        if (colon <= 0) {
            refuse(WireError::BadRequest);
            return false;
        }
        m_request.headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }

    const QByteArray connection = m_request.header("connection").toLower();
    m_keepAlive = version == "HTTP/1.1" ? !connection.contains("close") : connection.contains("keep-alive");
    m_headOnly = m_request.method == "HEAD";

    const QByteArray encoding = m_request.header("transfer-encoding").toLower();
    if (!encoding.isEmpty() && encoding != "identity") {
        refuse(WireError::LengthRequired);
        return false;
    }
    qint64 length = 0;
    if (m_request.hasHeader("content-length")) {
        bool ok = false;
        length = m_request.header("content-length").toLongLong(&ok);
        if (!ok || length < 0) {
            refuse(WireError::BadRequest);
            return false;
        }
    }
    if (length > HttpServer::maxBody) {
        m_bodyLeft = length;
        refuse(WireError::BodyTooLarge);
        return false;
    }
    if (length > 0 && m_request.header("expect").toLower() == "100-continue")
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    m_bodyLeft = length;
    m_state = State::Body;
    return true;
}

void HttpConnection::refuse(WireError error)
{
    const HttpResponse response = m_server->errorPage()(error, m_request);
    write(response, true);
    if (error == WireError::BodyTooLarge) {
        // Read what the client still sends (without keeping it) so that it can read the refusal.
        m_bodyLeft -= m_buffer.size();
        m_buffer.clear();
        m_state = State::Discarding;
        if (m_bodyLeft <= 0)
            return closeWhenWritten();
        m_idle.start(discardMs);
        if (m_socket->bytesAvailable() > 0)
            QMetaObject::invokeMethod(this, &HttpConnection::onReadable, Qt::QueuedConnection);
        return;
    }
    closeWhenWritten();
}

void HttpConnection::respond(quint64 serial, const HttpResponse &response)
{
    if (serial != m_serial || m_state != State::Handling)
        return;
    write(response, !m_keepAlive);
    if (!m_keepAlive) {
        closeWhenWritten();
        return;
    }
    m_state = State::Head;
    m_idle.start(idleMs);
    // A request that came in behind this one is handled now, in order.
    QMetaObject::invokeMethod(this, &HttpConnection::process, Qt::QueuedConnection);
}

void HttpConnection::cut(quint64 serial, bool midAnswer)
{
    if (serial != m_serial || m_state != State::Handling)
        return;
    m_state = State::Closing;
    if (midAnswer) {
        // A head that promises more than is sent, then the line is closed at once: the client is
        // reading when it drops and reports a broken answer (an HTTP client resends a request whose
        // connection closed before any byte of an answer, so that is no fault a client sees).
        m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 400\r\n\r\n"
                        "{\"success\":tr");
        closeWhenWritten();
        return;
    }
    m_socket->abort();
    deleteLater();
}

void HttpConnection::write(const HttpResponse &response, bool close)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\n";
    out += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    if (!m_headOnly)
        out += response.body;
    m_socket->write(out);
}

void HttpConnection::closeWhenWritten()
{
    m_state = State::Closing;
    if (m_socket->bytesToWrite() == 0) {
        m_socket->disconnectFromHost();
        return;
    }
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_socket->bytesToWrite() == 0)
            m_socket->disconnectFromHost();
    });
}
