// The members of a members' election as its organizer runs them: the searched list ("members"), one
// member's changes (page posts with `form_action` to "admin/members") and the pasted list, checked and
// added (form posts with `action` on the same path).
//
// The rules: one member per phone number in a room; an organizer's number is not a member's; a room
// holds at most its plan's number of members (`rooms.member_limit`, none when null). A member allowed
// to vote who has no password yet gets one by SMS, with the invitation.
#include "service.h"

#include "log.h"
#include "organizer.h"
#include "phone.h"
#include "secrets.h"
#include "sms.h"

#include <QRegularExpression>
#include <QSet>

namespace {

QString csrfOf(const Ctx &ctx)
{
    return ctx.db.value(QStringLiteral("SELECT csrf FROM devices WHERE token=?"), {ctx.token}).toString();
}

// Both handlers start here, so no query runs for a room that is missing (404) or public (403). The
// helpers below take the returned room as already checked.
QVariantMap roomOf(const Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoom(ctx);
    if (room.isEmpty())
        refuse(404, ctx.t("no_room"));
    if (Organizer::isPublic(room))
        refuse(403, ctx.t("not_your_tool"));
    return room;
}

// A LIKE pattern that matches `text` anywhere, with the pattern's own signs taken literally.
QString containing(QString text)
{
    // The backslash must be doubled first. Done last, it would also double those just put before %
    // and _, and the signs would work as wildcards again. "5%" becomes "%5\%%", which needs the
    // ESCAPE '\' clause in the query.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    text.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + text + QLatin1Char('%');
}

// The digits of a searched number in the form numbers are kept in ("+255 712" finds "0712...").
QString searchedDigits(const QString &q)
{
    // An empty result tells members() to search by name. "+255 712" gives the digits 255712 and
    // then 0712, while "Asha 2" stops at the first letter and returns empty.
    QString digits;
    for (const QChar c : q) {
        // Digits of other scripts are turned into ASCII ones by their value, so they match the
        // stored numbers.
        if (c.isDigit())
            digits += QLatin1Char(char('0' + c.digitValue()));
        else if (c != QLatin1Char(' ') && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return {};
    }
    // The country code becomes a leading 0 only when more digits follow; "255" alone is searched
    // as typed, since it may be the middle of a number.
    if (digits.startsWith(QLatin1String("255")) && digits.size() > 3)
        digits = QLatin1Char('0') + digits.mid(3);
    return digits;
}

QJsonObject members(Ctx &ctx)
{
    const QVariantMap room = roomOf(ctx);
    const QString q = ctx.text("q").simplified();
    // The condition and its values grow side by side and serve both queries below. A new condition
    // must add its value in the same order as its question mark.
    QString where = QStringLiteral("a.type='voter' AND a.room_id=?");
    QVariantList binds{room.value("id")};
    if (!q.isEmpty()) {
        const QString digits = searchedDigits(q);
        if (!digits.isEmpty()) {
            where += QStringLiteral(" AND a.phone LIKE ? ESCAPE '\\'");
            binds.append(containing(digits));
        } else {
            where += QStringLiteral(" AND lower(a.name) LIKE lower(?) ESCAPE '\\'");
            binds.append(containing(q));
        }
    }
    // The counts follow the search, so they describe the rows listed and not the whole room. With
    // no rows SUM gives null, which toLongLong() turns into 0.
    const QVariantMap counts = ctx.db.one(
        QStringLiteral("SELECT COUNT(*) AS n, SUM(a.status='registered') AS registered, SUM(a.status='pending') AS "
                       "pending FROM accounts a WHERE ") +
            where,
        binds);
    QJsonArray list;
    // `voted` is about ballots, not about motions at a meeting. EXISTS gives one row per member
    // however many ballots there are, where a join could repeat the member.
    const QList<QVariantMap> rows =
        ctx.db.all(QStringLiteral("SELECT a.id, a.name, a.phone, a.email, a.status, "
                                  "EXISTS(SELECT 1 FROM ballots b WHERE b.member_id=a.id) AS voted "
                                  "FROM accounts a WHERE ") +
                       where + QStringLiteral(" ORDER BY a.name COLLATE NOCASE, a.id"),
                   binds);
    for (const QVariantMap &m : rows)
        list.append(QJsonObject{{"id", m.value("id").toLongLong()},
                                {"name", m.value("name").toString()},
                                {"phone", textOrNull(m.value("phone"))},
                                {"email", textOrNull(m.value("email"))},
                                {"status", m.value("status").toString()},
                                {"voted", m.value("voted").toInt() != 0}});
    return QJsonObject{{"csrf", csrfOf(ctx)},
                       {"counts", QJsonObject{{"all", counts.value("n").toLongLong()},
                                              {"registered", counts.value("registered").toLongLong()},
                                              {"pending", counts.value("pending").toLongLong()}}},
                       {"members", list}};
}

// Who already holds a number in the room: "member", "admin" or "".
QString holderOf(const Ctx &ctx, const QVariantMap &room, const QString &phone, qint64 except = 0)
{
    // The phone must already be in its stored form, as the comparison is exact. If both an
    // organizer and a member have the number, the sort puts the organizer first, so that refusal
    // wins. `except` leaves out the member being edited; its default 0 is for a new one.
    const QVariantMap found =
        ctx.db.one(QStringLiteral("SELECT type FROM accounts WHERE phone=? AND room_id=? AND id<>? AND type IN "
                                  "('voter','admin') ORDER BY type='admin' DESC LIMIT 1"),
                   {phone, room.value("id"), except});
    if (found.isEmpty())
        return {};
    return found.value("type").toString() == QLatin1String("admin") ? QStringLiteral("admin")
                                                                    : QStringLiteral("member");
}

// Pending members count too, so they use up places in the plan before they are allowed to vote.
qint64 memberCount(const Ctx &ctx, const QVariantMap &room)
{
    return ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE type='voter' AND room_id=?"),
                        {room.value("id")});
}

// How many more members the plan takes (-1: no limit).
qint64 roomLeft(const Ctx &ctx, const QVariantMap &room)
{
    const QVariant limit = room.value("member_limit");
    if (limit.isNull())
        return -1;
    // The floor at 0 matters because -1 means no limit: with 51 members on a plan for 50, the
    // plain difference would be -1 and open the room to any number.
    return qMax<qint64>(0, limit.toLongLong() - memberCount(ctx, room));
}

// A member who may vote and has no password yet gets one with the invitation.
void invite(const Ctx &ctx, const QVariantMap &room, qint64 memberId)
{
    // Reads the row again, so it must run after the caller's write to see the new status and
    // phone. Callers need not check anything first: a pending member, one without a phone or one
    // who has a password is passed over. A member later allowed through updateStatus() gets the
    // first password then, and saving the form again sends nothing.
    const QVariantMap m = ctx.db.one(QStringLiteral("SELECT * FROM accounts WHERE id=?"), {memberId});
    if (m.value("status").toString() != QLatin1String("registered") || m.value("phone").toString().isEmpty() ||
        !m.value("password").isNull())
        return;
    // Only the hash is stored, so the plain password exists just for this message and cannot be
    // read back later.
    const QString password = Secrets::sixDigits();
    ctx.db.run(QStringLiteral("UPDATE accounts SET password=? WHERE id=?"),
               {Secrets::hashPassword(password), memberId});
    Sms::send(ctx.db, m.value("phone").toString(),
              ctx.t("member_invite", {{"room", room.value("name").toString()}, {"password", password}}), password);
}

// Inner runs of spaces are collapsed before the length check, so 120 applies to the name as it
// will be stored.
QString nameField(const Ctx &ctx)
{
    const QString name = ctx.text("name").simplified();
    if (name.isEmpty())
        refuse(400, ctx.t("name_missing"));
    if (name.size() > 120)
        refuse(400, ctx.t("name_too_long"));
    return name;
}

// The number of a member being added or changed, checked against the room's other accounts.
QString phoneField(const Ctx &ctx, const QVariantMap &room, qint64 except = 0)
{
    const QString typed = ctx.text("phone").trimmed();
    if (typed.isEmpty())
        refuse(400, ctx.t("phone_missing"));
    // Normalized before the search for a holder; otherwise the same number typed in another form
    // would pass as new.
    const QString phone = Phone::normalize(typed);
    if (phone.isEmpty())
        refuse(400, ctx.t("phone_invalid"));
    const QString holder = holderOf(ctx, room, phone, except);
    // An organizer's number gets its own message, so it is tested before the general case of a
    // number already taken.
    if (holder == QLatin1String("admin"))
        refuse(409, ctx.t("member_is_admin", {{"phone", Phone::display(phone)}}));
    if (!holder.isEmpty())
        refuse(409, ctx.t("member_exists", {{"phone", Phone::display(phone)}}));
    return phone;
}

// Room and type are part of the query, so the id of another room's member or of an organizer
// answers 404 like an unknown one. Changes and deletions rely on this check.
QVariantMap memberOf(const Ctx &ctx, const QVariantMap &room)
{
    const std::optional<qint64> id = ctx.integer(QStringLiteral("member_id"));
    const QVariantMap m = id ? ctx.db.one(QStringLiteral("SELECT * FROM accounts WHERE id=? AND room_id=? AND "
                                                         "type='voter'"),
                                          {*id, room.value("id")})
                             : QVariantMap();
    if (m.isEmpty())
        refuse(404, ctx.t("member_not_found"));
    return m;
}

// All refusals come before the insert, so a refused form leaves nothing behind. A room without a
// limit gives -1 in roomLeft() and passes the test for 0.
QJsonObject addMember(const Ctx &ctx, const QVariantMap &room)
{
    const QString name = nameField(ctx);
    const QString phone = phoneField(ctx, room);
    if (roomLeft(ctx, room) == 0)
        refuse(409, ctx.t("member_limit", {{"n", room.value("member_limit").toString()}}));
    const QString email = ctx.text("email").trimmed();
    const bool allow = ctx.text("allow_now") == QLatin1String("1");
    // An empty email is stored as null, not as an empty string, just as updateStatus() does.
    const qint64 id = ctx.db.insert(
        QStringLiteral("INSERT INTO accounts(type, name, phone, email, room_id, status) VALUES('voter',?,?,?,?,?)"),
        {name, phone, email.isEmpty() ? QVariant() : QVariant(email), room.value("id"),
         allow ? QStringLiteral("registered") : QStringLiteral("pending")});
    // Called for a pending member too; invite() then sends nothing.
    invite(ctx, room, id);
    return QJsonObject{{"message", ctx.t("member_added", {{"name", name}})}};
}

// Writes status, name, phone and email together, so the form must send them all: an empty email or
// phone field clears the stored value, and an empty name is refused.
QJsonObject updateStatus(const Ctx &ctx, const QVariantMap &room)
{
    const QVariantMap m = memberOf(ctx, room);
    const QString status = ctx.text("status");
    if (status != QLatin1String("registered") && status != QLatin1String("pending"))
        refuse(400, ctx.t("status_unknown"));
    const qint64 id = m.value("id").toLongLong();
    const QString name = nameField(ctx);
    // A member kept without a number (one added on the web) may stay so; a number given must be sound.
    const QString phone = ctx.text("phone").trimmed().isEmpty() ? QString() : phoneField(ctx, room, id);
    const QString email = ctx.text("email").trimmed();
    ctx.db.run(QStringLiteral("UPDATE accounts SET status=?, name=?, phone=?, email=? WHERE id=?"),
               {status, name, phone.isEmpty() ? QVariant() : QVariant(phone),
                email.isEmpty() ? QVariant() : QVariant(email), id});
    // Runs after the update, so a member just allowed, or one whose phone was just filled in, is
    // invited at once.
    invite(ctx, room, id);
    return QJsonObject{{"message", ctx.t(status == QLatin1String("registered") ? "member_allowed" : "member_pending",
                                         {{"name", name}})}};
}

// Refuses once the member has cast a ballot. Votes on motions do not prevent removal and are
// deleted with the member.
QJsonObject deleteMember(const Ctx &ctx, const QVariantMap &room)
{
    const QVariantMap m = memberOf(ctx, room);
    const qint64 id = m.value("id").toLongLong();
    // A ballot cast is part of the result: its voter stays on the roll.
    if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM ballots WHERE member_id=?"), {id}) > 0)
        refuse(409, ctx.t("member_has_voted", {{"name", m.value("name").toString()}}));
    // The rows that name the member go first and the account last, in one transaction, so a
    // failure midway does not leave a member stripped of part of their records.
    Transaction tx(ctx.db);
    ctx.db.run(QStringLiteral("DELETE FROM attendance WHERE member_id=?"), {id});
    ctx.db.run(QStringLiteral("DELETE FROM proxies WHERE giver_id=? OR holder_id=?"), {id, id});
    // Lowers the running count of a motion not yet closed; a closed one keeps the totals recorded
    // on it. Votes this member cast for others stay, since they are stored under the giver's id.
    ctx.db.run(QStringLiteral("DELETE FROM motion_votes WHERE member_id=?"), {id});
    ctx.db.run(QStringLiteral("DELETE FROM accounts WHERE id=?"), {id});
    tx.commit();
    return QJsonObject{{"message", ctx.t("member_removed", {{"name", m.value("name").toString()}})}};
}

// ---- The pasted list ----

struct PastedRow
{
    QString status; // "ready", "exists", "repeated", "problem", "admin" or "limit"
    QString name;
    QString phone; // as kept when it could be read, else as written
    QString problem;
};

// Spaces and tabs count as part of a number, so "0712 345 678" is taken whole; splitLine() trims
// them from the ends afterwards.
bool phoneSign(QChar c)
{
    return c.isDigit() || c == QLatin1Char(' ') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('.') || c == QLatin1Char('\t');
}

// One line, "name number" or "number name", with commas, semicolons, tabs or colons between them (a
// spreadsheet's columns, a chat's "Name: number"); a leading "1." or "2)" of a numbered list is dropped.
std::pair<QString, QString> splitLine(QString line)
{
    static const QString separators = QStringLiteral(",;:\t|");
    line = line.trimmed();
    // "12. Asha 0712 345 678" loses "12. ". The lookahead wants something other than a digit next,
    // so "071. 234 5678 Asha" keeps its first digits.
    static const QRegularExpression numbered(QStringLiteral("^\\d{1,3}[.)]\\s+(?=\\D)"));
    line.remove(numbered);
    // Walks back from the end while the signs could belong to a number. "Asha Juma, 0712 345 678"
    // stops at the comma, leaving "0712 345 678" as the phone and "Asha Juma," as the name, whose
    // comma is cut below.
    qsizetype end = line.size();
    while (end > 0 && phoneSign(line.at(end - 1)))
        --end;
    QString phone = line.mid(end).trimmed();
    QString name = line.left(end);
    // Tests for a digit and not for an empty string, since a line ending in a full stop, as
    // "0712345678 Asha J.", leaves "." here. The walk from the front then takes the number. A line
    // without a number ends with an empty phone and the text as its name.
    if (!phone.contains(QRegularExpression(QStringLiteral("\\d")))) {
        // The number first: the name follows it.
        qsizetype start = 0;
        while (start < line.size() && phoneSign(line.at(start)))
            ++start;
        phone = line.left(start).trimmed();
        name = line.mid(start);
    }
    // Separators are cut from both ends only, so a comma inside a name stays.
    while (!name.isEmpty() && (name.back().isSpace() || separators.contains(name.back())))
        name.chop(1);
    while (!name.isEmpty() && (name.front().isSpace() || separators.contains(name.front())))
        name.remove(0, 1);
    return {name.simplified(), phone};
}

// Sorts each line into a status without writing anything. The preview and the add both call it,
// and the add reads the pasted text afresh, so a number taken since the preview comes out as
// "exists" and is not added twice.
QList<PastedRow> readPasted(const Ctx &ctx, const QVariantMap &room)
{
    QString text = ctx.text("text");
    // Windows and single carriage returns, and the Unicode paragraph and line separators, all
    // become newlines, so that the split below sees one member per line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    text.replace(QChar(0x2028), QLatin1Char('\n'));
    // Counted down here because the rows are not inserted while reading. With 2 places left and
    // three new numbers, the third gets "limit". The value -1, no limit, is not lowered and so
    // cannot reach 0.
    qint64 left = roomLeft(ctx, room);
    QSet<QString> seen;
    QList<PastedRow> rows;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        const auto [name, written] = splitLine(line);
        // Starts as a problem with the number as written, so the branches that cannot read it only
        // add the reason and the organizer sees what was typed.
        PastedRow row{QStringLiteral("problem"), name, written, {}};
        const QString phone = Phone::normalize(written);
        if (written.isEmpty()) {
            row.problem = ctx.t("paste_no_phone");
        } else if (phone.isEmpty()) {
            row.problem = ctx.t("paste_bad_phone", {{"phone", written}});
        } else if (name.isEmpty()) {
            row.phone = phone;
            row.problem = ctx.t("paste_no_name");
        } else {
            row.phone = phone;
            const QString holder = holderOf(ctx, room, phone);
            // Tested before the database answers, so the second line with a number says "repeated"
            // even if the number already belongs to a member, and the first line carries that
            // reason.
            if (seen.contains(phone)) {
                row.status = QStringLiteral("repeated");
                row.problem = ctx.t("paste_repeated_row");
            } else if (holder == QLatin1String("admin")) {
                row.status = QStringLiteral("admin");
                row.problem = ctx.t("paste_admin_row");
            } else if (!holder.isEmpty()) {
                row.status = QStringLiteral("exists");
                row.problem = ctx.t("paste_exists_row");
            } else if (left == 0) {
                row.status = QStringLiteral("limit");
                row.problem = ctx.t("paste_limit_row");
            } else {
                row.status = QStringLiteral("ready");
                if (left > 0)
                    --left;
            }
            // Remembers each readable number that came with a name, whatever its status. A line
            // without a name is not remembered, so a later complete line with the same number can
            // still be ready.
            seen.insert(phone);
        }
        rows.append(row);
    }
    return rows;
}

QJsonObject pastePreview(const Ctx &ctx, const QVariantMap &room)
{
    const QList<PastedRow> rows = readPasted(ctx, room);
    // Each status that readPasted() can give starts at 0, so the page finds every key even when no
    // row has it. A new status should be added here too.
    QJsonObject counts{{"ready", 0}, {"exists", 0}, {"repeated", 0}, {"problem", 0}, {"admin", 0}, {"limit", 0}};
    QJsonArray list;
    for (const PastedRow &row : rows) {
        counts.insert(row.status, counts.value(row.status).toInt() + 1);
        list.append(QJsonObject{{"status", row.status},
                                {"name", row.name.isEmpty() ? QJsonValue() : QJsonValue(row.name)},
                                {"phone", row.phone.isEmpty() ? QJsonValue() : QJsonValue(row.phone)},
                                {"problem", row.problem.isEmpty() ? QJsonValue() : QJsonValue(row.problem)}});
    }
    // Stays null unless at least one row was stopped by the limit.
    QJsonValue limit;
    if (counts.value("limit").toInt() > 0)
        limit = ctx.t("paste_limit_note", {{"n", room.value("member_limit").toString()}});
    return QJsonObject{{"rows", list}, {"counts", counts}, {"limit", limit}};
}

// Adds only the ready rows and passes over the rest silently, as the preview has explained them.
// They go in as registered and without a password, so invite() sends to each.
QJsonObject pasteAdd(const Ctx &ctx, const QVariantMap &room)
{
    const QList<PastedRow> rows = readPasted(ctx, room);
    Transaction tx(ctx.db);
    int added = 0;
    for (const PastedRow &row : rows) {
        if (row.status != QLatin1String("ready"))
            continue;
        const qint64 id = ctx.db.insert(
            QStringLiteral(
                "INSERT INTO accounts(type, name, phone, room_id, status) VALUES('voter',?,?,?,'registered')"),
            {row.name, row.phone, room.value("id")});
        invite(ctx, room, id);
        ++added;
    }
    tx.commit();
    // Reached with no row written, so the refusal after the commit undoes nothing.
    if (added == 0)
        refuse(409, ctx.t("paste_none_ready"));
    Log::line(QStringLiteral("%1 members pasted into room %2").arg(added).arg(room.value("id").toLongLong()));
    return QJsonObject{{"message", ctx.t("paste_added", {{"n", QString::number(added)}})}};
}

// `action` is looked at first and `form_action` only when it is not one of the two paste actions.
// The room is checked before either, so an organizer without a suitable room gets that answer
// whatever was posted.
QJsonObject adminMembers(Ctx &ctx)
{
    const QVariantMap room = roomOf(ctx);
    const QString action = ctx.text("action");
    if (action == QLatin1String("paste_preview") || action == QLatin1String("paste_add")) {
        // Catches a blank paste here, so the preview does not answer with an empty table and the
        // add does not complain that no row was ready.
        if (ctx.text("text").trimmed().isEmpty())
            refuse(400, ctx.t("paste_empty"));
        return action == QLatin1String("paste_add") ? pasteAdd(ctx, room) : pastePreview(ctx, room);
    }
    const QString form = ctx.text("form_action");
    if (form == QLatin1String("add_member"))
        return addMember(ctx, room);
    if (form == QLatin1String("update_status"))
        return updateStatus(ctx, room);
    if (form == QLatin1String("delete_member"))
        return deleteMember(ctx, room);
    refuse(400, ctx.t("operation_unknown"));
}

} // namespace

void addMemberRoutes(Service &service)
{
    service.addAction(QStringLiteral("members"), Service::Method::Get, members);
    // A member's own changes are page posts; the pasted list's check and add are form posts.
    service.addForm(QStringLiteral("admin/members"), Service::KindOf([](const QJsonObject &fields) {
                        // Only the presence of `form_action` counts, not its value, so a post with
                        // an unknown one is still handled as a page post when adminMembers()
                        // refuses it.
                        return fields.contains(QLatin1String("form_action")) ? Service::FormKind::Page
                                                                             : Service::FormKind::Json;
                    }),
                    true, adminMembers);
}
