// The organizer's side of decisions: "decisions" lists the room's decisions with their results (always
// shown to the organizer), and "admin/decisions" or "padmin/decisions" (by the room's kind) creates,
// closes early or deletes one.
#include "service.h"

#include "clock.h"
#include "log.h"
#include "organizer.h"
#include "rooms.h"

namespace {

// Lists the room's decisions with their counts and carries out the organizer's create, close and
// delete posts. Every request first resolves the organizer's room, and a decision is then looked
// up within that room. Creating checks all input before it writes anything. Writes that touch
// several tables run in one transaction, so a failure leaves no partial decision behind.
constexpr int fewestAnswers = 2;
constexpr int mostAnswers = 8;

// Sends the counts whatever show_results says, unlike the voters' view. Each call makes its own
// tally, so listing ten decisions means ten tallies.
QJsonObject decisionJson(const Ctx &ctx, const QVariantMap &d)
{
    const qint64 id = d.value("id").toLongLong();
    const QString state = Rooms::decisionState(d);
    const Rooms::DecisionTally tally = Rooms::decisionTally(ctx.db, id);
    QJsonArray options;
    for (const QVariantMap &o : tally.options)
        options.append(QJsonObject{{"id", o.value("id").toLongLong()},
                                   {"label", o.value("label").toString()},
                                   {"votes", o.value("votes").toLongLong()},
                                   {"percent", Rooms::percent(o.value("votes").toLongLong(), tally.total)}});
    // A leader is named only once the decision is closed, because further answers could still
    // change it before that.
    const bool hasLeader = state == QLatin1String("closed") && !tally.leader.isEmpty();
    return QJsonObject{{"id", id},
                       {"question", d.value("question").toString()},
                       {"state", state},
                       {"total", tally.total},
                       {"audience", d.value("audience").toString() == QLatin1String("public")
                                        ? QStringLiteral("public")
                                        : QStringLiteral("members")},
                       {"options", options},
                       {"leader", hasLeader ? QJsonValue(tally.leader) : QJsonValue()},
                       {"closes_at", textOrNull(d.value("closes_at"))},
                       {"link", ctx.url(QStringLiteral("decision?d=%1").arg(id))}};
}

QJsonObject decisions(Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoom(ctx);
    if (room.isEmpty())
        refuse(404, ctx.t("no_room"));
    QJsonArray list;
    // Descending ids put the newest decision first.
    for (const QVariantMap &d :
         ctx.db.all(QStringLiteral("SELECT * FROM decisions WHERE room_id=? ORDER BY id DESC"), {room.value("id")}))
        list.append(decisionJson(ctx, d));
    return QJsonObject{{"csrf", ctx.csrf()}, {"decisions", list}};
}

QVariantMap decisionOf(const Ctx &ctx, const QVariantMap &room)
{
    const std::optional<qint64> id = ctx.integer(QStringLiteral("id"));
    // Matching on room_id as well keeps an organizer from closing or deleting another room's
    // decision by its id. Such an id gets the same 404 as a missing or malformed one.
    const QVariantMap d =
        id ? ctx.db.one(QStringLiteral("SELECT * FROM decisions WHERE id=? AND room_id=?"), {*id, room.value("id")})
           : QVariantMap();
    if (d.isEmpty())
        refuse(404, ctx.t("decision_not_found"));
    return d;
}

QJsonObject create(const Ctx &ctx, const QVariantMap &room)
{
    const QString question = ctx.text("question").trimmed();
    if (question.isEmpty())
        refuse(400, ctx.t("question_missing"));
    if (question.size() > 255)
        refuse(400, ctx.t("question_too_long"));
    QStringList answers;
    // One answer per line. Trimming also removes the carriage return that browsers send before
    // each line break, and blank lines are dropped: "Yes", an empty line and " No " give two
    // answers.
    for (const QString &line : ctx.text("options").split(QLatin1Char('\n'))) {
        const QString answer = line.trimmed();
        if (answer.isEmpty())
            continue;
        if (answer.size() > 120)
            refuse(400, ctx.t("name_too_long"));
        // The comparison ignores case, so "Yes" followed by "yes" is refused as a repeat.
        if (answers.contains(answer, Qt::CaseInsensitive))
            refuse(400, ctx.t("answers_repeated", {{"answer", answer}}));
        answers.append(answer);
    }
    // Counted after blank lines are gone, with both limits allowed: 2 and 8 answers pass, 1 and 9
    // are refused.
    if (answers.size() < fewestAnswers || answers.size() > mostAnswers)
        refuse(400, ctx.t("answers_count"));
    const QString opensText = ctx.text("opens_at").trimmed();
    const QDateTime opens = Clock::parse(opensText);
    // The opening time is optional: blank text is accepted and stored as NULL, and only text that
    // cannot be parsed is refused. The closing time below is required.
    if (!opensText.isEmpty() && !opens.isValid())
        refuse(400, ctx.t("date_invalid"));
    const QDateTime closes = Clock::parse(ctx.text("closes_at").trimmed());
    if (!closes.isValid())
        refuse(400, ctx.t("date_invalid"));
    // Closing must be strictly later than both now and the opening, so opening and closing at
    // 10:00 on the same day is refused. An opening time in the past is accepted.
    if (closes <= Clock::now() || (opens.isValid() && closes <= opens))
        refuse(400, ctx.t("closes_in_past"));
    const QString audience = ctx.text("audience");
    if (audience != QLatin1String("public") && audience != QLatin1String("members"))
        refuse(400, ctx.t("audience_invalid"));
    const QString results = ctx.text("results");
    if (results != QLatin1String("live") && results != QLatin1String("after"))
        refuse(400, ctx.t("results_invalid"));

    // All refusals lie above this point. The decision and its options are written together, so if
    // an option insert throws, the transaction's destructor rolls back the decision too.
    Transaction tx(ctx.db);
    const QString details = ctx.text("details").trimmed();
    const qint64 id =
        ctx.db.insert(QStringLiteral("INSERT INTO decisions(room_id, question, details, audience, opens_at, closes_at, "
                                     "show_results) VALUES(?,?,?,?,?,?,?)"),
                      {room.value("id"), question, details.isEmpty() ? QVariant() : QVariant(details), audience,
                       opens.isValid() ? QVariant(Clock::text(opens)) : QVariant(), Clock::text(closes), results});
    // The index is stored as sort, starting at 0, so the answers keep the order in which they were
    // typed.
    for (qsizetype i = 0; i < answers.size(); ++i)
        ctx.db.run(QStringLiteral("INSERT INTO decision_options(decision_id, label, sort) VALUES(?,?,?)"),
                   {id, answers.at(i), i});
    tx.commit();
    Log::line(QStringLiteral("decision %1 created in room %2").arg(id).arg(room.value("id").toLongLong()));
    return QJsonObject{{"message", ctx.t("decision_created")}};
}

// The route supplies the room kind and the post supplies the action. Each branch returns or
// refuses, and an action that matches none of them falls through to the 400 at the end.
QJsonObject form(Ctx &ctx, bool isPublic)
{
    const QVariantMap room = Organizer::requireRoomOfKind(ctx, isPublic);
    const QString action = ctx.text("action");
    if (action == QLatin1String("create"))
        return create(ctx, room);
    if (action == QLatin1String("close")) {
        const QVariantMap d = decisionOf(ctx, room);
        // Only a closed decision is refused, so one that has not opened yet can be closed too. The
        // update sets closed_at and leaves the planned closes_at as it was.
        if (Rooms::decisionState(d) == QLatin1String("closed"))
            refuse(409, ctx.t("decision_closed"));
        ctx.db.run(QStringLiteral("UPDATE decisions SET closed_at=? WHERE id=?"), {Clock::nowText(), d.value("id")});
        return QJsonObject{{"message", ctx.t("decision_closed_now")}};
    }
    if (action == QLatin1String("delete")) {
        const QVariantMap d = decisionOf(ctx, room);
        // The schema declares no foreign keys, so nothing is removed by cascade: votes and options
        // have to be deleted explicitly, or their rows would outlive the decision.
        Transaction tx(ctx.db);
        ctx.db.run(QStringLiteral("DELETE FROM decision_votes WHERE decision_id=?"), {d.value("id")});
        ctx.db.run(QStringLiteral("DELETE FROM decision_options WHERE decision_id=?"), {d.value("id")});
        ctx.db.run(QStringLiteral("DELETE FROM decisions WHERE id=?"), {d.value("id")});
        tx.commit();
        return QJsonObject{{"message", ctx.t("decision_deleted")}};
    }
    refuse(400, ctx.t("operation_unknown"));
}

} // namespace

void addDecisionAdminRoutes(Service &service)
{
    service.addAction(QStringLiteral("decisions"), Service::Method::Get, decisions);
    // Both routes share one handler. The flag is fixed here for each route, so the kind of room is
    // never read from the posted form.
    service.addForm(QStringLiteral("admin/decisions"), Service::FormKind::Page, true,
                    [](Ctx &ctx) { return form(ctx, false); });
    service.addForm(QStringLiteral("padmin/decisions"), Service::FormKind::Page, true,
                    [](Ctx &ctx) { return form(ctx, true); });
}
