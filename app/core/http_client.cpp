#include "core/http_client.h"

#include "core/answer_reader.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <coroutine>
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
    // Ends the exchange under way, if any, without an answer, and closes the connection.
    void end();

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

// Waits for the link's exchange to end and resumes the waiting coroutine right there, inside the link's
// `ended`, rather than a turn of the event loop later (a queued resumption cost every request another
// wake-up). Safe because the link touches nothing of its own once it has said so, and the waiter only
// ever deletes it later.
struct ExchangeEnd
{
    Link *link;
    QMetaObject::Connection connection;

    bool await_ready() const noexcept { return !link->busy(); }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        connection = QObject::connect(link, &Link::ended, link, [this, waiting] {
            QObject::disconnect(connection);
            waiting.resume();
        });
    }
    void await_resume() const noexcept {}
};

void Link::end()
{
    if (m_busy)
        finish(false);
    else
        drop();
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

HttpClient::~HttpClient()
{
    close();
}

void HttpClient::close()
{
    m_closed = true;
    // Each caller goes on inside `end`, so the list is made of guarded pointers before the first one.
    QList<QPointer<Link>> links;
    for (Link *link : findChildren<Link *>(Qt::FindDirectChildrenOnly))
        links.append(link);
    for (const QPointer<Link> &link : std::as_const(links)) {
        if (link)
            link->end();
    }
}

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
    if (!wire || m_closed)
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
    co_await http_detail::ExchangeEnd{link, {}};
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
