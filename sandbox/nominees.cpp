// The nominees of a public award as its organizer runs them ("nominees", "padmin/nominees"): the list with
// its counts, approving, rejecting and deleting, approving all who wait, adding (with categories, an
// SMS and a photo) and a new photo. Photos come as multipart uploads, are checked to be pictures, kept in
// the database and served under "media/".
#include "service.h"

#include "clock.h"
#include "log.h"
#include "organizer.h"
#include "phone.h"
#include "rooms.h"
#include "sms.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>

namespace {

QString csrfOf(const Ctx &ctx)
{
    return ctx.db.value(QStringLiteral("SELECT csrf FROM devices WHERE token=?"), {ctx.token}).toString();
}

// Refuses in a fixed order: the sign-in and account checks inside requireRoom, then 404 for no
// room, then 403 for a room that is not public. The empty check has to come before isPublic,
// because an empty map has no type and would be answered with the 403.
QVariantMap awardRoom(const Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoom(ctx);
    if (room.isEmpty())
        refuse(404, ctx.t("no_room"));
    if (!Organizer::isPublic(room))
        refuse(403, ctx.t("not_your_tool"));
    return room;
}

// A candidate row holds no room id, so the room is reached through its position. The text is left
// open at the end: callers append a further AND or wrap it in a subquery, and the room id is
// always the first value bound.
const QString nomineesOfRoom =
    QStringLiteral("SELECT c.* FROM candidates c JOIN positions p ON p.id=c.position_id WHERE p.room_id=?");

// Starts at the number of candidate rows plus one and counts up to the first code not in use in
// this room. With KE001 deleted out of KE001 to KE003, the count is 2, KE003 is found taken and
// KE004 is returned. Nothing is reserved by this.
QString nextCode(const Ctx &ctx, const QVariantMap &room)
{
    const QString prefix = room.value("code").toString().left(2).toUpper();
    for (qint64 n = ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM (") + nomineesOfRoom + QLatin1Char(')'),
                                 {room.value("id")}) +
                    1;
         ; ++n) {
        // Three digits is a minimum width: 7 gives 007, while 1000 keeps its four digits.
        const QString code = prefix + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM (") + nomineesOfRoom + QStringLiteral(") WHERE code=?"),
                         {room.value("id"), code}) == 0)
            return code;
    }
}

QJsonObject nominees(Ctx &ctx)
{
    const QVariantMap room = awardRoom(ctx);
    QJsonArray categories;
    for (const QVariantMap &p : ctx.db.all(
             QStringLiteral("SELECT id, name FROM positions WHERE room_id=? ORDER BY sort, id"), {room.value("id")}))
        categories.append(QJsonObject{{"id", p.value("id").toLongLong()}, {"name", p.value("name").toString()}});
    QJsonArray list;
    QJsonObject counts{{"all", 0}, {"pending", 0}, {"approved", 0}, {"rejected", 0}};
    // One entry per candidate row, so a person added to two categories is listed twice, each time
    // with its own id and votes. The order follows the categories list above, with ids settling
    // equal sort values.
    for (const QVariantMap &n : ctx.db.all(
             QStringLiteral("SELECT c.id, c.name, c.status, c.code, c.photo, c.position_id, (SELECT COUNT(*) FROM "
                            "public_votes v WHERE v.candidate_id=c.id) AS votes FROM candidates c JOIN positions p ON "
                            "p.id=c.position_id WHERE p.room_id=? ORDER BY p.sort, p.id, c.sort, c.id"),
             {room.value("id")})) {
        const QString status = n.value("status").toString();
        QJsonObject nominee{{"id", n.value("id").toLongLong()},
                            {"name", n.value("name").toString()},
                            {"status", status},
                            {"votes", n.value("votes").toLongLong()},
                            {"code", n.value("code").toString()},
                            {"categories", QJsonArray{n.value("position_id").toLongLong()}}};
        const QString photo = Rooms::media(ctx, n.value("photo"));
        if (!photo.isEmpty())
            nominee.insert("photo", photo);
        list.append(nominee);
        counts.insert("all", counts.value("all").toInt() + 1);
        // A status without a key yet reads as 0 and gets a key of its own, so each row is counted
        // under its status as well as in "all".
        counts.insert(status, counts.value(status).toInt() + 1);
    }
    // The next code is only a suggestion for the form; addNominee checks again whether the code is
    // taken.
    return QJsonObject{{"counts", counts},
                       {"categories", categories},
                       {"nominees", list},
                       {"csrf", csrfOf(ctx)},
                       {"next_code", nextCode(ctx, room)}};
}

// Searching within the room makes another award's nominee look the same as a missing or unreadable
// id: 404. The later updates and deletes go by id alone and rely on this check.
QVariantMap nomineeOf(const Ctx &ctx, const QVariantMap &room)
{
    const std::optional<qint64> id = ctx.integer(QStringLiteral("member_id"));
    const QVariantMap n =
        id ? ctx.db.one(nomineesOfRoom + QStringLiteral(" AND c.id=?"), {room.value("id"), *id}) : QVariantMap();
    if (n.isEmpty())
        refuse(404, ctx.t("nominee_gone"));
    return n;
}

// The uploaded picture, checked to be one, stored under a new name; the name.
QString storePhoto(const Ctx &ctx, bool required)
{
    const auto file = ctx.files.constFind(QStringLiteral("profile_image"));
    // An absent file and an empty one count alike: an error for a new photo, an empty name when
    // adding a nominee.
    if (file == ctx.files.constEnd() || file->data.isEmpty()) {
        if (required)
            refuse(400, ctx.t("photo_missing"));
        return {};
    }
    // QImageReader opens a closed device itself, so the buffer needs no open call.
    QBuffer buffer;
    buffer.setData(file->data);
    QImageReader reader(&buffer);
    // The format is detected from the bytes, not from the file name, so a PNG sent as "me.jpg" is
    // stored as a png.
    const QByteArray format = reader.format().toLower();
    const QImage image = reader.read();
    // The whole picture is decoded, so a good header with broken contents is refused too, as is a
    // readable picture of another format.
    if (image.isNull() || (format != "png" && format != "jpeg" && format != "jpg"))
        refuse(415, ctx.t("photo_not_picture"));
    const QString suffix = format == "png" ? QStringLiteral("png") : QStringLiteral("jpg");
    // The name comes from the contents: "up-", the first 20 hex digits of the hash and the suffix.
    // The same bytes give the same name, so several candidates can share one stored picture.
    const QString name =
        QStringLiteral("up-") +
        QString::fromLatin1(QCryptographicHash::hash(file->data, QCryptographicHash::Sha1).toHex().left(20)) +
        QLatin1Char('.') + suffix;
    ctx.db.run(QStringLiteral("INSERT OR IGNORE INTO uploads(name, type, data) VALUES(?,?,?)"),
               {name, suffix == QLatin1String("png") ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"),
                file->data});
    Log::line(QStringLiteral("photo %1 received as %2 (%3 bytes)").arg(file->fileName, name).arg(file->data.size()));
    return name;
}

// Every check comes before the candidate rows are written, with the photo stored last of the
// checks. Each chosen category gets its own row, and those rows share the name, code and photo.
QJsonObject addNominee(const Ctx &ctx, const QVariantMap &room)
{
    // The outer trim removes the joining space when only one of the two names was given.
    const QString name =
        (ctx.text("first_name").simplified() + QLatin1Char(' ') + ctx.text("last_name").simplified()).trimmed();
    if (name.isEmpty())
        refuse(400, ctx.t("name_missing"));
    if (name.size() > 120)
        refuse(400, ctx.t("name_too_long"));
    // Upper case is applied before the rule and the lookup, so "ab1" and "AB1" are the same code.
    QString code = ctx.text("nominee_code").trimmed().toUpper();
    if (code.isEmpty())
        code = nextCode(ctx, room);
    static const QRegularExpression codeRule(QStringLiteral("^[A-Z0-9_-]{1,32}$"));
    if (!codeRule.match(code).hasMatch())
        refuse(400, ctx.t("code_bad"));
    if (ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM (") + nomineesOfRoom + QStringLiteral(") WHERE code=?"),
                     {room.value("id"), code}) > 0)
        refuse(409, ctx.t("code_taken", {{"code", code}}));
    QList<qint64> categories;
    // Fields are read as categories[0], categories[1] and so on up to the first missing index, so
    // the numbering must start at 0 and have no gaps. One category from another room refuses the
    // whole request, and repeats are dropped.
    for (int i = 0; ctx.fields.contains(QStringLiteral("categories[%1]").arg(i)); ++i) {
        const std::optional<qint64> id = ctx.integer(QStringLiteral("categories[%1]").arg(i));
        if (!id || ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM positions WHERE id=? AND room_id=?"),
                                {*id, room.value("id")}) == 0)
            refuse(404, ctx.t("category_not_found"));
        if (!categories.contains(*id))
            categories.append(*id);
    }
    if (categories.isEmpty())
        refuse(400, ctx.t("category_choose"));
    // The phone is optional, but one that was typed and cannot be normalized is refused. It is
    // used just for the SMS and is not saved with the nominee.
    const QString typed = ctx.text("phone").trimmed();
    const QString phone = Phone::normalize(typed);
    if (!typed.isEmpty() && phone.isEmpty())
        refuse(400, ctx.t("phone_bad"));
    const QString photo = storePhoto(ctx, false);
    Transaction tx(ctx.db);
    for (const qint64 category : categories) {
        // Puts the nominee last in the category: 0 when it is empty, 5 when the highest sort is 4.
        const qint64 sort =
            ctx.db
                .value(QStringLiteral("SELECT COALESCE(MAX(sort), -1) + 1 FROM candidates WHERE position_id=?"),
                       {category})
                .toLongLong();
        // Nominees added by the organizer are approved at once and never wait. No photo is stored
        // as NULL, not as empty text.
        ctx.db.insert(QStringLiteral("INSERT INTO candidates(position_id, name, photo, code, sort, status) "
                                     "VALUES(?,?,?,?,?,'approved')"),
                      {category, name, photo.isEmpty() ? QVariant() : QVariant(photo), code, sort});
    }
    tx.commit();
    // Sent after the commit, so no SMS announces a nominee whose rows were not saved.
    if (ctx.text("send_notification") == QLatin1String("1") && !phone.isEmpty())
        Sms::send(ctx.db, phone,
                  ctx.t("nominee_sms", {{"name", name}, {"code", code}, {"award", room.value("name").toString()}}), {});
    return QJsonObject{{"message", ctx.t("nominee_added", {{"name", name}})}};
}

// Adding and approving all need no member_id, so they are handled before nomineeOf. Anything after
// that must name a nominee of this room, so an unknown action without one gets the 404, not the
// 400.
QJsonObject nomineesForm(Ctx &ctx)
{
    const QVariantMap room = awardRoom(ctx);
    const QString action = ctx.text("action");
    if (action == QLatin1String("add_nominee"))
        return addNominee(ctx, room);
    if (action == QLatin1String("approve_all_pending")) {
        // Counted before the update, since afterwards no row would be pending and the message
        // needs the number.
        const qint64 n = ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM (") + nomineesOfRoom +
                                          QStringLiteral(" AND c.status='pending')"),
                                      {room.value("id")});
        if (n == 0)
            refuse(409, ctx.t("none_waiting"));
        ctx.db.run(QStringLiteral("UPDATE candidates SET status='approved' WHERE status='pending' AND position_id IN "
                                  "(SELECT id FROM positions WHERE room_id=?)"),
                   {room.value("id")});
        return QJsonObject{{"message", ctx.t("nominees_approved", {{"n", QString::number(n)}})}};
    }
    const QVariantMap n = nomineeOf(ctx, room);
    const QString name = n.value("name").toString();
    if (action == QLatin1String("approve_nominee") || action == QLatin1String("reject_nominee")) {
        const bool approve = action == QLatin1String("approve_nominee");
        // The present status is not looked at, so a rejected nominee can be approved later and the
        // reverse.
        ctx.db.run(QStringLiteral("UPDATE candidates SET status=? WHERE id=?"),
                   {approve ? QStringLiteral("approved") : QStringLiteral("rejected"), n.value("id")});
        return QJsonObject{{"message", ctx.t(approve ? "nominee_approved" : "nominee_rejected", {{"name", name}})}};
    }
    if (action == QLatin1String("delete_nominee")) {
        // Votes and candidate go in one transaction, votes first, so no vote is left pointing to a
        // deleted row. The person's rows in other categories stay.
        Transaction tx(ctx.db);
        ctx.db.run(QStringLiteral("DELETE FROM public_votes WHERE candidate_id=?"), {n.value("id")});
        ctx.db.run(QStringLiteral("DELETE FROM candidates WHERE id=?"), {n.value("id")});
        tx.commit();
        return QJsonObject{{"message", ctx.t("nominee_deleted", {{"name", name}})}};
    }
    if (action == QLatin1String("set_photo")) {
        // Here the photo is required, so a request without one is refused before the old photo is
        // replaced.
        const QString photo = storePhoto(ctx, true);
        ctx.db.run(QStringLiteral("UPDATE candidates SET photo=? WHERE id=?"), {photo, n.value("id")});
        return QJsonObject{{"message", ctx.t("photo_saved", {{"name", name}})}};
    }
    refuse(400, ctx.t("operation_unknown"));
}

} // namespace

void addNomineeRoutes(Service &service)
{
    service.addAction(QStringLiteral("nominees"), Service::Method::Get, nominees);
    service.addForm(QStringLiteral("padmin/nominees"), Service::FormKind::Json, true, nomineesForm);
}
