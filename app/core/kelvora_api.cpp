#include "core/kelvora_api.h"

#include "core/i18n.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStringDecoder>

namespace {

QByteArray encodeComponent(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

QByteArray encodePairs(const Params &pairs)
{
    QByteArray out;
    for (const auto &[name, value] : pairs) {
        if (!out.isEmpty())
            out += '&';
        out += encodeComponent(name) + '=' + encodeComponent(value);
    }
    return out;
}

// One JSON value as compact text, keeping the encoder's escaping rules.
QByteArray jsonText(const QJsonValue &value)
{
    QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

} // namespace

// The transport keeps no cookies (the service knows the device by its token header) and follows no
// redirect (a redirect is an answer: following it could carry the token to another address).
KelvoraApi::KelvoraApi(const QUrl &baseUrl, QObject *parent)
    : QObject(parent)
    , m_baseUrl(baseUrl)
    , m_http(new HttpClient(this))
{
    m_http->setIdleTimeout(3000);
}

KelvoraApi::~KelvoraApi()
{
    close();
}

void KelvoraApi::close()
{
    m_http->close();
}

bool KelvoraApi::isAllowedBase(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.path().endsWith(QLatin1Char('/')))
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

bool KelvoraApi::isHeaderSafe(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

void KelvoraApi::setDeadlines(int answerMs, int uploadHeadMs, int uploadRestMs)
{
    m_answerMs = answerMs;
    m_uploadHeadMs = uploadHeadMs;
    m_uploadRestMs = uploadRestMs;
}

// The client's own texts are English when `lang` is exactly "en" and Swahili for any other value.
QString KelvoraApi::text(const char *key) const
{
    return i18n::tr(m_lang == QLatin1String("en") ? QStringLiteral("en") : QStringLiteral("sw"),
                    QString::fromLatin1(key));
}

QString KelvoraApi::noConnectionText() const
{
    return text("api_no_connection");
}

QString KelvoraApi::unreadableText() const
{
    return text("api_unreadable");
}

QString KelvoraApi::pageRefusedText() const
{
    return text("api_page_refused");
}

QString KelvoraApi::foreignAddressText() const
{
    return text("api_foreign_address");
}

QString KelvoraApi::failureText(HttpClient::Failure failure) const
{
    switch (failure) {
    case HttpClient::Failure::ProxyAuthentication:
        return text("api_proxy_auth");
    case HttpClient::Failure::ProxyRefused:
        return text("api_proxy_refused");
    case HttpClient::Failure::ProxyUnreachable:
        return text("api_proxy_unreachable");
    case HttpClient::Failure::Connection:
        break;
    }
    return noConnectionText();
}

QUrl KelvoraApi::resolve(const QString &path) const
{
    const ApiException refused{foreignAddressText(), 0, false, {}};
    if (path.contains(QLatin1Char('\\')) || path.startsWith(QLatin1String("//")))
        throw refused;
    const QUrl relative(path, QUrl::StrictMode);
    if (!relative.isValid())
        throw refused;
    // ".." in any spelling would climb out of the service's own pages.
    const QString decodedPath = relative.path(QUrl::FullyDecoded);
    const QStringList segments = decodedPath.split(QLatin1Char('/'));
    if (segments.contains(QLatin1String("..")))
        throw refused;
    const QUrl url = m_baseUrl.resolved(relative);
    if (url.scheme().compare(m_baseUrl.scheme(), Qt::CaseInsensitive) != 0 ||
        url.host().compare(m_baseUrl.host(), Qt::CaseInsensitive) != 0 ||
        url.port(url.scheme() == QLatin1String("https") ? 443 : 80) !=
            m_baseUrl.port(m_baseUrl.scheme() == QLatin1String("https") ? 443 : 80) ||
        !url.userInfo().isEmpty())
        throw refused;
    return url;
}

// The common headers, in their fixed order. A value holding a control character makes the transport
// refuse the request rather than write it.
KelvoraApi::Request KelvoraApi::request(const QByteArray &method, const QUrl &url) const
{
    Request req{method, url, {}, {}};
    req.headers.emplaceBack("Accept", "application/json");
    req.headers.emplaceBack("X-Requested-With", "XMLHttpRequest");
    req.headers.emplaceBack("X-Kelvora-Lang", m_lang.toUtf8());
    if (!m_device.isEmpty())
        req.headers.emplaceBack("X-Kelvora-Device", m_device.toUtf8());
    if (m_token) // an empty token is still sent
        req.headers.emplaceBack("X-Kelvora-Token", m_token->toUtf8());
    return req;
}

QUrl KelvoraApi::appUrl(const QString &action, const Params &params) const
{
    Params query{{QStringLiteral("action"), action}};
    for (const auto &param : params) {
        if (param.first == QLatin1String("action"))
            query[0].second = param.second;
        else
            query.append(param);
    }
    QUrl url = m_baseUrl.resolved(QUrl(QStringLiteral("api/v1/app")));
    url.setQuery(QString::fromLatin1(encodePairs(query)), QUrl::StrictMode);
    return url;
}

// Sends one request and waits for its whole answer, whatever its status; a failure without an answer
// is the no-connection error, or the proxy's own when the proxy was in the way. The transport sends each
// request once; only `retry` (a get) sends it a second time, at once, unless the proxy refused the first:
// it would refuse the second alike.
QCoro::Task<KelvoraApi::Answer> KelvoraApi::send(Request out, bool retry)
{
    if (!isAllowedBase(m_baseUrl))
        throw ApiException{noConnectionText(), 0, false, {}};
    const HttpClient::Limits limits{m_answerMs, -1};
    HttpClient::Failure failure = HttpClient::Failure::Connection;
    for (int attempt = retry ? 2 : 1; attempt > 0; --attempt) {
        try {
            const Answer answer = co_await m_http->send(out, limits);
            co_return answer;
        } catch (const HttpClient::Broken &broken) {
            failure = broken.failure;
        }
        if (failure == HttpClient::Failure::ProxyAuthentication || failure == HttpClient::Failure::ProxyRefused)
            break;
    }
    throw ApiException{failureText(failure), 0, false, {}};
}

QJsonObject KelvoraApi::read(const Answer &answer, bool appApi) const
{
    const ApiException unreadable{unreadableText(), answer.status, false, {}};
    if (answer.unreadable)
        throw unreadable;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(answer.body);
    if (utf8.hasError())
        throw unreadable;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw unreadable;
    const QJsonObject object = doc.object();
    if (object.value(QLatin1String("success")) == QJsonValue(true))
        return object;
    QString message = object.value(QLatin1String("message")).toString().trimmed();
    if (message.isEmpty())
        message = QStringLiteral("Error %1").arg(answer.status);
    throw ApiException{message, answer.status, appApi && answer.status == 401, object};
}

QCoro::Task<QJsonObject> KelvoraApi::get(QString action, Params params)
{
    const Request out = request("GET", appUrl(action, params));
    const Answer answer = co_await send(out, true);
    co_return read(answer, true);
}

QCoro::Task<QJsonObject> KelvoraApi::post(QString action, Body body)
{
    bool replaced = false;
    for (auto &entry : body) {
        if (entry.first == QLatin1String("action")) {
            entry.second = action;
            replaced = true;
        }
    }
    if (!replaced)
        body.append({QStringLiteral("action"), action});
    QByteArray json = "{";
    for (const auto &[name, value] : body) {
        if (json.size() > 1)
            json += ',';
        json += jsonText(name) + ':' + jsonText(value);
    }
    json += '}';
    Request out = request("POST", appUrl(action, {}));
    out.headers.emplaceBack("Content-Type", "application/json");
    out.body = json;
    const Answer answer = co_await send(out, false);
    co_return read(answer, true);
}

KelvoraApi::Request KelvoraApi::formPost(const QString &path, const Params &fields) const
{
    Request out = request("POST", resolve(path));
    out.headers.emplaceBack("Content-Type", "application/x-www-form-urlencoded");
    out.body = encodePairs(fields);
    return out;
}

QCoro::Task<QJsonObject> KelvoraApi::form(QString path, Params fields)
{
    const Request out = formPost(path, fields);
    const Answer answer = co_await send(out, false);
    co_return read(answer, false);
}

namespace {

// A page post's turn: taken at once when no other post waits for its outcome, else after the ones before.
template<typename Turns> struct TakeTurn
{
    Turns &turns;
    bool await_ready() const noexcept { return !turns.taken; }
    void await_suspend(std::coroutine_handle<> waiter) { turns.waiting.append(waiter); }
    void await_resume() noexcept { turns.taken = true; }
};

// Hands the turn on when the post and the read of its outcome have ended, however they ended.
template<typename Turns> struct TurnHeld
{
    QObject *api;
    Turns &turns;
    ~TurnHeld()
    {
        if (turns.waiting.isEmpty()) {
            turns.taken = false;
            return;
        }
        // The next post starts from the event loop, not from inside the end of this one.
        const std::coroutine_handle<> next = turns.waiting.takeFirst();
        QMetaObject::invokeMethod(
            api, [next] { next.resume(); }, Qt::QueuedConnection);
    }
};

} // namespace

QCoro::Task<QString> KelvoraApi::page(QString path, Params fields)
{
    const Request out = formPost(path, fields);
    // The service keeps one outcome of a page post per device, until "flash" reads it: two posts in flight
    // at once could read each other's, and a refused write would be reported as saved. So, for every
    // caller, a post waits until the one before it has read its outcome.
    co_await TakeTurn<PageTurns>{m_pageTurns};
    const TurnHeld<PageTurns> held{this, m_pageTurns};
    const Answer answer = co_await send(out, false);
    if (answer.status > 399)
        throw ApiException{pageRefusedText(), answer.status, false, {}};
    const QString flashAction = QStringLiteral("flash");
    const QJsonObject flash = co_await get(flashAction);
    const QString text = flash.value(QLatin1String("text")).toString();
    if (flash.value(QLatin1String("ok")) == QJsonValue(false))
        throw ApiException{text, 0, false, {}};
    co_return text;
}

// The multipart body is built here (the file read whole once it is open) and sent like every other
// request: once, with the longer limit on the answer's head and a limit on the rest of the answer, so
// that an answer that stalls after its head still ends.
QCoro::Task<QJsonObject> KelvoraApi::upload(Params fields, QString filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw UploadFileError{filePath};
    const QUrl url = resolve(QStringLiteral("padmin/nominees"));
    if (!isAllowedBase(m_baseUrl))
        throw ApiException{noConnectionText(), 0, false, {}};

    auto quoted = [](QString text) {
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        return (QLatin1Char('"') + text + QLatin1Char('"')).toUtf8();
    };
    const QByteArray boundary = "kelvora-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray body;
    for (const auto &[name, value] : fields) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=" + quoted(name) + "\r\n\r\n";
        body += value.toUtf8() + "\r\n";
    }
    body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"profile_image\"; filename=" +
            quoted(QFileInfo(filePath).fileName()) + "\r\nContent-Type: application/octet-stream\r\n\r\n";
    body += file.readAll() + "\r\n--" + boundary + "--\r\n";
    file.close();

    Request out = request("POST", url);
    out.headers.emplaceBack("Content-Type", "multipart/form-data; boundary=" + boundary);
    out.body = body;
    const HttpClient::Limits limits{m_uploadHeadMs, m_uploadRestMs};
    std::optional<Answer> answer;
    HttpClient::Failure failure = HttpClient::Failure::Connection;
    try {
        answer = co_await m_http->send(out, limits);
    } catch (const HttpClient::Broken &broken) {
        failure = broken.failure;
    }
    if (!answer)
        throw ApiException{failureText(failure), 0, false, {}};
    co_return read(*answer, false);
}
