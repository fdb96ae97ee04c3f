/*
 * Turns an HTTP request into an answer and keeps a log line and a short history of it. A request
 * first meets the sandbox control path and any planned fault; otherwise it is routed to the JSON
 * action API, a form post or a web page, using tables that must be filled by the add functions
 * beforehand. Each route builds its own Ctx, lets the handler work on the fields read from the
 * request, and turns a thrown Refusal into an answer of its own kind. Other standard exceptions
 * end in a general 500, so one failing handler does not stop the service.
 */
#include "service.h"

#include "clock.h"
#include "html.h"
#include "log.h"
#include "texts.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTimer>
#include <QUrlQuery>

#include <optional>

namespace {

// Only the exact value "en" selects English; a missing header, "EN" or "en-GB" gives "sw".
QString langOf(const HttpRequest &request)
{
    return request.header("x-kelvora-lang") == "en" ? QStringLiteral("en") : QStringLiteral("sw");
}

QJsonObject failure(const QString &message, const QJsonObject &extra = {})
{
    // The extra fields go in first, so that "success" and "message" replace any of the same name.
    QJsonObject out = extra;
    out.insert("success", false);
    out.insert("message", message);
    return out;
}

// Query items as text fields; the first of a repeated name wins.
QJsonObject queryFields(const HttpRequest &request)
{
    // QUrlQuery leaves a plus sign as it is, so it is turned into a space here. This must come
    // before decoding: "a+b%2Bc" gives "a b+c", while the reverse order would lose the real plus.
    QByteArray raw = request.rawQuery;
    raw.replace('+', ' ');
    QJsonObject out;
    const auto items = QUrlQuery(QString::fromUtf8(raw)).queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items) {
        if (!out.contains(name))
            out.insert(name, value);
    }
    return out;
}

// URL-encoded form fields; the first of a repeated name wins.
QJsonObject formFields(const QByteArray &body)
{
    // The body is split at '&' and '=' while still encoded, so encoded separators stay part of the
    // value: "note=a%26b%3Dc" gives "a&b=c". Only the first '=' counts, and a name without one
    // gets an empty value.
    QJsonObject out;
    for (QByteArray pair : body.split('&')) {
        if (pair.isEmpty())
            continue;
        pair.replace('+', ' ');
        const int eq = pair.indexOf('=');
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(eq < 0 ? pair : pair.left(eq)));
        const QString value = eq < 0 ? QString() : QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(eq + 1)));
        if (!out.contains(name))
            out.insert(name, value);
    }
    return out;
}

// A multipart form's parts: text parts become fields, parts with a file name files. False when the body
// does not follow the boundary.
bool multipartFields(const QByteArray &type, const QByteArray &body, Ctx &ctx)
{
    const int at = type.indexOf("boundary=");
    if (at < 0)
        return false;
    QByteArray boundary = type.mid(at + 9);
    if (const int end = boundary.indexOf(';'); end >= 0)
        boundary.truncate(end);
    boundary = boundary.trimmed();
    // The size test keeps a lone quote, which both starts and ends with '"', from being cut to a
    // negative length.
    if (boundary.startsWith('"') && boundary.endsWith('"') && boundary.size() >= 2)
        boundary = boundary.mid(1, boundary.size() - 2);
    if (boundary.isEmpty())
        return false;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return false;
    // Reads a quoted parameter from a part's header; nullopt means it is absent or its closing
    // quote is missing. A backslash takes the next character literally.
    const auto param = [](const QByteArray &head, const QByteArray &name) -> std::optional<QString> {
        const QByteArray key = name + "=\"";
        qsizetype from = 0;
        while ((from = head.indexOf(key, from)) >= 0) {
            // The character in front must be a space or semicolon, or a search for name=" would
            // also hit the end of filename=".
            if (from == 0 || head.at(from - 1) == ' ' || head.at(from - 1) == ';') {
                QByteArray value;
                for (qsizetype i = from + key.size(); i < head.size(); ++i) {
                    if (head.at(i) == '\\' && i + 1 < head.size())
                        value += head.at(++i);
                    else if (head.at(i) == '"')
                        return QString::fromUtf8(value);
                    else
                        value += head.at(i);
                }
                return std::nullopt;
            }
            from += key.size();
        }
        return std::nullopt;
    };
    // At the top of each round pos is at the start of a delimiter. After it, "--" ends the form
    // and a line break opens a part; anything else is an error. Parts read before an error stay in
    // ctx.
    while (true) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            return true;
        if (body.mid(pos, 2) != "\r\n")
            return false;
        pos += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            return false;
        const QByteArray head = body.mid(pos, headEnd - pos);
        // The line break before a delimiter belongs to the delimiter, not to the data, so files
        // keep their exact bytes. Searching right after the blank line also finds the end of an
        // empty part.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd + 4);
        if (next < 0)
            return false;
        const QByteArray data = body.mid(headEnd + 4, next - headEnd - 4);
        const std::optional<QString> name = param(head, "name");
        const std::optional<QString> file = param(head, "filename");
        // A part without a name is dropped. An empty file name still makes it a file, as when a
        // browser sends a file input left blank.
        if (name) {
            if (file)
                ctx.files.insert(*name, Ctx::Upload{*file, data});
            else if (!ctx.fields.contains(*name))
                ctx.fields.insert(*name, QString::fromUtf8(data));
        }
        pos = next + 2;
    }
}

HttpResponse outcomePage(const Ctx &ctx, const QJsonObject &outcome, int status)
{
    const bool ok = outcome.value("success") == QJsonValue(true);
    QString message = outcome.value("message").toString();
    if (message.isEmpty())
        message = ctx.t(ok ? "page_saved" : "error");
    const QString body =
        QStringLiteral("<h1>%1</h1><p class=\"%2\">%3</p>")
            .arg(esc(ctx.t("site_title")), ok ? QStringLiteral("ok") : QStringLiteral("bad"), esc(message));
    return HttpResponse::html(status, htmlPage(ctx.lang, ctx.t("site_title"), body));
}

} // namespace

// Chooses between JSON and HTML for forms and for paths that are not found. The API path answers
// in JSON without asking.
bool wantsJson(const HttpRequest &request)
{
    return request.header("accept").contains("application/json") ||
           request.header("x-requested-with").toLower() == "xmlhttprequest";
}

// The query wins over the JSON body, and a body that does not parse just gives an empty action.
// That suits fault matching and logging; appApi reads the action itself because it must report bad
// JSON.
QString actionOf(const HttpRequest &request)
{
    QString action = request.query(QStringLiteral("action"));
    if (action.isEmpty() && request.method == "POST") {
        const QJsonDocument doc = QJsonDocument::fromJson(request.body);
        if (doc.isObject())
            action = doc.object().value("action").toString();
    }
    return action;
}

Service::Service(Db &database)
    : db(database)
{
}

void Service::addAction(const QString &name, Method method, Action handler, bool needsToken)
{
    m_actions.insert(name, ActionRoute{method, std::move(handler), needsToken});
}

void Service::addForm(const QString &path, FormKind kind, bool checkCsrf, Action handler)
{
    // Wraps the fixed kind in a function that ignores the fields, so formPost can ask every route
    // the same way.
    addForm(path, KindOf([kind](const QJsonObject &) { return kind; }), checkCsrf, std::move(handler));
}

void Service::addForm(const QString &path, KindOf kind, bool checkCsrf, Action handler)
{
    m_forms.insert(path, FormRoute{std::move(kind), checkCsrf, std::move(handler)});
}

void Service::addPage(const QString &path, Page handler)
{
    // getPage takes the first match in this order, and a path also matches everything below it.
    // Register "a/b" before "a", or "a" will answer for both.
    m_pages.append({path, std::move(handler)});
}

void Service::setFlash(const QString &token, const QString &text, bool ok) const
{
    db.run(QStringLiteral("UPDATE devices SET flash_text=?, flash_ok=? WHERE token=?"), {text, ok ? 1 : 0, token});
}

void Service::handle(const HttpRequest &request, const Responder &responder)
{
    // Handled before faults are looked up, so a planned fault cannot block the control path. With
    // testEndpoints off, the path is routed like any other.
    if (testEndpoints &&
        (request.path == QLatin1String("_sandbox") || request.path.startsWith(QLatin1String("_sandbox/")))) {
        responder.send(control(request));
        return;
    }
    const QString action = request.path == QLatin1String("api/v1/app") ? actionOf(request) : QString();
    const QByteArray method = request.method == "HEAD" ? QByteArray("GET") : request.method;
    const std::optional<Fault> fault = faults.take(action, request.path, method);
    if (!fault) {
        dispatch(request, responder);
        return;
    }
    const QString what = action.isEmpty() ? request.path : QStringLiteral("action ") + action;
    Log::line(
        QStringLiteral("fault #%1 applies to %2 %3").arg(fault->id).arg(QString::fromLatin1(request.method), what));
    // May run from the timer after handle() has returned, so request, responder and fault are
    // captured as copies. The Service is captured only as a pointer and has to outlive the delay.
    auto apply = [this, request, responder, f = *fault] {
        if (f.cut == QLatin1String("after")) {
            // The write is carried out, but its answer never leaves: the client cannot tell this from a
            // connection lost before the service saw the request.
            carryOut(request, false);
            responder.cut(false);
            return;
        }
        // The request is not carried out here, nor for a prepared answer below, so both write
        // their own note; carryOut does it otherwise.
        if (!f.cut.isEmpty()) {
            note(request, 0, f.delayMs);
            responder.cut(f.cut == QLatin1String("mid"));
            return;
        }
        if (f.answers()) {
            HttpResponse response;
            response.status = f.status;
            response.contentType = f.contentType;
            response.body = f.body;
            note(request, f.status, f.delayMs);
            responder.send(response);
            return;
        }
        // A plain delay: the request is then handled as usual, even if the client stopped waiting.
        dispatch(request, responder);
    };
    if (fault->delayMs > 0)
        QTimer::singleShot(fault->delayMs, Qt::PreciseTimer, apply);
    else
        apply();
}

// alive() is read before the work starts, so a client that leaves during the work is still noted
// as answered.
void Service::dispatch(const HttpRequest &request, const Responder &responder)
{
    // A delayed request may find its client gone: it is carried out all the same, but nothing is answered.
    responder.send(carryOut(request, responder.alive()));
}

HttpResponse Service::carryOut(const HttpRequest &request, bool answered)
{
    QElapsedTimer timer;
    timer.start();
    HttpResponse response;
    try {
        // The API path is taken whatever the method, so that appApi can answer a wrong one with
        // 405. A POST to a path without a form falls through to 404.
        if (request.path == QLatin1String("api/v1/app"))
            response = appApi(request);
        else if (request.method == "POST" && m_forms.contains(request.path))
            response = formPost(m_forms.value(request.path), request);
        else if (request.method == "GET" || request.method == "HEAD")
            response = getPage(request);
        else {
            Ctx ctx(*this, request);
            response = wantsJson(request)
                           ? HttpResponse::json(404, failure(ctx.t("not_found")))
                           : HttpResponse::html(404, htmlPage(ctx.lang, ctx.t("not_found"),
                                                              "<h1>" + esc(ctx.t("not_found")) + "</h1>"));
        }
    } catch (const std::exception &e) {
        // The exception's text goes to the log only; the client gets a general message.
        Log::line(QStringLiteral("internal error: %1").arg(QString::fromUtf8(e.what())));
        Ctx ctx(*this, request);
        response = HttpResponse::json(500, failure(ctx.t("internal")));
    }
    // Status 0 marks a request whose answer was not delivered, while the last argument keeps the
    // real one: a handled write with a lost answer is noted as 0 and 200.
    note(request, answered ? response.status : 0, timer.elapsed(), response.status);
    return response;
}

HttpResponse Service::appApi(const HttpRequest &request)
{
    Ctx ctx(*this, request);
    auto fail = [&](int status, const QString &message) { return HttpResponse::json(status, failure(message)); };

    QString action = request.query(QStringLiteral("action"));
    QJsonObject body;
    if (request.method == "POST") {
        // A blank body is allowed and leaves the fields empty, so a POST may name its action in
        // the query alone. Anything else must be a JSON object; an array gets 400.
        if (!request.body.trimmed().isEmpty()) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(request.body, &error);
            if (error.error != QJsonParseError::NoError || !doc.isObject())
                return fail(400, ctx.t("bad_json"));
            body = doc.object();
        }
        if (action.isEmpty())
            action = body.value("action").toString();
    }
    if (action.isEmpty())
        return fail(400, ctx.t("no_action"));
    const auto route = m_actions.constFind(action);
    if (route == m_actions.constEnd())
        return fail(404, ctx.t("unknown_action", {{"action", action.left(60)}}));
    const bool isGet = request.method == "GET" || request.method == "HEAD";
    // HEAD passes as GET. A Get action called by POST is told to use GET, and the reverse.
    if (route->method == Method::Get ? !isGet : request.method != "POST")
        return fail(405, ctx.t(route->method == Method::Get ? "use_get" : "use_post", {{"action", action}}));
    if (route->needsToken && !ctx.knownDevice())
        return fail(401, ctx.t(request.header("x-kelvora-token").isEmpty() ? "no_token" : "bad_token"));

    // GET fields are text from the query. POST fields keep their JSON types, and of its query only
    // the action is used.
    ctx.fields = isGet ? queryFields(request) : body;
    try {
        QJsonObject answer = route->handler(ctx);
        answer.insert("success", true);
        return HttpResponse::json(200, answer);
    } catch (const Refusal &refusal) {
        return HttpResponse::json(refusal.status, failure(refusal.message, refusal.extra));
    }
}

HttpResponse Service::formPost(const FormRoute &route, const HttpRequest &request)
{
    Ctx ctx(*this, request);
    // Lower-cased only to compare the media type. multipartFields gets the header unchanged,
    // because a boundary is case-sensitive.
    const QByteArray type = request.header("content-type").toLower();
    bool readable = request.body.isEmpty() || type.startsWith("application/x-www-form-urlencoded");
    if (readable)
        ctx.fields = formFields(request.body);
    else if (type.startsWith("multipart/form-data"))
        readable = multipartFields(request.header("content-type"), request.body, ctx);
    // Settled before the checks, so that a refusal also takes the right form. The route's kind is
    // asked only if the client wants JSON, and may see partial fields when the body was
    // unreadable.
    const bool page = !wantsJson(request) || route.kind(ctx.fields) == FormKind::Page;
    QJsonObject outcome;
    int status = 200;
    try {
        // The order matters: the CSRF token is a field of the body, and its expected value is
        // stored with the device, so both must be known first.
        if (!readable)
            refuse(415, ctx.t("form_type"));
        if (!ctx.knownDevice())
            refuse(403, ctx.t("unknown_device"));
        if (route.checkCsrf) {
            const QString sent = ctx.fields.value("csrf_token").toString();
            // Refused before the comparison, because an empty field would otherwise equal an empty
            // or missing stored value.
            if (sent.isEmpty())
                refuse(403, ctx.t("csrf_missing"));
            const QString expected =
                db.value(QStringLiteral("SELECT csrf FROM devices WHERE token=?"), {ctx.token}).toString();
            if (sent != expected)
                refuse(403, ctx.t("csrf_wrong"));
        }
        outcome = route.handler(ctx);
        outcome.insert("success", true);
    } catch (const Refusal &refusal) {
        outcome = failure(refusal.message, refusal.extra);
        status = refusal.status;
    }
    // Stored for refusals as well as successes, and also when the answer is JSON.
    if (ctx.knownDevice())
        setFlash(ctx.token, outcome.value("message").toString(), outcome.value("success") == QJsonValue(true));
    if (!page)
        return HttpResponse::json(status, outcome);
    // A web page; its outcome waits for "flash". Without a device there is nowhere to keep it.
    return outcomePage(ctx, outcome, ctx.knownDevice() ? 200 : status);
}

HttpResponse Service::getPage(const HttpRequest &request)
{
    Ctx ctx(*this, request);
    ctx.fields = queryFields(request);
    for (const auto &[path, handler] : m_pages) {
        // Matches the path itself or anything below it: "results" takes "results/5" but not
        // "results2". An empty path matches only the empty request path.
        if (request.path == path || (!path.isEmpty() && request.path.startsWith(path + QLatin1Char('/')))) {
            try {
                return handler(ctx);
            } catch (const Refusal &refusal) {
                return HttpResponse::html(refusal.status,
                                          htmlPage(ctx.lang, refusal.message, "<h1>" + esc(refusal.message) + "</h1>"));
            }
        }
    }
    if (wantsJson(request))
        return HttpResponse::json(404, failure(ctx.t("not_found")));
    return HttpResponse::html(404, htmlPage(ctx.lang, ctx.t("not_found"), "<h1>" + esc(ctx.t("not_found")) + "</h1>"));
}

// Needs no Ctx: the language comes from the header alone, and the answer is JSON whatever the
// client accepts.
HttpResponse Service::wireError(WireError error, const HttpRequest &request) const
{
    const QString lang = langOf(request);
    switch (error) {
    case WireError::BodyTooLarge:
        return HttpResponse::json(413, failure(Texts::get(lang, "too_large")));
    case WireError::HeadTooLarge:
        return HttpResponse::json(431, failure(Texts::get(lang, "head_too_large")));
    case WireError::LengthRequired:
        return HttpResponse::json(411, failure(Texts::get(lang, "length_required")));
    // Leaves the switch for the general 400 below.
    case WireError::BadRequest:
        break;
    }
    return HttpResponse::json(400, failure(Texts::get(lang, "bad_request")));
}

void Service::note(const HttpRequest &request, int status, qint64 ms, int handled)
{
    const QString action = request.path == QLatin1String("api/v1/app") ? actionOf(request) : QString();
    // Only the path is logged: queries of web pages may hold one-time keys.
    Log::line(QStringLiteral("%1 /%2%3 -> %4 (%5 ms)")
                  .arg(QString::fromLatin1(request.method), request.path,
                       action.isEmpty() ? QString() : QStringLiteral(" action=") + action.left(60))
                  .arg(status == 0 ? QStringLiteral("cut") : QString::number(status))
                  .arg(ms));
    m_seen.append(Seen{QString::fromLatin1(request.method), request.path, action, Clock::nowText(), status, handled});
    // Each call adds one entry, so removing one is enough to hold the history at 1000, oldest
    // dropped first.
    if (m_seen.size() > 1000)
        m_seen.removeFirst();
}
