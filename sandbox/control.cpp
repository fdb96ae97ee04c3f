// The sandbox-only endpoints under "_sandbox/": what tests read (SMS codes, the requests seen) and
// what they set (faults, the clock). They need no device token and are never subject to faults.
#include "service.h"

#include "clock.h"
#include "log.h"
#include "payments.h"
#include "phone.h"

#include <QJsonDocument>

namespace {

// success is derived from the status, so the two cannot disagree: 200 gives true, 404 gives false.
// A success key already in the object is overwritten.
HttpResponse answer(int status, QJsonObject object)
{
    object.insert("success", status < 400);
    return HttpResponse::json(status, object);
}

HttpResponse refused(int status, const QString &message)
{
    return answer(status, QJsonObject{{"message", message}});
}

} // namespace

// Picks a branch by endpoint name and then by method. A branch returns only for methods it knows;
// anything else drops through the remaining tests to the 404 at the end, so a new branch needs no
// error case for methods it lacks.
HttpResponse Service::control(const HttpRequest &request)
{
    // Cuts off the prefix by length without comparing it, so the caller must pass only paths that
    // begin with it.
    const QString what = request.path.mid(QStringLiteral("_sandbox/").size());
    // HEAD takes the same branches as GET. The original method stays in request.method for the
    // final error message.
    const QByteArray method = request.method == "HEAD" ? QByteArray("GET") : request.method;
    QJsonObject body;
    // Only POST bodies are read. A blank one counts as an empty object, while broken JSON and
    // arrays both fail isObject() and get a 400.
    if (method == "POST" && !request.body.trimmed().isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(request.body);
        if (!doc.isObject())
            return refused(400, QStringLiteral("The body must be a JSON object."));
        body = doc.object();
    }

    if (what == QLatin1String("health"))
        return answer(200, {{"now", Clock::nowText()}, {"base", base.toString()}});

    if (what == QLatin1String("sms") && method == "GET") {
        if (request.hasQuery(QStringLiteral("phone"))) {
            // The number is normalized before the lookup because the query compares phone texts
            // exactly.
            const QString phone = Phone::normalize(request.query(QStringLiteral("phone")));
            // The highest id is the newest message, so after a resend a test gets the latest code.
            const QVariantMap last = db.one(
                QStringLiteral("SELECT phone, text, code, at FROM sms_outbox WHERE phone=? ORDER BY id DESC LIMIT 1"),
                {phone});
            if (last.isEmpty())
                return refused(404, QStringLiteral("No SMS was sent to that number."));
            return answer(200, {{"phone", last["phone"].toString()},
                                {"code", last["code"].toString()},
                                {"text", last["text"].toString()},
                                {"at", last["at"].toString()}});
        }
        QJsonArray messages;
        // Newest first and at most 100, so older messages can only be found by asking for their
        // phone.
        for (const QVariantMap &row :
             db.all(QStringLiteral("SELECT phone, text, code, at FROM sms_outbox ORDER BY id DESC LIMIT 100")))
            messages.append(QJsonObject{{"phone", row["phone"].toString()},
                                        {"code", row["code"].toString()},
                                        {"text", row["text"].toString()},
                                        {"at", row["at"].toString()}});
        return answer(200, {{"messages", messages}});
    }

    if (what == QLatin1String("fault")) {
        if (method == "GET")
            return answer(200, {{"faults", faults.list()}});
        if (method == "DELETE") {
            faults.clear();
            return answer(200, {});
        }
        if (method == "POST") {
            QString error;
            // When the body describes no usable fault, add() gives no value and its error text
            // becomes the message of the 400.
            const std::optional<Fault> fault = faults.add(body, &error);
            if (!fault)
                return refused(400, error);
            Log::line(QStringLiteral("fault #%1 set for %2").arg(fault->id).arg(fault->match));
            return answer(200, {{"fault", fault->toJson()}});
        }
    }

    if (what == QLatin1String("clock")) {
        if (method == "POST") {
            const QJsonValue seconds = body.value("advance_seconds");
            // The ceiling is ten years of 365 days, 315360000 seconds, for each call. It also
            // keeps the cast to qint64 in range, and a missing field fails the isDouble() test.
            if (!seconds.isDouble() || seconds.toDouble() < 0 || seconds.toDouble() > 10.0 * 365 * 86400)
                return refused(400, QStringLiteral("\"advance_seconds\" must be a number of seconds from 0 up."));
            // The cast drops fractions, so 1.9 moves the clock by 1 second. Negative values were
            // refused above, so time cannot be turned back from here.
            Clock::advance(qint64(seconds.toDouble()));
            Log::line(QStringLiteral("clock moved forward by %1 s").arg(qint64(seconds.toDouble())));
        }
        // A POST has already moved the clock at this point, so it answers with the new time.
        if (method == "POST" || method == "GET")
            return answer(200, {{"now", Clock::nowText()}});
    }

    // An answer of n bytes, for tests of the wire that need big answers.
    if (what == QLatin1String("bytes") && method == "GET") {
        bool ok = false;
        // A missing n fails the conversion and is refused, not taken as 0; n=0 itself is valid and
        // gives an empty body.
        const qint64 n = request.query(QStringLiteral("n")).toLongLong(&ok);
        if (!ok || n < 0 || n > 16 * 1024 * 1024)
            return refused(400, QStringLiteral("\"n\" must be a number of bytes from 0 to 16777216."));
        // Built by hand instead of through answer(), since the body must be exactly n bytes with
        // no JSON around it.
        HttpResponse response;
        response.contentType = "text/plain";
        response.body = QByteArray(n, 'x');
        return response;
    }

    // Without a server object the endpoint does not exist: the request goes on to the 404.
    if (what == QLatin1String("wire") && server) {
        if (method == "POST") {
            // Both settings are optional. One that is absent keeps its value, so an empty POST
            // just reads the current state.
            for (const char *name : {"idle_ms", "discard_ms"}) {
                const QJsonValue ms = body.value(QLatin1String(name));
                if (ms.isUndefined())
                    continue;
                if (!ms.isDouble() || ms.toDouble() < 50 || ms.toDouble() > 600000)
                    return refused(400, QStringLiteral("\"%1\" must be a number of milliseconds from 50 to 600000.")
                                            .arg(QLatin1String(name)));
                (name == QLatin1String("idle_ms") ? server->idleMs : server->discardMs) = int(ms.toDouble());
            }
        }
        // Resets the collected statistics only; the two timeouts stay as they were set.
        if (method == "DELETE")
            server->stats = WireStats{};
        if (method == "GET" || method == "POST" || method == "DELETE")
            return answer(200, {{"idle_ms", server->idleMs},
                                {"discard_ms", server->discardMs},
                                {"connections", server->connections()},
                                {"paused", server->pausedConnections()},
                                {"requests", server->stats.requests},
                                {"held_peak", server->stats.heldPeak},
                                {"unsent_peak", server->stats.unsentPeak}});
    }

    // What the payers of the next payment prompts do, and the prompts and transfers so far.
    if (what == QLatin1String("payment")) {
        // Stays 200 unless paymentControl() writes another status, and then only the message of
        // its answer is passed on.
        int status = 200;
        const QJsonObject out = paymentControl(db, method, body, &status);
        return status == 200 ? answer(200, out) : refused(status, out.value("message").toString());
    }

    if (what == QLatin1String("requests")) {
        if (method == "DELETE") {
            m_seen.clear();
            return answer(200, {});
        }
        if (method == "GET") {
            const QString match = request.query(QStringLiteral("match"));
            QJsonArray seen;
            for (const Seen &s : m_seen) {
                // Compares whole texts with either the path or the action, so part of a path finds
                // nothing. An empty match lets every entry through.
                if (!match.isEmpty() && s.path != match && s.action != match)
                    continue;
                QJsonObject item{{"method", s.method}, {"path", s.path}, {"status", s.status}, {"at", s.at}};
                // action and handled are left out when they hold nothing, so readers must allow
                // for missing keys.
                if (!s.action.isEmpty())
                    item.insert("action", s.action);
                if (s.handled != 0)
                    item.insert("handled", s.handled);
                seen.append(item);
            }
            // Counts the entries after filtering, not all the requests kept in m_seen.
            return answer(200, {{"count", seen.size()}, {"requests", seen}});
        }
    }
    // Also reached by known endpoints called with a method they do not handle, hence the wording
    // of the message.
    return refused(404, QStringLiteral("Unknown sandbox endpoint or method: %1 /%2")
                            .arg(QString::fromLatin1(request.method), request.path));
}
