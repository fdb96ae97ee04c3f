/*
 * Keeps a list of faults in the order they were added and hands them out to requests that fit.
 * add() turns a JSON description into a Fault and appends it only after every check has passed;
 * take() finds the first entry that fits a request, uses up one of its count and returns a copy.
 * list() shows what is still waiting. All three share m_faults, from which an entry disappears
 * once its count is used up.
 */
#include "faults.h"

#include <QJsonDocument>

namespace {

QByteArray errorPage(int status)
{
    return "<!doctype html><html><head><title>" + QByteArray::number(status) + " Error</title></head><body><h1>" +
           QByteArray::number(status) + " Error</h1><p>The server is temporarily unable to answer.</p></body></html>";
}

} // namespace

// Fields at their "not set" value are left out, and the body and content type are not reported at
// all. The count appears as "left", while add() reads it as "count".
QJsonObject Fault::toJson() const
{
    QJsonObject out{{"id", id}, {"match", match}, {"left", left}};
    if (!method.isEmpty())
        out.insert("method", QString::fromLatin1(method));
    if (delayMs > 0)
        out.insert("delay_ms", delayMs);
    if (status != 0)
        out.insert("status", status);
    if (!cut.isEmpty())
        out.insert("cut", cut);
    return out;
}

std::optional<Fault> Faults::add(const QJsonObject &d, QString *error)
{
    Fault fault;
    // The counter moves on only at the end, so a refused description uses up no id.
    fault.id = m_nextId;
    const QJsonValue match = d.value("match");
    if (!match.isString() || match.toString().trimmed().isEmpty()) {
        *error = QStringLiteral("\"match\" must name an action, a path or \"*\"");
        return std::nullopt;
    }
    fault.match = match.toString().trimmed();
    // Drops one slash to get the form of HttpRequest::path: "/vote_api" is kept as "vote_api", and
    // "/" alone becomes an empty match.
    if (fault.match.startsWith(QLatin1Char('/')))
        fault.match.remove(0, 1);

    const QJsonValue method = d.value("method");
    if (!method.isUndefined() && !method.isNull()) {
        // A value that is not a string becomes empty here and is refused below; "post" is accepted
        // as "POST".
        fault.method = method.toString().toUpper().toLatin1();
        if (fault.method != "GET" && fault.method != "POST") {
            *error = QStringLiteral("\"method\" must be \"GET\" or \"POST\"");
            return std::nullopt;
        }
    }
    auto number = [&](const char *name, int fallback, int low, int high, int *out) {
        const QJsonValue value = d.value(QLatin1String(name));
        if (value.isUndefined() || value.isNull()) {
            *out = fallback;
            return true;
        }
        // The order of the tests matters: the range is checked before the cast to qint64, so the
        // cast cannot overflow. For example, 2.5 becomes 2, differs and is refused.
        const double n = value.toDouble(-1e12);
        if (!value.isDouble() || n < low || n > high || n != double(qint64(n))) {
            *error = QStringLiteral("\"%1\" must be a whole number from %2 to %3")
                         .arg(QLatin1String(name))
                         .arg(low)
                         .arg(high);
            return false;
        }
        *out = int(n);
        return true;
    };
    // The fallback skips the range check, so a missing "status" gives 0, meaning no answer, while
    // an explicit 0 is refused as below 100.
    if (!number("count", 1, 1, 100000, &fault.left) || !number("delay_ms", 0, 0, 600000, &fault.delayMs) ||
        !number("status", 0, 100, 599, &fault.status))
        return std::nullopt;

    const bool html = d.value("html").toBool(false);
    const QJsonValue cut = d.value("cut");
    if (cut == QJsonValue(true) || cut == QJsonValue(QStringLiteral("mid")))
        fault.cut = QStringLiteral("mid");
    else if (cut == QJsonValue(QStringLiteral("silent")) || cut == QJsonValue(QStringLiteral("after")))
        fault.cut = cut.toString();
    else if (!cut.isUndefined() && !cut.isNull() && cut != QJsonValue(false)) {
        *error = QStringLiteral("\"cut\" must be true, \"mid\", \"silent\" or \"after\"");
        return std::nullopt;
    }

    if (html) {
        // Setting a status here is what makes "html" alone count as an answer in the two checks
        // further down.
        if (fault.status == 0)
            fault.status = 502;
        fault.contentType = "text/html; charset=utf-8";
        fault.body = d.value("body").isString() ? d.value("body").toString().toUtf8() : errorPage(fault.status);
    } else if (fault.status != 0) {
        const QJsonValue body = d.value("body");
        fault.contentType = d.value("content_type").isString() ? d.value("content_type").toString().toUtf8()
                                                               : QByteArray("application/json; charset=utf-8");
        if (body.isString())
            fault.body = body.toString().toUtf8();
        else if (body.isObject())
            fault.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
        else if (body.isArray())
            fault.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
        else
            fault.body = R"({"success":false,"message":"Injected fault"})";
    }
    // A delay is enough by itself, since the request is then merely slowed down.
    if (fault.cut.isEmpty() && fault.status == 0 && fault.delayMs == 0) {
        *error = QStringLiteral("a fault needs \"delay_ms\", \"status\", \"html\" or \"cut\"");
        return std::nullopt;
    }
    // This also refuses "cut" together with "html", which has a status by now; a delay may go with
    // either.
    if (!fault.cut.isEmpty() && fault.status != 0) {
        *error = QStringLiteral("\"cut\" cannot be combined with an answer");
        return std::nullopt;
    }
    ++m_nextId;
    m_faults.append(fault);
    return fault;
}

std::optional<Fault> Faults::take(const QString &action, const QString &path, const QByteArray &method)
{
    // The oldest fitting fault wins: with a count of 2 on the first "*" and 1 on the second, the
    // second is met by the third request.
    for (int i = 0; i < m_faults.size(); ++i) {
        Fault &fault = m_faults[i];
        if (!fault.method.isEmpty() && fault.method != method)
            continue;
        // Without the test for an empty action, a fault with an empty match would hit every
        // request that has no action, not just the empty path.
        const bool matches =
            fault.match == QLatin1String("*") || fault.match == path || (!action.isEmpty() && fault.match == action);
        if (!matches)
            continue;
        // Copied first because removeAt() would leave the reference dangling; the copy's "left"
        // still includes this use.
        const Fault found = fault;
        if (--fault.left <= 0)
            m_faults.removeAt(i);
        return found;
    }
    return std::nullopt;
}

QJsonArray Faults::list() const
{
    QJsonArray out;
    for (const Fault &fault : m_faults)
        out.append(fault.toJson());
    return out;
}
