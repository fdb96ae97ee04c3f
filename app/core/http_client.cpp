#include "core/http_client.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <QCoroSignal>

#include <algorithm>
#include <optional>
#include <utility>

namespace http_detail {

bool isTls(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// Connections are shared by scheme, host and port.
QString originOf(const QUrl &url)
{
    return QStringLiteral("%1://%2:%3").arg(url.scheme().toLower(), url.host()).arg(url.port(isTls(url) ? 443 : 80));
}

// Reads one answer as it comes in: interim heads are skipped, the body is framed by its length, by
// chunks or by the end of the connection, and anything else (not HTTP, a body cut short, framing that
// contradicts itself) is broken.
class AnswerReader
{
public:
    enum class Step {
        More,
        Done,
        Broken,
    };

    // Consumes from `in` what belongs to this answer.
    Step feed(QByteArray &in);
    // The connection ended: only an answer framed by the end of the connection is then whole.
    Step closed();
    // The final head has arrived (not an interim one).
    bool hasHead() const { return m_state != State::Status && m_state != State::Fields; }
    // Whether the connection may carry another exchange once this answer is whole.
    bool keepAlive() const { return m_keepAlive; }
    HttpClient::Answer take() { return std::move(m_answer); }

private:
    enum class State {
        Status,
        Fields,
        Length,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailers,
        UntilClose,
        Done,
    };

    static constexpr qsizetype maxHead = 64 * 1024;
    static constexpr qint64 maxBody = 64 * 1024 * 1024;

    std::optional<QByteArray> takeLine(QByteArray &in, bool &broken);
    Step statusLine(const QByteArray &line);
    Step fieldLine(const QByteArray &line);
    Step headEnded();
    Step chunkSizeLine(const QByteArray &line);
    Step chunkEndLine(const QByteArray &line);
    Step takeBody(QByteArray &in, State next);
    QList<QByteArray> values(const QByteArray &name) const;

    State m_state = State::Status;
    HttpClient::Answer m_answer;
    int m_minorVersion = 1;
    qint64 m_left = 0;
    qsizetype m_headBytes = 0;
    bool m_keepAlive = false;
};

std::optional<QByteArray> AnswerReader::takeLine(QByteArray &in, bool &broken)
{
    const qsizetype end = in.indexOf('\n');
    const qsizetype length = end < 0 ? in.size() : end + 1;
    if (m_headBytes + length > maxHead) {
        broken = true;
        return std::nullopt;
    }
    if (end < 0)
        return std::nullopt;
    m_headBytes += length;
    QByteArray line = in.left(end);
    in.remove(0, length);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

AnswerReader::Step AnswerReader::feed(QByteArray &in)
{
    for (;;) {
        Step step = Step::More;
        switch (m_state) {
        case State::Status:
        case State::Fields:
        case State::ChunkSize:
        case State::ChunkEnd:
        case State::Trailers: {
            // Lines inside the body are limited one by one; the head's lines together.
            if (m_state == State::ChunkSize || m_state == State::ChunkEnd)
                m_headBytes = 0;
            bool broken = false;
            const std::optional<QByteArray> line = takeLine(in, broken);
            if (broken)
                return Step::Broken;
            if (!line)
                return Step::More;
            if (m_state == State::Status)
                step = statusLine(*line);
            else if (m_state == State::Fields)
                step = fieldLine(*line);
            else if (m_state == State::ChunkSize)
                step = chunkSizeLine(*line);
            else if (m_state == State::ChunkEnd)
                step = chunkEndLine(*line);
            else if (line->isEmpty()) { // the end of the trailers
                m_state = State::Done;
                step = Step::Done;
            }
            break;
        }
        case State::Length:
            step = takeBody(in, State::Done);
            if (step == Step::More && m_state == State::Length)
                return Step::More;
            break;
        case State::ChunkData:
            step = takeBody(in, State::ChunkEnd);
            if (step == Step::More && m_state == State::ChunkData)
                return Step::More;
            break;
        case State::UntilClose:
            if (m_answer.body.size() + in.size() > maxBody)
                return Step::Broken;
            m_answer.body += in;
            in.clear();
            return Step::More;
        case State::Done:
            return Step::Done;
        }
        if (step != Step::More)
            return step;
    }
}

AnswerReader::Step AnswerReader::closed()
{
    if (m_state == State::UntilClose)
        m_state = State::Done;
    return m_state == State::Done ? Step::Done : Step::Broken;
}

AnswerReader::Step AnswerReader::statusLine(const QByteArray &line)
{
    // Empty lines before a status line are tolerated, as the protocol asks of clients.
    if (line.isEmpty())
        return Step::More;
    // "HTTP/1.1 200 OK": the version, a three-digit status and an optional reason.
    auto digit = [&line](qsizetype i) { return line.at(i) >= '0' && line.at(i) <= '9'; };
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || !digit(7) || line.at(8) != ' ' || !digit(9) || !digit(10) ||
        !digit(11) || line.at(9) < '1' || line.at(9) > '5' || (line.size() > 12 && line.at(12) != ' '))
        return Step::Broken;
    m_answer = {};
    m_answer.status = line.mid(9, 3).toInt();
    m_minorVersion = line.at(7) - '0';
    m_state = State::Fields;
    return Step::More;
}

AnswerReader::Step AnswerReader::fieldLine(const QByteArray &line)
{
    if (line.isEmpty())
        return headEnded();
    // A line folded onto the previous one, or a field without a proper name, is not read.
    const qsizetype colon = line.indexOf(':');
    if (line.front() == ' ' || line.front() == '\t' || colon <= 0)
        return Step::Broken;
    const QByteArray name = line.left(colon);
    if (name.contains(' ') || name.contains('\t'))
        return Step::Broken;
    m_answer.headers.append({name, line.mid(colon + 1).trimmed()});
    return Step::More;
}

QList<QByteArray> AnswerReader::values(const QByteArray &name) const
{
    QList<QByteArray> out;
    for (const auto &[key, value] : m_answer.headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &item : value.split(',')) {
            const QByteArray trimmed = item.trimmed().toLower();
            if (!trimmed.isEmpty())
                out.append(trimmed);
        }
    }
    return out;
}

AnswerReader::Step AnswerReader::headEnded()
{
    // An interim head (100 Continue, 103 Early Hints, ...) comes before the answer; the answer follows.
    if (m_answer.status < 200) {
        m_answer = {};
        m_state = State::Status;
        return Step::More;
    }
    const QList<QByteArray> connection = values("Connection");
    m_keepAlive = m_minorVersion >= 1 ? !connection.contains("close") : connection.contains("keep-alive");

    if (m_answer.status == 204 || m_answer.status == 304) {
        m_state = State::Done;
        return Step::Done;
    }
    const QList<QByteArray> codings = values("Transfer-Encoding");
    if (!codings.isEmpty()) {
        if (codings.last() == "chunked") {
            m_state = State::ChunkSize;
            return Step::More;
        }
        m_keepAlive = false;
        m_state = State::UntilClose;
        return Step::More;
    }
    const QList<QByteArray> lengths = values("Content-Length");
    if (lengths.isEmpty()) {
        m_keepAlive = false;
        m_state = State::UntilClose;
        return Step::More;
    }
    // Lengths that disagree leave the answer's end unknown.
    for (const QByteArray &length : lengths) {
        if (length != lengths.first() || length.size() > 18 ||
            !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return Step::Broken;
    }
    m_left = lengths.first().toLongLong();
    if (m_left > maxBody)
        return Step::Broken;
    m_state = m_left > 0 ? State::Length : State::Done;
    return m_left > 0 ? Step::More : Step::Done;
}

AnswerReader::Step AnswerReader::chunkSizeLine(const QByteArray &line)
{
    const qsizetype semicolon = line.indexOf(';');
    const QByteArray hex = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
    bool ok = false;
    const qint64 size = hex.size() <= 15 ? hex.toLongLong(&ok, 16) : -1;
    if (!ok || size < 0 || hex.startsWith('+') || hex.startsWith('-') || m_answer.body.size() + size > maxBody)
        return Step::Broken;
    m_left = size;
    m_state = size > 0 ? State::ChunkData : State::Trailers;
    return Step::More;
}

AnswerReader::Step AnswerReader::chunkEndLine(const QByteArray &line)
{
    if (!line.isEmpty())
        return Step::Broken;
    m_state = State::ChunkSize;
    return Step::More;
}

AnswerReader::Step AnswerReader::takeBody(QByteArray &in, State next)
{
    const qsizetype n = qsizetype(qMin<qint64>(m_left, in.size()));
    m_answer.body += in.left(n);
    in.remove(0, n);
    m_left -= n;
    if (m_left > 0)
        return Step::More;
    m_state = next;
    return next == State::Done ? Step::Done : Step::More;
}

// One connection, carrying one exchange at a time.
class Link : public QObject
{
    Q_OBJECT
public:
    Link(const QUrl &url, QObject *parent);

    const QString origin;

    void start(const QByteArray &wire, HttpClient::Limits limits);
    bool busy() const { return m_busy; }
    // An idle connection that is still open and has nothing unread.
    bool usable() const;
    bool reusable() const { return m_reusable && !m_dead; }
    std::optional<HttpClient::Answer> takeResult() { return std::exchange(m_result, std::nullopt); }
    void parkFor(int ms) { m_idle.start(ms); }

signals:
    void ended(); // the exchange ended, with an answer or without
    void lost();  // the connection went away while idle

private:
    void onConnected();
    void send(const QByteArray &wire);
    void onReadable();
    void onClosed();
    void finish(bool whole);
    void drop();

    QTcpSocket *m_socket;
    bool m_tls;
    QString m_host;
    quint16 m_port;
    QByteArray m_pending;
    QByteArray m_buffer;
    AnswerReader m_reader;
    QTimer m_deadline;
    QTimer m_idle;
    int m_restMs = -1;
    bool m_busy = false;
    bool m_headSeen = false;
    bool m_reusable = false;
    bool m_dead = false;
    std::optional<HttpClient::Answer> m_result;
};

Link::Link(const QUrl &url, QObject *parent)
    : QObject(parent)
    , origin(originOf(url))
    , m_tls(isTls(url))
    , m_host(url.host())
    , m_port(quint16(url.port(m_tls ? 443 : 80)))
{
    // The socket verifies the service's certificate against the system's authorities and its name.
    m_socket = m_tls ? new QSslSocket(this) : new QTcpSocket(this);
    if (m_tls)
        connect(static_cast<QSslSocket *>(m_socket), &QSslSocket::encrypted, this, &Link::onConnected);
    else
        connect(m_socket, &QTcpSocket::connected, this, &Link::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &Link::onReadable);
    connect(m_socket, &QTcpSocket::disconnected, this, &Link::onClosed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &Link::onClosed);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(false); });
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &Link::drop);
}

bool Link::usable() const
{
    return !m_dead && !m_busy && m_socket->state() == QAbstractSocket::ConnectedState &&
           m_socket->bytesAvailable() == 0;
}

void Link::start(const QByteArray &wire, HttpClient::Limits limits)
{
    m_idle.stop();
    m_busy = true;
    m_headSeen = false;
    m_reusable = false;
    m_reader = AnswerReader();
    m_buffer.clear();
    m_result.reset();
    m_restMs = limits.restMs;
    m_deadline.start(limits.headMs);
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        send(wire);
        return;
    }
    m_pending = wire;
    if (m_tls)
        static_cast<QSslSocket *>(m_socket)->connectToHostEncrypted(m_host, m_port);
    else
        m_socket->connectToHost(m_host, m_port);
}

void Link::onConnected()
{
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (m_busy)
        send(std::exchange(m_pending, {}));
}

// A socket keeps what is written until the event loop next turns; flushing puts the request on the wire
// at once, a turn of the loop sooner for every request.
void Link::send(const QByteArray &wire)
{
    m_socket->write(wire);
    m_socket->flush();
}

void Link::onReadable()
{
    if (!m_busy) {
        // Bytes nobody asked for: whatever comes next on this connection would be read out of step.
        drop();
        return;
    }
    m_buffer += m_socket->readAll();
    const AnswerReader::Step step = m_reader.feed(m_buffer);
    if (!m_headSeen && m_reader.hasHead()) {
        m_headSeen = true;
        if (m_restMs >= 0)
            m_deadline.start(m_restMs);
    }
    if (step != AnswerReader::Step::More)
        finish(step == AnswerReader::Step::Done);
}

void Link::onClosed()
{
    if (!m_busy) {
        drop();
        return;
    }
    m_buffer += m_socket->readAll();
    AnswerReader::Step step = m_reader.feed(m_buffer);
    if (step == AnswerReader::Step::More)
        step = m_reader.closed();
    m_dead = true;
    finish(step == AnswerReader::Step::Done);
}

void Link::finish(bool whole)
{
    if (!m_busy)
        return;
    m_busy = false;
    m_deadline.stop();
    if (whole) {
        m_result = m_reader.take();
        m_reusable = m_reader.keepAlive() && m_buffer.isEmpty() && usable();
    }
    if (!m_reusable) {
        m_dead = true;
        m_socket->abort();
    }
    emit ended();
}

void Link::drop()
{
    if (m_dead)
        return;
    m_dead = true;
    m_socket->abort();
    emit lost();
}

} // namespace http_detail

using http_detail::Link;

namespace {

bool isToken(const QByteArray &name)
{
    static const QByteArray others = "!#$%&'*+-.^_`|~";
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || others.contains(c);
    });
}

QByteArray hostField(const QUrl &url, bool tls)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const int port = url.port();
    if (port >= 0 && port != (tls ? 443 : 80))
        host += ':' + QByteArray::number(port);
    return host;
}

// The request as it goes on the wire, or nothing when a header cannot be written safely.
std::optional<QByteArray> encode(const HttpClient::Request &request)
{
    const bool tls = http_detail::isTls(request.url);
    QByteArray target = request.url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (request.url.hasQuery())
        target += '?' + request.url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray wire = request.method + ' ' + target + " HTTP/1.1\r\nHost: " + hostField(request.url, tls) + "\r\n";
    for (const auto &[name, value] : request.headers) {
        if (!isToken(name) || !HttpClient::isSafeValue(value))
            return std::nullopt;
        wire += name + ": " + value + "\r\n";
    }
    wire += "User-Agent: Kelvora/1\r\n";
    if (request.method != "GET")
        wire += "Content-Length: " + QByteArray::number(request.body.size()) + "\r\n";
    wire += "\r\n";
    wire += request.body;
    return wire;
}

} // namespace

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{
}

HttpClient::~HttpClient() = default;

bool HttpClient::isSafeValue(const QByteArray &value)
{
    return std::none_of(value.begin(), value.end(), [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7f; });
}

Link *HttpClient::idleLink(const QString &origin)
{
    // The most recently used connection first: it is the least likely to have been closed meanwhile.
    for (qsizetype i = m_idle.size() - 1; i >= 0; --i) {
        Link *link = m_idle.at(i);
        if (link->origin != origin)
            continue;
        m_idle.removeAt(i);
        if (link->usable())
            return link;
        link->deleteLater();
    }
    return nullptr;
}

void HttpClient::park(Link *link)
{
    m_idle.append(link);
    link->parkFor(m_idleMs);
}

QCoro::Task<HttpClient::Answer> HttpClient::send(Request request, Limits limits)
{
    const std::optional<QByteArray> wire = encode(request);
    if (!wire)
        throw Broken{};
    Link *link = idleLink(http_detail::originOf(request.url));
    if (!link) {
        link = new Link(request.url, this);
        connect(link, &Link::lost, this, [this, link] {
            if (m_idle.removeOne(link))
                link->deleteLater();
        });
    }
    QPointer<Link> guard = link;
    link->start(*wire, limits);
    if (link->busy())
        co_await qCoro(link, &Link::ended);
    if (!guard)
        throw Broken{};
    std::optional<Answer> answer = link->takeResult();
    if (link->reusable())
        park(link);
    else
        link->deleteLater();
    if (!answer)
        throw Broken{};
    co_return std::move(*answer);
}

#include "http_client.moc"
