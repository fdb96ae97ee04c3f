#include "http_server.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <zlib.h>

#include <algorithm>

namespace {

// How far a connection reads ahead of the request it works on, in Qt's buffer for the socket.
constexpr qint64 readAhead = 64 * 1024;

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

// Whether the client takes gzip: named in "Accept-Encoding" (or "*") without "q=0".
bool acceptsGzip(const HttpRequest &request)
{
    bool named = false, refused = false, any = false;
    for (const auto &[name, value] : request.headers) {
        if (name != "accept-encoding")
            continue;
        for (const QByteArray &item : value.split(',')) {
            const QList<QByteArray> parts = item.split(';');
            const QByteArray coding = parts.first().trimmed().toLower();
            bool zero = false;
            for (qsizetype i = 1; i < parts.size(); ++i) {
                const QByteArray param = parts.at(i).trimmed().toLower();
                if (param.startsWith("q=") && param.mid(2).toDouble() <= 0)
                    zero = true;
            }
            if (coding == "gzip" || coding == "x-gzip")
                (zero ? refused : named) = true;
            else if (coding == "*" && !zero)
                any = true;
        }
    }
    return named || (any && !refused);
}

QByteArray gzipped(const QByteArray &data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const bool done = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(done ? qsizetype(stream.total_out) : 0);
    deflateEnd(&stream);
    return done ? out : QByteArray();
}

} // namespace

// Text answers of some size go compressed to a client that asks for gzip: a list of 10,000 members is a
// megabyte of JSON, a tenth of that compressed. Small answers are not worth the work on either side.
bool compressible(const HttpRequest &request, const HttpResponse &response)
{
    const QByteArray type = response.contentType.toLower();
    const bool text = type.startsWith("application/json") || type.startsWith("text/");
    return text && response.body.size() >= HttpServer::minCompressed && acceptsGzip(request) &&
           std::none_of(response.headers.begin(), response.headers.end(),
                        [](const auto &header) { return header.first.toLower() == "content-encoding"; });
}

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

namespace {

// The body's length from every Content-Length header: plain digits, and the same in all of them
// (two lengths would make two readers see two different requests); none when it cannot be told.
std::optional<qint64> contentLength(const HttpRequest &request)
{
    std::optional<qint64> length = 0;
    bool seen = false;
    for (const auto &[name, value] : request.headers) {
        if (name != "content-length")
            continue;
        for (const QByteArray &item : value.split(',')) {
            const QByteArray digits = item.trimmed();
            if (digits.isEmpty() || digits.size() > 15 ||
                !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return std::nullopt;
            const qint64 n = digits.toLongLong();
            if (seen && n != *length)
                return std::nullopt;
            length = n;
            seen = true;
        }
    }
    return length;
}

} // namespace

RequestHead readRequestHead(const QByteArray &bytes)
{
    RequestHead head;
    HttpRequest &request = head.request;
    const QList<QByteArray> lines = bytes.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3 || !first[2].startsWith("HTTP/1.") || first[0].isEmpty()) {
        head.error = WireError::BadRequest;
        return head;
    }
    request.method = first[0].toUpper();
    const QByteArray version = first[2];
    QByteArray target = first[1];
    if (target.startsWith("http://") || target.startsWith("https://"))
        target = QUrl::fromEncoded(target).toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    if (!target.startsWith('/')) {
        head.error = WireError::BadRequest;
        return head;
    }
    const qsizetype mark = target.indexOf('?');
    const QByteArray rawPath = mark < 0 ? target : target.left(mark);
    request.rawQuery = mark < 0 ? QByteArray() : target.mid(mark + 1);
    request.path = QUrl::fromPercentEncoding(rawPath.mid(1));

    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // A line folded onto the one before, or a space inside a name, could be read as another
        // header by some other reader: refused, as every ambiguity about a request's extent is.
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon);
        if (colon <= 0 || name.contains(' ') || name.contains('\t')) {
            head.error = WireError::BadRequest;
            return head;
        }
        request.headers.append({name.toLower(), line.mid(colon + 1).trimmed()});
    }

    const QByteArray connection = request.header("connection").toLower();
    head.keepAlive = version == "HTTP/1.1" ? !connection.contains("close") : connection.contains("keep-alive");

    // Every coding is looked at: a reader that takes the last of several would see chunks where this one
    // sees a body of a given length.
    for (const auto &[name, value] : request.headers) {
        if (name == "transfer-encoding" && !value.isEmpty() && value.toLower() != "identity") {
            head.error = WireError::LengthRequired;
            return head;
        }
    }
    const std::optional<qint64> length = contentLength(request);
    if (!length) {
        head.error = WireError::BadRequest;
        return head;
    }
    head.bodyLength = *length;
    if (*length > HttpServer::maxBody) {
        head.error = WireError::BodyTooLarge;
        return head;
    }
    head.expectsContinue = *length > 0 && request.header("expect").toLower() == "100-continue";
    return head;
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

void HttpServer::noteBuffers(qint64 held, qint64 unsent)
{
    stats.heldPeak = qMax(stats.heldPeak, held);
    stats.unsentPeak = qMax(stats.unsentPeak, unsent);
}

int HttpServer::connections() const
{
    return int(findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly).size());
}

int HttpServer::pausedConnections() const
{
    int n = 0;
    for (const HttpConnection *connection : findChildren<HttpConnection *>(Qt::FindDirectChildrenOnly))
        n += connection->paused() ? 1 : 0;
    return n;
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
    // Qt takes no more from the system than this ahead of what the connection has read: a client
    // that sends faster than it is served waits at its own end of the line, not in our memory.
    socket->setReadBufferSize(readAhead);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadable);
    connect(socket, &QTcpSocket::bytesWritten, this, &HttpConnection::onWritten);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        // A handler may take its time (a delay fault); every wait for the client has a deadline.
        if (m_state != State::Handling) {
            m_socket->abort();
            deleteLater();
        }
    });
    m_deadline.start(m_server->idleMs);
}

void HttpConnection::onReadable()
{
    noteBuffers();
    if (m_state == State::Discarding || m_state == State::Closing)
        drain();
    else
        pump();
}

void HttpConnection::onWritten()
{
    if (m_socket->bytesToWrite() > 0) {
        // The client is taking its answers: it is not stalled.
        if (m_paused)
            m_deadline.start(m_server->idleMs);
        return;
    }
    if (m_state == State::Closing) {
        m_socket->disconnectFromHost();
        return;
    }
    if (m_paused) {
        m_paused = false;
        QMetaObject::invokeMethod(this, &HttpConnection::pump, Qt::QueuedConnection);
    }
}

// Reads requests and hands them to the handler, one at a time, as far as the bytes that have come
// allow. Reads nothing while an answer is being made or waits to be sent.
void HttpConnection::pump()
{
    while (!m_paused) {
        if (m_state == State::Head) {
            take(HttpServer::maxHead + 4);
            if (!readHead())
                return;
        } else if (m_state == State::Body) {
            take(m_bodyLeft);
            if (m_buffer.size() < m_bodyLeft)
                return;
            m_request.body = m_buffer.left(m_bodyLeft);
            m_buffer.remove(0, m_bodyLeft);
            m_bodyLeft = 0;
            m_state = State::Handling;
            m_deadline.stop();
            const quint64 serial = ++m_serial;
            ++m_server->stats.requests;
            m_server->handler()(m_request, Responder(this, serial));
            return;
        } else {
            return;
        }
    }
}

// Moves bytes from the socket into the buffer until it holds `wanted`; the rest waits in the socket.
void HttpConnection::take(qint64 wanted)
{
    if (m_buffer.size() < wanted && m_socket->bytesAvailable() > 0)
        m_buffer += m_socket->read(wanted - m_buffer.size());
    noteBuffers();
}

// Reads and drops what comes: the rest of a refused body, or anything after the last answer.
void HttpConnection::drain()
{
    char scrap[16 * 1024];
    qint64 n = 0;
    while ((n = m_socket->read(scrap, sizeof scrap)) > 0) {
        if (m_state != State::Discarding)
            continue;
        m_bodyLeft -= n;
        if (m_bodyLeft <= 0)
            closeWhenWritten();
    }
}

// Reads the request line and the headers once they have all arrived; false while more is needed
// or after the request was refused.
bool HttpConnection::readHead()
{
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_buffer.size() > HttpServer::maxHead)
            refuse(WireError::HeadTooLarge);
        return false;
    }
    if (end > HttpServer::maxHead) {
        refuse(WireError::HeadTooLarge);
        return false;
    }
    RequestHead head = readRequestHead(m_buffer.left(end));
    m_buffer.remove(0, end + 4);
    m_request = std::move(head.request);
    m_keepAlive = head.keepAlive;
    m_headOnly = m_request.method == "HEAD";
    m_bodyLeft = head.bodyLength;
    if (head.error) {
        refuse(*head.error);
        return false;
    }
    if (head.expectsContinue)
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    m_state = State::Body;
    m_deadline.start(m_server->idleMs);
    return true;
}

void HttpConnection::refuse(WireError error)
{
    const HttpResponse response = m_server->errorPage()(error, m_request);
    write(response, true);
    if (error == WireError::BodyTooLarge) {
        // Read the body away, keeping nothing of it, so that the client gets to read the refusal.
        m_bodyLeft -= m_buffer.size();
        m_buffer.clear();
        m_state = State::Discarding;
        if (m_bodyLeft <= 0)
            return closeWhenWritten();
        m_deadline.start(m_server->discardMs);
        drain();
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
    m_deadline.start(m_server->idleMs);
    // The next request is read once this answer has left: a client that sends requests without
    // reading the answers is not read from either, instead of its answers piling up here.
    m_paused = m_socket->bytesToWrite() > 0;
    if (!m_paused)
        QMetaObject::invokeMethod(this, &HttpConnection::pump, Qt::QueuedConnection);
}

void HttpConnection::cut(quint64 serial, bool midAnswer)
{
    if (serial != m_serial || m_state != State::Handling)
        return;
    if (midAnswer) {
        // A head that promises more than is sent, then the line is closed at once: the client is
        // reading when it drops and reports a broken answer (an HTTP client resends a request whose
        // connection closed before any byte of an answer, so that is no fault a client sees).
        m_socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 400\r\n\r\n"
                        "{\"success\":tr");
        closeWhenWritten();
        return;
    }
    m_state = State::Closing;
    m_socket->abort();
    deleteLater();
}

void HttpConnection::write(const HttpResponse &response, bool close)
{
    QByteArray body = response.body;
    QByteArray coding;
    if (compressible(m_request, response)) {
        if (QByteArray packed = gzipped(body); !packed.isEmpty()) {
            body = std::move(packed);
            coding = "Content-Encoding: gzip\r\nVary: Accept-Encoding\r\n";
        }
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n" + coding;
    out += "Cache-Control: no-store\r\n";
    out += close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n";
    if (!m_headOnly)
        out += body;
    m_socket->write(out);
    noteBuffers();
}

// Sends what is left and closes; a client that does not take its last answer is cut off after
// the time-out.
void HttpConnection::closeWhenWritten()
{
    m_state = State::Closing;
    m_deadline.start(m_server->idleMs);
    if (m_socket->bytesToWrite() == 0)
        m_socket->disconnectFromHost();
}

void HttpConnection::noteBuffers()
{
    m_server->noteBuffers(m_buffer.size() + m_socket->bytesAvailable(), m_socket->bytesToWrite());
}
