#include "core/http_client.h"

#include "core/answer_reader.h"
#include "core/content_coding.h"

#include <QHostInfo>
#include <QNetworkProxyFactory>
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
//
// A new connection is made in steps: the host's addresses (the proxy's, when there is one), a connection
// to each in turn until one is made, the proxy's tunnel, then TLS. The request is written only once all
// of them are done, so a step that fails may try the next address and nothing has been sent.
class Link : public QObject
{
    Q_OBJECT
public:
    Link(const QUrl &url, const QNetworkProxy &proxy, HttpClient *client);

    const QString origin;

    void start(const QByteArray &wire, HttpClient::Limits limits);
    bool busy() const { return m_busy; }
    // An idle connection that is still open and has nothing unread.
    bool usable() const;
    bool reusable() const { return m_reusable && !m_dead; }
    HttpClient::Failure failure() const { return m_failure; }
    std::optional<HttpClient::Answer> takeResult() { return std::exchange(m_result, std::nullopt); }
    void parkFor(int ms) { m_idle.start(ms); }
    // Ends the exchange under way, if any, without an answer, and closes the connection.
    void end();

signals:
    void ended(); // the exchange ended, with an answer or without
    void lost();  // the connection went away while idle

private:
    enum class Phase {
        Resolving,  // looking up the addresses of the host (or of the proxy)
        Connecting, // to one of them
        Tunnel,     // asking the proxy for the way to the service
        Handshake,  // TLS
        Open,
    };

    void newSocket();
    void resolve();
    void onResolved(const QList<QHostAddress> &addresses);
    void tryNext();
    void onTcpConnected();
    void onTunnelAnswer();
    void secure();
    void opened();
    void onError(QAbstractSocket::SocketError error);
    void send(const QByteArray &wire);
    void onReadable();
    void onClosed();
    void fail(HttpClient::Failure failure);
    void finish(bool whole);
    void drop();

    HttpClient *m_client;
    const QNetworkProxy m_proxy;
    QTcpSocket *m_socket = nullptr;
    bool m_tls;
    QString m_host;
    quint16 m_port;
    bool m_viaTunnel; // through an HTTP proxy's tunnel
    bool m_viaSocks;  // through a SOCKS proxy, which the socket speaks to itself
    Phase m_phase = Phase::Resolving;
    QList<QHostAddress> m_addresses; // still to try
    int m_lookupId = -1;
    QByteArray m_pending;
    QByteArray m_buffer;
    AnswerReader m_reader;
    AnswerReader m_tunnel;
    QTimer m_deadline;
    QTimer m_connectLimit;
    QTimer m_idle;
    int m_restMs = -1;
    bool m_busy = false;
    bool m_headSeen = false;
    bool m_reusable = false;
    bool m_dead = false;
    HttpClient::Failure m_failure = HttpClient::Failure::Connection;
    std::optional<HttpClient::Answer> m_result;
};

Link::Link(const QUrl &url, const QNetworkProxy &proxy, HttpClient *client)
    : QObject(client)
    , origin(originOf(url))
    , m_client(client)
    , m_proxy(proxy)
    , m_tls(isTls(url))
    , m_host(url.host())
    , m_port(quint16(url.port(m_tls ? 443 : 80)))
    , m_viaTunnel(proxy.type() == QNetworkProxy::HttpProxy)
    , m_viaSocks(proxy.type() == QNetworkProxy::Socks5Proxy)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        fail(m_phase <= Phase::Connecting && m_viaTunnel ? HttpClient::Failure::ProxyUnreachable
                                                         : HttpClient::Failure::Connection);
    });
    m_connectLimit.setSingleShot(true);
    connect(&m_connectLimit, &QTimer::timeout, this, &Link::tryNext);
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &Link::drop);
}

// One socket per address tried: a socket that failed to connect is put away with its signals.
void Link::newSocket()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
    // The socket verifies the service's certificate against the system's authorities and its name.
    m_socket = m_tls ? new QSslSocket(this) : new QTcpSocket(this);
    // The proxy is this link's business: Qt's own handling of an HTTP proxy would hide its refusals.
    m_socket->setProxy(m_viaSocks ? m_proxy : QNetworkProxy(QNetworkProxy::NoProxy));
    connect(m_socket, &QTcpSocket::connected, this, &Link::onTcpConnected);
    if (m_tls)
        connect(static_cast<QSslSocket *>(m_socket), &QSslSocket::encrypted, this, &Link::opened);
    connect(m_socket, &QTcpSocket::readyRead, this, &Link::onReadable);
    connect(m_socket, &QTcpSocket::disconnected, this, &Link::onClosed);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &Link::onError);
}

bool Link::usable() const
{
    return !m_dead && !m_busy && m_phase == Phase::Open && m_socket &&
           m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0;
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
    m_failure = HttpClient::Failure::Connection;
    m_restMs = limits.restMs;
    m_deadline.start(limits.headMs);
    if (m_phase == Phase::Open && m_socket->state() == QAbstractSocket::ConnectedState) {
        send(wire);
        return;
    }
    m_pending = wire;
    resolve();
}

void Link::resolve()
{
    m_phase = Phase::Resolving;
    if (m_viaSocks) {
        // The SOCKS proxy looks the service's name up itself.
        newSocket();
        m_phase = Phase::Connecting;
        m_connectLimit.stop();
        m_socket->connectToHost(m_host, m_port);
        return;
    }
    const QString host = m_viaTunnel ? m_proxy.hostName() : m_host;
    QHostAddress literal;
    if (literal.setAddress(host))
        return onResolved({literal});
    if (const QList<QHostAddress> *fixed = m_client->hostAddresses(host))
        return onResolved(*fixed);
    m_lookupId = QHostInfo::lookupHost(host, this, [this](const QHostInfo &info) {
        m_lookupId = -1;
        if (m_busy && m_phase == Phase::Resolving)
            onResolved(info.addresses());
    });
}

// The addresses are tried in the resolver's order with the families taken in turn (the first of one,
// the first of the other, ...), so that a family whose route is dead costs one wait, not one per address.
void Link::onResolved(const QList<QHostAddress> &addresses)
{
    QList<QHostAddress> first, other;
    for (const QHostAddress &address : addresses)
        (address.protocol() == addresses.first().protocol() ? first : other).append(address);
    m_addresses.clear();
    for (qsizetype i = 0; i < qMax(first.size(), other.size()); ++i) {
        if (i < first.size())
            m_addresses.append(first.at(i));
        if (i < other.size())
            m_addresses.append(other.at(i));
    }
    tryNext();
}

void Link::tryNext()
{
    if (!m_busy)
        return;
    if (m_addresses.isEmpty())
        return fail(m_viaTunnel ? HttpClient::Failure::ProxyUnreachable : HttpClient::Failure::Connection);
    const QHostAddress address = m_addresses.takeFirst();
    newSocket();
    m_phase = Phase::Connecting;
    m_connectLimit.start(m_client->connectTimeout());
    m_socket->connectToHost(address, m_viaTunnel ? quint16(m_proxy.port()) : m_port);
}

void Link::onTcpConnected()
{
    m_connectLimit.stop();
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (!m_busy)
        return;
    if (!m_viaTunnel)
        return secure();
    m_phase = Phase::Tunnel;
    m_tunnel = AnswerReader();
    m_tunnel.stopAfterHead();
    QByteArray authority = m_host.toUtf8();
    if (authority.contains(':'))
        authority = '[' + authority + ']';
    authority += ':' + QByteArray::number(m_port);
    QByteArray ask = "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\nUser-Agent: Kelvora/1\r\n";
    // Credentials written in the proxy's address go with the first request, in the basic scheme.
    if (!m_proxy.user().isEmpty() || !m_proxy.password().isEmpty())
        ask += "Proxy-Authorization: Basic " +
               (m_proxy.user() + QLatin1Char(':') + m_proxy.password()).toUtf8().toBase64() + "\r\n";
    ask += "\r\n";
    send(ask);
}

void Link::onTunnelAnswer()
{
    const AnswerReader::Step step = m_tunnel.feed(m_buffer);
    if (step == AnswerReader::Step::More)
        return;
    if (step == AnswerReader::Step::Broken)
        return fail(HttpClient::Failure::ProxyRefused);
    const int status = m_tunnel.status();
    if (status == 407)
        return fail(HttpClient::Failure::ProxyAuthentication);
    // The proxy could not reach the service: to the person it is the same as no connection.
    if (status == 502 || status == 503 || status == 504)
        return fail(HttpClient::Failure::Connection);
    if (status < 200 || status > 299)
        return fail(HttpClient::Failure::ProxyRefused);
    // Nothing may come through the tunnel before the request has gone in.
    if (!m_buffer.isEmpty())
        return fail(HttpClient::Failure::Connection);
    secure();
}

void Link::secure()
{
    if (!m_tls)
        return opened();
    m_phase = Phase::Handshake;
    auto *tls = static_cast<QSslSocket *>(m_socket);
    // The certificate is checked against the service's name, whatever address or tunnel carries it.
    tls->setPeerVerifyName(m_host);
    tls->startClientEncryption();
}

void Link::opened()
{
    m_phase = Phase::Open;
    if (m_busy)
        send(std::exchange(m_pending, {}));
}

void Link::onError(QAbstractSocket::SocketError error)
{
    if (m_busy && m_phase == Phase::Connecting) {
        if (!m_viaSocks)
            return tryNext(); // nothing was written: the next address may have it
        switch (error) {
        case QAbstractSocket::ProxyAuthenticationRequiredError:
            return fail(HttpClient::Failure::ProxyAuthentication);
        case QAbstractSocket::ProxyConnectionRefusedError:
        case QAbstractSocket::ProxyNotFoundError:
        case QAbstractSocket::ProxyConnectionTimeoutError:
            return fail(HttpClient::Failure::ProxyUnreachable);
        case QAbstractSocket::ProxyConnectionClosedError:
        case QAbstractSocket::ProxyProtocolError:
            return fail(HttpClient::Failure::ProxyRefused);
        default:
            return fail(HttpClient::Failure::Connection);
        }
    }
    onClosed();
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
    if (m_phase == Phase::Tunnel)
        return onTunnelAnswer();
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
    if (m_phase == Phase::Tunnel) {
        onTunnelAnswer();
        // The proxy closed the connection without a word about the tunnel.
        if (m_busy)
            fail(HttpClient::Failure::ProxyRefused);
        return;
    }
    if (m_phase != Phase::Open)
        return fail(HttpClient::Failure::Connection);
    AnswerReader::Step step = m_reader.feed(m_buffer);
    if (step == AnswerReader::Step::More)
        step = m_reader.closed();
    m_dead = true;
    finish(step == AnswerReader::Step::Done);
}

void Link::fail(HttpClient::Failure failure)
{
    if (!m_busy)
        return;
    m_failure = failure;
    finish(false);
}

void Link::finish(bool whole)
{
    if (!m_busy)
        return;
    m_busy = false;
    m_deadline.stop();
    m_connectLimit.stop();
    if (m_lookupId >= 0) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    if (whole) {
        m_result = m_reader.take();
        m_reusable = m_reader.keepAlive() && m_buffer.isEmpty() && m_phase == Phase::Open &&
                     m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesAvailable() == 0;
    }
    if (!m_reusable) {
        m_dead = true;
        if (m_socket)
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
    if (m_socket)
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
    wire += "User-Agent: Kelvora/1\r\nAccept-Encoding: " + QByteArray(http_detail::acceptedCodings) + "\r\n";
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

const QList<QHostAddress> *HttpClient::hostAddresses(const QString &host) const
{
    const auto found = m_hostAddresses.constFind(host.toLower());
    return found == m_hostAddresses.constEnd() ? nullptr : &*found;
}

QNetworkProxy HttpClient::proxyFor(const QUrl &url)
{
    // Qt answers loopback addresses with no proxy; the system's settings are read at each question, so a
    // changed setting holds for the next connection.
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url));
    for (const QNetworkProxy &proxy : proxies) {
        switch (proxy.type()) {
        case QNetworkProxy::NoProxy:
        case QNetworkProxy::HttpProxy:
        case QNetworkProxy::Socks5Proxy:
            return proxy;
        default: // a kind the client cannot go through
            break;
        }
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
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
    // The proxy settings are asked when a connection is made (on Windows that can mean running the
    // network's configuration script), not for every request on a kept one.
    Link *link = idleLink(http_detail::originOf(request.url));
    if (!link) {
        link = new Link(request.url, proxyFor(request.url), this);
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
    const Failure failure = link->failure();
    if (link->reusable())
        park(link);
    else
        link->deleteLater();
    if (!answer)
        throw Broken{failure};
    http_detail::decodeContent(*answer);
    co_return std::move(*answer);
}

#include "http_client.moc"
