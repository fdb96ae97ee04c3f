#include "core/kelvora_api.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>

#include <QCoroNetworkReply>

namespace {

// The service identifies the device by its token header only; cookies are never kept.
class NoCookies : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
};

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

// Errors at the network layer (no answer, or an answer cut short) as opposed to HTTP error statuses,
// which are answers like any other.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

} // namespace

KelvoraApi::KelvoraApi(const QUrl &baseUrl, QObject *parent)
    : QObject(parent)
    , m_baseUrl(baseUrl)
    , m_net(new QNetworkAccessManager(this))
{
    m_net->setCookieJar(new NoCookies(m_net));
    // A redirect is an answer: following it could carry the device token to another address.
    m_net->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_idle.setSingleShot(true);
    m_idle.setInterval(3000);
    connect(&m_idle, &QTimer::timeout, m_net, &QNetworkAccessManager::clearConnectionCache);
}

KelvoraApi::~KelvoraApi() = default;

bool KelvoraApi::isAllowedBase(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.path().endsWith(QLatin1Char('/')))
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

void KelvoraApi::setDeadlines(int answerMs, int uploadHeadMs)
{
    m_answerMs = answerMs;
    m_uploadHeadMs = uploadHeadMs;
}

QString KelvoraApi::noConnectionText() const
{
    return m_lang == QLatin1String("en") ? QStringLiteral("No connection. Check your internet.")
                                         : QStringLiteral("Hakuna mtandao. Angalia intaneti yako.");
}

QString KelvoraApi::unreadableText() const
{
    return m_lang == QLatin1String("en") ? QStringLiteral("The server gave an answer that could not be read.")
                                         : QStringLiteral("Seva imejibu kitu kisichosomeka.");
}

QString KelvoraApi::pageRefusedText() const
{
    return m_lang == QLatin1String("en") ? QStringLiteral("The page could not be saved.")
                                         : QStringLiteral("Imeshindikana kuhifadhi.");
}

QString KelvoraApi::foreignAddressText() const
{
    return m_lang == QLatin1String("en") ? QStringLiteral("The server gave an address that is not its own.")
                                         : QStringLiteral("Seva imetoa anwani isiyo yake.");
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

QNetworkRequest KelvoraApi::request(const QUrl &url) const
{
    QNetworkRequest req(url);
    req.setRawHeader("Accept", "application/json");
    req.setRawHeader("X-Requested-With", "XMLHttpRequest");
    req.setRawHeader("X-Kelvora-Lang", m_lang.toUtf8());
    if (!m_device.isEmpty())
        req.setRawHeader("X-Kelvora-Device", m_device.toUtf8());
    if (m_token) {
        // An empty token is still sent; a null value would make Qt drop the header.
        QByteArray token = m_token->toUtf8();
        req.setRawHeader("X-Kelvora-Token", token.isNull() ? QByteArray("") : token);
    }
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

void KelvoraApi::requestEnded()
{
    if (--m_inFlight == 0)
        m_idle.start();
}

QNetworkReply *KelvoraApi::start(const Outgoing &out)
{
    return out.post ? m_net->post(out.request, out.data) : m_net->get(out.request);
}

QCoro::Task<KelvoraApi::Answer> KelvoraApi::sendOnce(const Outgoing &out)
{
    m_idle.stop();
    ++m_inFlight;
    QNetworkReply *reply = start(out);
    const Answer answer = co_await finish(reply, m_answerMs, false);
    co_return answer;
}

// Waits for a reply under a deadline: on the whole answer, or (for uploads) on its head only.
QCoro::Task<KelvoraApi::Answer> KelvoraApi::finish(QNetworkReply *started, int limitMs, bool headOnly)
{
    QPointer<QNetworkReply> reply = started;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    if (headOnly)
        connect(reply, &QNetworkReply::metaDataChanged, &deadline, &QTimer::stop);
    deadline.start(limitMs);
    co_await reply.data();
    requestEnded();
    if (!reply)
        throw ApiException{noConnectionText(), 0, false, {}};
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isTransportError(reply->error()))
        throw ApiException{noConnectionText(), 0, false, {}};
    co_return Answer{status.toInt(), reply->readAll()};
}

QCoro::Task<KelvoraApi::Answer> KelvoraApi::send(Outgoing out, bool retry)
{
    if (!isAllowedBase(m_baseUrl))
        throw ApiException{noConnectionText(), 0, false, {}};
    bool failed = false;
    try {
        const Answer answer = co_await sendOnce(out);
        co_return answer;
    } catch (const ApiException &) {
        if (!retry)
            throw;
        failed = true;
    }
    Q_ASSERT(failed);
    const Answer again = co_await sendOnce(out);
    co_return again;
}

QJsonObject KelvoraApi::read(const Answer &answer, bool appApi) const
{
    const ApiException unreadable{unreadableText(), answer.status, false, {}};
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
    const Outgoing out{request(appUrl(action, params)), {}, false};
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
    QNetworkRequest req = request(appUrl(action, {}));
    req.setRawHeader("Content-Type", "application/json");
    const Outgoing out{req, json, true};
    const Answer answer = co_await send(out, false);
    co_return read(answer, true);
}

KelvoraApi::Outgoing KelvoraApi::formPost(const QString &path, const Params &fields) const
{
    QNetworkRequest req = request(resolve(path));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return Outgoing{req, encodePairs(fields), true};
}

QCoro::Task<QJsonObject> KelvoraApi::form(QString path, Params fields)
{
    const Outgoing out = formPost(path, fields);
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
    const Outgoing out = formPost(path, fields);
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

QCoro::Task<QJsonObject> KelvoraApi::upload(Params fields, QString filePath)
{
    auto *file = new QFile(filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        throw UploadFileError{filePath};
    }
    const QUrl url = resolve(QStringLiteral("padmin/nominees"));
    if (!isAllowedBase(m_baseUrl)) {
        delete file;
        throw ApiException{noConnectionText(), 0, false, {}};
    }

    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    auto quoted = [](QString text) {
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
        text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        return QLatin1Char('"') + text + QLatin1Char('"');
    };
    for (const auto &[name, value] : fields) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", ("form-data; name=" + quoted(name)).toUtf8());
        part.setBody(value.toUtf8());
        multi->append(part);
    }
    QHttpPart filePart;
    filePart.setRawHeader(
        "Content-Disposition",
        ("form-data; name=\"profile_image\"; filename=" + quoted(QFileInfo(filePath).fileName())).toUtf8());
    filePart.setRawHeader("Content-Type", "application/octet-stream");
    filePart.setBodyDevice(file);
    file->setParent(multi);
    multi->append(filePart);

    m_idle.stop();
    ++m_inFlight;
    QNetworkReply *reply = m_net->post(request(url), multi);
    multi->setParent(reply);
    const Answer answer = co_await finish(reply, m_uploadHeadMs, true);
    co_return read(answer, false);
}
