// Decisions: one question with fixed answers, put to a room's members or to the public. A member
// who is signed in answers with one post; anyone else confirms the answer with an SMS code.
#include "service.h"

#include "clock.h"
#include "html.h"
#include "log.h"
#include "phone.h"
#include "rooms.h"
#include "sms.h"

#include <QCryptographicHash>

namespace {

// Shows a decision as JSON or as an HTML page and takes answers to it. Each route first loads the
// decision joined with its room, then derives its state, which governs both what may be shown and
// whether an answer is accepted. The JSON view hands out a form token that the answer post must
// send back. Both ways of answering end in one insert, keyed by a voter key made from the member
// or from the confirmed phone.
QVariantMap decisionOf(const Ctx &ctx, const QString &text)
{
    bool ok = false;
    // A blank id is refused with 400. Text that is not a whole number, such as "12abc", leaves ok
    // false, skips the query and ends in the same 404 as an id that does not exist.
    const qint64 id = text.trimmed().toLongLong(&ok);
    if (text.trimmed().isEmpty())
        refuse(400, ctx.t("decision_missing"));
    const QVariantMap d =
        ok ? ctx.db.one(QStringLiteral("SELECT d.*, r.name AS room_name, r.type AS room_type "
                                       "FROM decisions d JOIN rooms r ON r.id=d.room_id WHERE d.id=?"),
                        {id})
           : QVariantMap();
    if (d.isEmpty())
        refuse(404, ctx.t("decision_not_found"));
    return d;
}

// The form token of a decision for this device; it changes with the device's session.
QString formToken(const Ctx &ctx, qint64 decisionId)
{
    // The hash covers the device's csrf value and the decision id, so a token made for decision 7
    // does not fit decision 8. The first 24 hex digits are kept, which is 96 bits. The answer post
    // recomputes the token instead of looking up a stored one.
    const QString csrf = ctx.db.value(QStringLiteral("SELECT csrf FROM devices WHERE token=?"), {ctx.token}).toString();
    return QString::fromLatin1(
        QCryptographicHash::hash((csrf + QStringLiteral(":decision:") + QString::number(decisionId)).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(24));
}

// The signed-in account when it is a member of the decision's room who may vote; else empty.
QVariantMap memberOf(const Ctx &ctx, const QVariantMap &d)
{
    // An empty account map fails the type test, so a visitor without an account takes the same way
    // out as an organizer or a member of another room.
    const QVariantMap account = ctx.account();
    if (account.value("type").toString() != QLatin1String("voter") || account.value("room_id") != d.value("room_id") ||
        account.value("status").toString() != QLatin1String("registered"))
        return {};
    return account;
}

// Nothing shows before the opening, whatever the setting. With "live" the counts show from then
// on; with "after" an open decision returns false and a closed one true.
bool resultsVisible(const QVariantMap &d, const QString &state)
{
    if (state == QLatin1String("upcoming"))
        return false;
    return d.value("show_results").toString() == QLatin1String("live") || state == QLatin1String("closed");
}

QJsonObject decision(Ctx &ctx)
{
    const QVariantMap d = decisionOf(ctx, ctx.text("d"));
    const qint64 id = d.value("id").toLongLong();
    const QString state = Rooms::decisionState(d);
    const bool visible = resultsVisible(d, state);
    const QVariantMap member = memberOf(ctx, d);
    // A member's vote is found by voter key, so it shows on whichever device they use. Anyone else
    // is known here only by the device token that was stored with the answer. With no matching row
    // the QVariant stays invalid, which becomes a null my_vote below.
    const QVariant myVote =
        member.isEmpty()
            ? ctx.db.value(QStringLiteral("SELECT option_id FROM decision_votes WHERE decision_id=? AND device=?"),
                           {id, ctx.token})
            : ctx.db.value(QStringLiteral("SELECT option_id FROM decision_votes WHERE decision_id=? AND voter_key=?"),
                           {id, Rooms::voterKey(member)});

    const Rooms::DecisionTally tally = Rooms::decisionTally(ctx.db, id);
    const qint64 total = tally.total;
    QJsonArray options;
    for (const QVariantMap &r : tally.options) {
        QJsonObject option{{"id", r.value("id").toLongLong()}, {"label", r.value("label").toString()}};
        // While results are hidden the votes and percent keys are left out altogether, not sent as
        // zero, so a client has to cope with their absence.
        if (visible) {
            option.insert("votes", r.value("votes").toLongLong());
            option.insert("percent", Rooms::percent(r.value("votes").toLongLong(), total));
        }
        options.append(option);
    }
    const bool hasLeader = state == QLatin1String("closed") && visible && !tally.leader.isEmpty();
    QJsonObject out{{"id", id},
                    {"state", state},
                    {"question", d.value("question").toString()},
                    {"details", textOrNull(d.value("details"))},
                    {"room", d.value("room_name").toString()},
                    {"audience", d.value("audience").toString() == QLatin1String("public") ? QStringLiteral("public")
                                                                                           : QStringLiteral("members")},
                    {"opens_at", textOrNull(d.value("opens_at"))},
                    {"closes_at", textOrNull(d.value("closes_at"))},
                    {"options", options},
                    {"my_vote", myVote.isValid() ? QJsonValue(myVote.toLongLong()) : QJsonValue()},
                    {"logged_in_member", !member.isEmpty()},
                    {"results_visible", visible},
                    {"total", total},
                    {"leader", hasLeader ? QJsonValue(tally.leader) : QJsonValue()},
                    {"link", ctx.url(QStringLiteral("decision?d=%1").arg(id))},
                    {"token", formToken(ctx, id)}};
    return QJsonObject{{"decision", out}};
}

// Relies on refuse not returning: coming back from this function means the decision is open. The
// extra object goes along with the refusal, which lets the verify step add its restart flag.
void checkOpen(const Ctx &ctx, const QVariantMap &d, const QJsonObject &extra = {})
{
    const QString state = Rooms::decisionState(d);
    if (state == QLatin1String("upcoming"))
        refuse(403, ctx.t("decision_not_open"), extra);
    if (state == QLatin1String("closed"))
        refuse(403, ctx.t("decision_closed"), extra);
}

// A members-only decision answered by SMS needs the number of a member of the room.
void checkPhone(const Ctx &ctx, const QVariantMap &d, const QString &phone, const QJsonObject &extra = {})
{
    if (d.value("audience").toString() != QLatin1String("public") &&
        ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE room_id=? AND type='voter' AND phone=? "
                                    "AND status='registered'"),
                     {d.value("room_id"), phone}) == 0)
        refuse(403, ctx.t("decision_members_only", {{"room", d.value("room_name").toString()}}), extra);
    // This test applies to both audiences. The phone key must be built just as it is when the
    // answer is stored, or an earlier answer would not be found.
    if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM decision_votes WHERE decision_id=? AND voter_key=?"),
                     {d.value("id"), Rooms::phoneKey(phone)}) > 0)
        refuse(409, ctx.t("decision_answered"), extra);
}

// Does no checking of its own: callers must already have checked the option, the state and the
// voter. The table's primary key is the decision with the voter key, so a second insert for the
// same pair fails with DbError. The stored device token is what lets the JSON view find the vote
// of someone who is not a signed-in member.
QJsonObject record(const Ctx &ctx, const QVariantMap &d, const QString &key, qint64 optionId)
{
    ctx.db.run(
        QStringLiteral("INSERT INTO decision_votes(decision_id, voter_key, option_id, device, at) VALUES(?,?,?,?,?)"),
        {d.value("id"), key, optionId, ctx.token, Clock::nowText()});
    Log::line(QStringLiteral("decision %1 answered").arg(d.value("id").toLongLong()));
    return QJsonObject{{"done", true}, {"message", ctx.t("answer_recorded")}};
}

QJsonObject answer(Ctx &ctx)
{
    const QString fromQuery = ctx.request.query(QStringLiteral("d"));
    const QString fromForm = ctx.text("d");
    // The id may come in the address, in the form or in both. Two different ids are refused, since
    // otherwise the answer could be counted for a decision other than the one the form showed; "7"
    // and " 7 " count as equal.
    if (!fromQuery.isEmpty() && !fromForm.isEmpty() && fromQuery.trimmed() != fromForm.trimmed())
        refuse(400, ctx.t("decision_mismatch"));
    const QVariantMap d = decisionOf(ctx, fromQuery.isEmpty() ? fromForm : fromQuery);
    const qint64 id = d.value("id").toLongLong();
    const QString sent = ctx.text("token");
    if (sent.isEmpty() || sent != formToken(ctx, id))
        refuse(403, ctx.t("decision_token"));
    const std::optional<qint64> optionId = ctx.integer(QStringLiteral("option"));
    if (!optionId)
        refuse(400, ctx.t("choose_one"));
    // The option must belong to this decision; an id that exists under another decision is refused
    // like an unknown one.
    if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM decision_options WHERE id=? AND decision_id=?"),
                     {*optionId, id}) == 0)
        refuse(400, ctx.t("option_invalid"));
    checkOpen(ctx, d);

    const QString action = ctx.text("action");
    if (action == QLatin1String("member")) {
        const QVariantMap member = memberOf(ctx, d);
        // Both cases are a 403, but the text differs: account id 0 is told to log in, while a
        // signed-in account is told it is not a member who may answer.
        if (member.isEmpty())
            refuse(403, ctx.accountId == 0 ? ctx.t("login_first") : ctx.t("decision_not_member"));
        const QString key = Rooms::voterKey(member);
        if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM decision_votes WHERE decision_id=? AND voter_key=?"),
                         {id, key}) > 0)
            refuse(409, ctx.t("decision_answered"));
        return record(ctx, d, key, *optionId);
    }
    // The purpose carries the decision id, for example "decision:7", and is the same for sending
    // and verifying, so the two steps must name the same decision.
    const QString purpose = QStringLiteral("decision:%1").arg(id);
    if (action == QLatin1String("send")) {
        const QString phone = Phone::normalize(ctx.text("phone"));
        if (phone.isEmpty())
            refuse(400, ctx.t("phone_invalid"));
        checkPhone(ctx, d, phone);
        // Nothing is recorded yet, and the chosen option is not passed along with the code. The
        // verify post has to send the option again, and the one sent then is the one that counts.
        Sms::issue(ctx, purpose, phone, QJsonObject{{"decision", id}});
        return QJsonObject{{"done", false}, {"message", ctx.t("code_sent", {{"phone", Phone::display(phone)}})}};
    }
    if (action == QLatin1String("verify")) {
        const Sms::Confirmed confirmed = Sms::verify(ctx, purpose, ctx.text("code"));
        const QJsonObject restart{{"restart", true}};
        checkOpen(ctx, d, restart);
        // Checked again for the phone that was confirmed: between the two posts that number may
        // have answered from another device or stopped being a registered member.
        checkPhone(ctx, d, confirmed.phone, restart);
        return record(ctx, d, Rooms::phoneKey(confirmed.phone), *optionId);
    }
    refuse(400, ctx.t("decision_action"));
}

// The decision's public page, where its shared link leads.
HttpResponse decisionPage(Ctx &ctx)
{
    const QVariantMap d = decisionOf(ctx, ctx.text("d"));
    const QString state = Rooms::decisionState(d);
    // The three texts go in through one arg call, which substitutes in a single pass, so a "%2"
    // typed into a question stays as it is.
    QString body = QStringLiteral("<h1>%1</h1><p>%2 &middot; %3</p>")
                       .arg(esc(d.value("question").toString()), esc(d.value("room_name").toString()),
                            esc(ctx.t(state == QLatin1String("open")       ? "state_open"
                                      : state == QLatin1String("upcoming") ? "state_upcoming"
                                                                           : "state_closed")));
    if (!d.value("details").toString().isEmpty())
        body += QStringLiteral("<p>%1</p>").arg(esc(d.value("details").toString()));
    const bool visible = resultsVisible(d, state);
    body += QStringLiteral("<ul>");
    // The subquery counts per option, so an option nobody chose is still listed, with 0 votes.
    // Ties in sort fall back to the id, which keeps the order stable.
    for (const QVariantMap &o : ctx.db.all(
             QStringLiteral("SELECT o.label, (SELECT COUNT(*) FROM decision_votes v WHERE v.option_id=o.id) AS votes "
                            "FROM decision_options o WHERE o.decision_id=? ORDER BY o.sort, o.id"),
             {d.value("id")}))
        body += visible ? QStringLiteral("<li>%1: %2</li>")
                              .arg(esc(o.value("label").toString()))
                              .arg(o.value("votes").toLongLong())
                        : QStringLiteral("<li>%1</li>").arg(esc(o.value("label").toString()));
    body += QStringLiteral("</ul><p class=\"note\">%1</p>").arg(esc(ctx.t("answer_in_app")));
    return HttpResponse::html(200, htmlPage(ctx.lang, d.value("question").toString(), body));
}

} // namespace

void addDecisionRoutes(Service &service)
{
    // The same name serves three routes: the JSON view, the answer form and the HTML page. The
    // page only displays; answers go through the form.
    service.addAction(QStringLiteral("decision"), Service::Method::Get, decision);
    service.addForm(QStringLiteral("decision"), Service::FormKind::Json, false, answer);
    service.addPage(QStringLiteral("decision"), decisionPage);
}
