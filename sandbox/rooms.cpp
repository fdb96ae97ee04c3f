/*
 * Works out what the screens show from rows as they are stored: phases and decision states come
 * from comparing stored dates with Clock::now(), and vote counts from SQL on each call. Nothing is
 * cached, so a result can change from one call to the next when the clock passes a boundary or a
 * vote comes in. phase() is the base: resultsVisible() and header() both ask it, and header() also
 * uses media() and link().
 */
#include "rooms.h"

#include "clock.h"

namespace Rooms {

// The tests run from the latest phase back to the earliest and the first match wins, so their
// order matters. A date that does not parse is invalid and its test is skipped.
QString phase(const QVariantMap &room)
{
    const QDateTime now = Clock::now();
    auto at = [&](const char *name) { return Clock::parse(room.value(QLatin1String(name)).toString()); };
    const QDateTime votingStart = at("voting_start");
    const QDateTime votingEnd = at("voting_end");
    const QDateTime nominationStart = at("nomination_start");
    const QDateTime nominationEnd = at("nomination_end");
    // The end moment itself already counts as ended. This test needs no start date.
    if (votingEnd.isValid() && now >= votingEnd)
        return QStringLiteral("ended");
    if (votingStart.isValid() && now >= votingStart)
        return QStringLiteral("voting");
    // Without an end date nominations stay open until voting starts. With one, the time between
    // the end of nominations and the start of voting falls through to "upcoming".
    if (nominationStart.isValid() && now >= nominationStart && (!nominationEnd.isValid() || now < nominationEnd))
        return QStringLiteral("nomination");
    return QStringLiteral("upcoming");
}

bool resultsVisible(const QVariantMap &room)
{
    return room.value("live_results").toInt() != 0 || phase(room) == QLatin1String("ended");
}

QString decisionState(const QVariantMap &decision)
{
    // An early close wins over the dates, so it is tested before the clock is read.
    if (!decision.value("closed_at").toString().isEmpty())
        return QStringLiteral("closed");
    const QDateTime now = Clock::now();
    const QDateTime opens = Clock::parse(decision.value("opens_at").toString());
    const QDateTime closes = Clock::parse(decision.value("closes_at").toString());
    // A missing opening date means already open, and a missing closing date means open until
    // closed by hand.
    if (opens.isValid() && now < opens)
        return QStringLiteral("upcoming");
    if (closes.isValid() && now >= closes)
        return QStringLiteral("closed");
    return QStringLiteral("open");
}

DecisionTally decisionTally(const Db &db, qint64 decisionId)
{
    DecisionTally out;
    // The count is a subquery, so an option nobody chose still comes back, with 0 votes.
    out.options = db.all(
        QStringLiteral("SELECT o.id, o.label, (SELECT COUNT(*) FROM decision_votes v WHERE v.option_id=o.id) AS votes "
                       "FROM decision_options o WHERE o.decision_id=? ORDER BY o.sort, o.id"),
        {decisionId});
    qint64 best = 0;
    int leaders = 0;
    // One pass finds the total, the best count and how many options share it. For 5, 5, 7: the
    // first sets best to 5, the second makes two leaders, then 7 sets best to 7 and resets leaders
    // to 1. The total is 17.
    for (const QVariantMap &r : std::as_const(out.options)) {
        const qint64 v = r.value("votes").toLongLong();
        out.total += v;
        if (v > best)
            best = v, leaders = 1, out.leader = r.value("label").toString();
        else if (v == best && v > 0)
            ++leaders;
    }
    // Zero leaders means no votes at all, and two or more mean a tie.
    if (leaders != 1)
        out.leader.clear();
    return out;
}

QString voterKey(const QVariantMap &account)
{
    const QString phone = account.value("phone").toString();
    // The prefixes keep the two kinds of key apart: account 7 without a phone becomes "m:7", which
    // cannot equal a "p:" key. The phone text goes in unchanged, so equal numbers must be written
    // alike to match.
    return phone.isEmpty() ? QStringLiteral("m:") + account.value("id").toString() : phoneKey(phone);
}

QString phoneKey(const QString &phone)
{
    return QStringLiteral("p:") + phone;
}

double percent(qint64 part, qint64 whole)
{
    // Scaling to thousandths before rounding keeps one decimal: 1 of 3 gives 333.3, then 333, then
    // 33.3. Each share is rounded alone, so three such shares add up to 99.9.
    return whole <= 0 ? 0.0 : qRound64(part * 1000.0 / whole) / 10.0;
}

QList<Tally> tally(const Db &db, const QVariantMap &room)
{
    // Public rooms count from public_votes, other types from ballots. The chosen text is a fixed
    // subquery put into the statement below, while ids are still bound as parameters.
    const QString countSql = room.value("type").toString() == QLatin1String("public")
                                 ? QStringLiteral("SELECT COUNT(*) FROM public_votes WHERE candidate_id=c.id")
                                 : QStringLiteral("SELECT COUNT(*) FROM ballots WHERE candidate_id=c.id");
    QList<Tally> out;
    for (const QVariantMap &p : db.all(
             QStringLiteral("SELECT id, name FROM positions WHERE room_id=? ORDER BY sort, id"), {room.value("id")})) {
        Tally t{p.value("id").toLongLong(), p.value("name").toString(), 0, {}};
        // Equal vote counts are ordered by name.
        t.candidates = db.all(QStringLiteral("SELECT c.id, c.name, c.photo, (%1) AS votes FROM candidates c WHERE "
                                             "c.position_id=? AND c.status='approved' ORDER BY votes DESC, c.name")
                                  .arg(countSql),
                              {t.id});
        for (const QVariantMap &c : t.candidates)
            t.total += c.value("votes").toLongLong();
        out.append(t);
    }
    return out;
}

QVariantMap byId(const Db &db, qint64 id)
{
    return db.one(QStringLiteral("SELECT * FROM rooms WHERE id=?"), {id});
}

QString link(const Ctx &ctx, const QVariantMap &room)
{
    return ctx.url(QStringLiteral("vote/") + room.value("code").toString());
}

QString nomineeLink(const Ctx &ctx, const QVariantMap &room, const QString &nomineeCode)
{
    return link(ctx, room) + QStringLiteral("?n=") + nomineeCode;
}

QString media(const Ctx &ctx, const QVariant &file)
{
    const QString name = file.toString();
    return name.isEmpty() ? QString() : ctx.url(QStringLiteral("media/") + name);
}

QJsonObject header(const Ctx &ctx, const QVariantMap &room)
{
    QJsonObject out{
        {"id", room.value("id").toLongLong()},
        {"type", room.value("type").toString()},
        {"name", room.value("name").toString()},
        {"organization", room.value("organization").toString()},
        {"code", room.value("code").toString()},
        {"phase", phase(room)},
        {"nomination_start", textOrNull(room.value("nomination_start"))},
        {"nomination_end", textOrNull(room.value("nomination_end"))},
        {"voting_start", textOrNull(room.value("voting_start"))},
        {"voting_end", textOrNull(room.value("voting_end"))},
        {"live_results", room.value("live_results").toInt() != 0},
    };
    const QString logo = media(ctx, room.value("logo"));
    // A default QJsonValue is null, so the key is present even without a logo.
    out.insert("logo", logo.isEmpty() ? QJsonValue() : QJsonValue(logo));
    if (room.value("type").toString() == QLatin1String("public")) {
        out.insert("award", room.value("id").toLongLong());
        out.insert("link", link(ctx, room));
    }
    return out;
}

} // namespace Rooms
