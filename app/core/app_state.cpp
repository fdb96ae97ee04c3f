/*
 * Keeps the state of one session and offers it to the interface. `attach` has to put the object on
 * the QML engine before the engine calls `create`. `start` then restores the saved language,
 * notifications and device token, greets the service through `hello` and loads the account through
 * `refresh`. Login, choice, refresh and logout all end in replacing or clearing `m_account` and
 * emitting `changed`, on which the properties are read again. The requests are coroutines, so
 * other code can run, and see the state as it is, at each `co_await`.
 */
#include "core/app_state.h"

#include <cmath>

#include <QJSValueIterator>
#include <QQmlEngine>

namespace {

const char *const engineProperty = "kelvoraAppState";

// A JSON null, a missing key and any other non-object all become "none", so callers need only one
// test.
std::optional<QJsonObject> objectOrNone(const QJsonValue &value)
{
    if (value.isObject())
        return value.toObject();
    return std::nullopt;
}

} // namespace

// Members are initialised in the order of their declaration, so `m_api` and `m_platform` are
// already set when Notifications receives `this`.
AppState::AppState(const QUrl &baseUrl, Platform platform, QObject *parent)
    : QObject(parent)
    , m_api(new KelvoraApi(baseUrl, this))
    , m_platform(platform)
    , m_notifications(new Notifications(this))
{
}

AppState::~AppState()
{
    m_api->close();
}

void AppState::attach(QQmlEngine *engine, AppState *state)
{
    engine->setProperty(engineProperty, QVariant::fromValue(state));
}

AppState *AppState::create(QQmlEngine *engine, QJSEngine *)
{
    auto *state = engine->property(engineProperty).value<AppState *>();
    Q_ASSERT_X(state, "AppState", "attach the session to the engine before loading the interface");
    // Without this the engine would take the singleton as its own and delete an object it did not
    // create.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    return state;
}

QString AppState::site() const
{
    // Before the greeting has filled `m_app`, or if it names no site, the service's base address
    // stands in.
    const QJsonValue site = m_app.value(QLatin1String("site"));
    return site.isString() ? site.toString() : m_api->baseUrl().toString();
}

QString AppState::type() const
{
    if (m_account) {
        const QJsonValue type = m_account->value(QLatin1String("type"));
        if (type.isString())
            return type.toString();
    }
    return QStringLiteral("guest");
}

std::optional<QJsonObject> AppState::room() const
{
    if (!m_account)
        return std::nullopt;
    return objectOrNone(m_account->value(QLatin1String("room")));
}

QString AppState::t(const QString &key, const TextParams &params) const
{
    return i18n::tr(m_api->lang(), key, params);
}

QString AppState::t(const QString &key) const
{
    return i18n::tr(m_api->lang(), key);
}

QString AppState::t(const QString &key, const QJSValue &params) const
{
    TextParams list;
    // Anything but an object, such as undefined, leaves the list empty and the text is looked up
    // without replacements.
    if (params.isObject()) {
        // JavaScript objects keep their insertion order, which is the order replacements run in.
        QJSValueIterator it(params);
        while (it.hasNext()) {
            it.next();
            list.append({it.name(), it.value().toVariant()});
        }
    }
    return i18n::tr(m_api->lang(), key, list);
}

QString AppState::tokenKey(const QUrl &base)
{
    // "token https://kura.example.tz", the port written out only when it is not the scheme's own.
    QUrl origin = base.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const int own = origin.scheme() == QLatin1String("https")  ? 443
                    : origin.scheme() == QLatin1String("http") ? 80
                                                               : -1;
    // An address with 443 written out under https gets the same key as one without a port, while
    // 8443 stays in the key. For other schemes `own` is -1, which equals "no port", so nothing
    // changes.
    if (origin.port() == own)
        origin.setPort(-1);
    return QStringLiteral("token ") + origin.toString(QUrl::FullyEncoded);
}

QCoro::Task<> AppState::start()
{
    // Clears the error of an earlier attempt, since `startAgain` runs this same path.
    m_startError.reset();
    const std::optional<QString> lang = co_await m_platform.store->read(QStringLiteral("lang"));
    m_api->setLang(lang.value_or(QStringLiteral("sw")));
    co_await m_notifications->restore();
    m_api->setDevice(QStringLiteral("Windows app"));
    std::optional<QString> token = co_await m_platform.store->read(tokenKey(m_api->baseUrl()));
    // A stored token that cannot go into a header is dropped; the greeting then asks for a fresh one.
    if (token && !KelvoraApi::isHeaderSafe(*token))
        token.reset();
    m_api->setToken(token);
    try {
        // With a usable stored token the greeting only fetches the settings; without one it must
        // also bring a new token, which `refresh` then needs.
        co_await hello(!token.has_value());
        co_await refresh();
        // Reached only when both the greeting and the account load succeeded; a failure in either
        // goes to `m_startError` instead.
        m_ready = true;
    } catch (const ApiException &error) {
        m_startError = error.message;
    }
    emit changed();
}

QCoro::Task<> AppState::hello(bool fresh)
{
    const std::optional<QString> kept = m_api->token();
    // The greeting is sent without a token; a kept one is put back once the answer is in.
    m_api->setToken(std::nullopt);
    const QJsonObject answer = co_await m_api->get(QStringLiteral("hello"));
    m_app = answer.value(QLatin1String("app")).toObject();
    // The fraction is cut off: with `build` 1, a minimum of 1.9 counts as 1 and passes, while 2
    // requires an update. A missing value counts as 0.
    m_updateRequired = std::trunc(m_app.value(QLatin1String("min_build")).toDouble(0)) > build;
    if (!fresh) {
        m_api->setToken(kept);
        co_return;
    }
    const QJsonValue token = answer.value(QLatin1String("token"));
    // Without a token the device cannot be told apart from any other: the start cannot go on. A token
    // with control characters cannot go into a header (a line break would add header lines).
    if (!token.isString() || token.toString().isEmpty() || !KelvoraApi::isHeaderSafe(token.toString()))
        throw ApiException{m_api->unreadableText(), 0, false, answer};
    m_api->setToken(token.toString());
    // Stored under the key that `start` reads, so the next run continues as the same device.
    co_await m_platform.store->write(tokenKey(m_api->baseUrl()), token.toString());
}

QCoro::Task<> AppState::refresh()
{
    // C++ allows no `co_await` inside a catch block, so the handler only sets this flag and the
    // new greeting is made after it.
    bool rejected = false;
    try {
        const QJsonObject answer = co_await m_api->get(QStringLiteral("me"));
        m_account = objectOrNone(answer.value(QLatin1String("account")));
        m_csrf = answer.value(QLatin1String("csrf")).toString();
    } catch (const ApiException &error) {
        // Only a 401 means the token was refused. Other errors go to the caller, with the account
        // left as it was and `changed` not emitted.
        if (error.status != 401)
            throw;
        rejected = true;
    }
    if (rejected) {
        co_await hello(true);
        m_account.reset();
    }
    emit changed();
}

// After a failure the account last loaded stays in place.
QCoro::Task<> AppState::refreshQuietly()
{
    try {
        co_await refresh();
    } catch (const ApiException &) {
    }
}

void AppState::refreshInBackground()
{
    // The task is dropped but runs on, as QCoro coroutines start at once and do not depend on
    // their Task object. Nobody could catch an exception here, hence the quiet variant.
    refreshQuietly();
}

// The strings are taken by value because a reference could dangle once the coroutine is suspended.
QCoro::Task<std::optional<QJsonArray>> AppState::login(QString identifier, QString password)
{
    // Built apart from the co_await: GCC 12 miscompiles braced lists inside co_await expressions.
    const Body body{{QStringLiteral("identifier"), identifier}, {QStringLiteral("password"), password}};
    const QJsonObject answer = co_await m_api->post(QStringLiteral("login"), body);
    // Only a JSON true counts, not 1 or "true". The account is untouched at this point; `choose`
    // completes the login with the chosen key.
    if (answer.value(QLatin1String("choose")) == QJsonValue(true))
        co_return answer.value(QLatin1String("choices")).toArray();
    loggedIn(answer);
    co_return std::nullopt;
}

QCoro::Task<> AppState::choose(QString key)
{
    const Body body{{QStringLiteral("key"), key}};
    const QJsonObject answer = co_await m_api->post(QStringLiteral("choose"), body);
    loggedIn(answer);
}

void AppState::loggedIn(const QJsonObject &answer)
{
    m_account = objectOrNone(answer.value(QLatin1String("account")));
    const QJsonValue csrf = answer.value(QLatin1String("csrf"));
    // An answer without a form token keeps the current one, unlike `refresh`, which replaces it
    // with an empty string.
    if (csrf.isString())
        m_csrf = csrf.toString();
    emit changed();
}

QCoro::Task<> AppState::logout()
{
    try {
        co_await m_api->post(QStringLiteral("logout"));
    } catch (const ApiException &) {
        // Logging out always ends signed out, even without a connection.
    }
    m_account.reset();
    emit changed();
}

QCoro::Task<QString> AppState::webLink(QString path)
{
    const Body body{{QStringLiteral("path"), path}};
    const QJsonObject answer = co_await m_api->post(QStringLiteral("web"), body);
    // An answer without a "url" string gives an empty string; a failed request throws to the
    // caller.
    co_return answer.value(QLatin1String("url")).toString();
}

void AppState::startAgain()
{
    // Not awaited: `start` catches ApiException itself and reports it through `startError`.
    start();
}

void AppState::setLang(const QString &code)
{
    m_api->setLang(code);
    // A failed write keeps the language for this run; the next start falls back to Swahili.
    m_platform.store->write(QStringLiteral("lang"), code);
    emit changed();
}

void AppState::setTabRequest(std::optional<int> tab)
{
    // Asking for the same tab twice signals only once, so a request has to be cleared before it
    // can be repeated.
    if (m_tabRequest == tab)
        return;
    m_tabRequest = tab;
    emit tabRequestChanged();
}

void AppState::setLinkRequest(const QString &link)
{
    // The same holds for links: an equal link signals again only after the request was changed or
    // emptied in between.
    if (m_linkRequest == link)
        return;
    m_linkRequest = link;
    emit linkRequestChanged();
}

QVariant AppState::startErrorValue() const
{
    // An invalid QVariant reaches QML as undefined, which is how the optional values here show
    // that they are absent.
    return m_startError ? QVariant(*m_startError) : QVariant();
}

QVariant AppState::accountValue() const
{
    return m_account ? QVariant(m_account->toVariantMap()) : QVariant();
}

QVariant AppState::roomValue() const
{
    const auto r = room();
    return r ? QVariant(r->toVariantMap()) : QVariant();
}

QVariant AppState::tabRequestValue() const
{
    return m_tabRequest ? QVariant(*m_tabRequest) : QVariant();
}

void AppState::setTabRequestValue(const QVariant &value)
{
    // Both undefined and null from QML clear the request.
    if (!value.isValid() || value.isNull())
        setTabRequest(std::nullopt);
    else
        setTabRequest(value.toInt());
}
