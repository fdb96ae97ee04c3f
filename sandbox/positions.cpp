// The positions of a members' election and the categories of a public award: the list ("positions")
// and the organizer's changes to it. "admin/edit_positions" takes page posts only; "padmin/categories"
// takes form posts (add, rename, delete) and page posts (a template's names) on the same path.
#include "service.h"

#include "clock.h"
#include "log.h"
#include "organizer.h"

namespace {

// The ready-made lists offered to a room of each kind, in the person's language: {title, description,
// icon, names}.
QJsonArray templatesFor(const Ctx &ctx, bool isPublic)
{
    // Each array of two holds English at 0 and Swahili at 1, the index worked out below. Both
    // lists of names should keep the same order and length, so that a template means the same in
    // either language.
    struct Template
    {
        const char *icon;
        const char *title[2];
        const char *description[2];
        QStringList names[2];
    };
    // Built once, on the first call, and shared afterwards; nothing may be changed in place per
    // request. The page sends the chosen names back as plain text to applyNames(), which does not
    // compare them with these lists, so editing a template does not touch rooms that already used
    // it.
    static const Template members[] = {
        {"fa-piggy-bank",
         {"Savings group (SACCOS)", "Kikundi cha akiba (SACCOS)"},
         {"The board of a savings and credit co-operative.", "Bodi ya chama cha akiba na mikopo."},
         {{"Chairperson", "Vice chairperson", "Secretary", "Treasurer", "Board member"},
          {"Mwenyekiti", "Makamu Mwenyekiti", "Katibu", "Mweka Hazina", "Mjumbe wa Bodi"}}},
        {"fa-graduation-cap",
         {"Students' union", "Serikali ya wanafunzi"},
         {"A college or school students' government.", "Serikali ya wanafunzi wa chuo au shule."},
         {{"President", "Vice president", "General secretary"}, {"Rais", "Makamu wa Rais", "Katibu Mkuu"}}},
        {"fa-hands-praying",
         {"Church or mosque group", "Kikundi cha kanisa au msikiti"},
         {"The leaders of a faith community's group.", "Viongozi wa kikundi cha jumuiya ya imani."},
         {{"Chairperson", "Secretary", "Treasurer", "Discipline officer"},
          {"Mwenyekiti", "Katibu", "Mweka Hazina", "Mratibu wa Nidhamu"}}},
        {"fa-futbol",
         {"Sports club", "Klabu ya michezo"},
         {"A club's committee.", "Kamati ya klabu."},
         {{"Chairperson", "Team manager"}, {"Mwenyekiti", "Meneja wa Timu"}}},
    };
    static const Template awards[] = {
        {"fa-music",
         {"Music awards", "Tuzo za muziki"},
         {"Artists, songs and producers of the year.", "Wasanii, nyimbo na watayarishaji wa mwaka."},
         {{"Best Male Artist", "Best Female Artist", "Song of the Year", "Best Producer", "Best New Artist"},
          {"Msanii Bora wa Kiume", "Msanii Bora wa Kike", "Wimbo Bora wa Mwaka", "Mtayarishaji Bora",
           "Msanii Chipukizi Bora"}}},
        {"fa-store",
         {"Business awards", "Tuzo za biashara"},
         {"The best businesses of the town.", "Biashara bora za mji."},
         {{"Best Restaurant", "Best Shop", "Best Service"}, {"Mgahawa Bora", "Duka Bora", "Huduma Bora"}}},
        {"fa-crown",
         {"Talent show", "Shindano la vipaji"},
         {"One crown, many talents.", "Taji moja, vipaji vingi."},
         {{"Best Singer", "Best Dancer", "Best Comedian", "Best Poet"},
          {"Mwimbaji Bora", "Mcheza Ngoma Bora", "Mchekeshaji Bora", "Mshairi Bora"}}},
    };
    // Any language other than "en" gets the Swahili texts, so there is no value for which the
    // index falls outside the arrays.
    const int lang = ctx.lang == QLatin1String("en") ? 0 : 1;
    QJsonArray out;
    // A local helper that fills the answer; it hides nothing of the add() further down, which
    // writes a position to the database. Titles and descriptions are read as UTF-8, while icon
    // names must stay plain ASCII or Latin-1.
    const auto add = [&](const Template &t) {
        out.append(QJsonObject{{"title", QString::fromUtf8(t.title[lang])},
                               {"description", QString::fromUtf8(t.description[lang])},
                               {"icon", QString::fromLatin1(t.icon)},
                               {"names", QJsonArray::fromStringList(t.names[lang])}});
    };
    if (isPublic) {
        for (const Template &t : awards)
            add(t);
    } else {
        for (const Template &t : members)
            add(t);
    }
    return out;
}

// Serves both kinds of room, since categories are kept as positions; the kind only selects the
// templates. A room with no positions yet gets an empty list, still with the templates to start
// from.
QJsonObject positions(Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoom(ctx);
    if (room.isEmpty())
        refuse(404, ctx.t("no_room"));
    QJsonArray list;
    for (const QVariantMap &p : Organizer::positions(ctx.db, room))
        list.append(QJsonObject{{"id", p.value("id").toLongLong()},
                                {"name", p.value("name").toString()},
                                {"approved", p.value("approved").toLongLong()},
                                {"pending", p.value("pending").toLongLong()},
                                {"active", p.value("active").toInt() != 0},
                                {"description", textOrNull(p.value("description"))}});
    return QJsonObject{
        {"csrf", ctx.csrf()}, {"templates", templatesFor(ctx, Organizer::isPublic(room))}, {"positions", list}};
}

QString nameOf(const Ctx &ctx, const QString &field)
{
    // Spaces are trimmed and inner runs made one before anything is tested: "  Vice   president "
    // is stored as "Vice president". Without that, exists() would take two spellings that look
    // alike for different names, and a name of spaces alone would pass as filled in.
    const QString name = ctx.text(field).simplified();
    if (name.isEmpty())
        refuse(400, ctx.t("name_missing"));
    // The length is measured after the spaces are reduced. applyNames() has the same limit of 120
    // and must be changed with this one.
    if (name.size() > 120)
        refuse(400, ctx.t("name_too_long"));
    return name;
}

bool exists(const Ctx &ctx, const QVariantMap &room, const QString &name, qint64 except = 0)
{
    // The search stays in one room, so two rooms may use the same name. When renaming, "except" is
    // the id of the row being renamed: "katibu" can become "Katibu" without clashing with itself.
    // The default 0 is for new names, which have no row to leave out.
    return ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM positions WHERE room_id=? AND lower(name)=lower(?) AND "
                                       "id<>?"),
                        {room.value("id"), name, except}) > 0;
}

QVariantMap positionOf(const Ctx &ctx, const QVariantMap &room, const QString &field, bool isPublic)
{
    const std::optional<qint64> id = ctx.integer(field);
    // Searching with the room as well keeps an organizer from renaming or deleting another room's
    // position by its id. A missing id, an unknown one and a foreign one all give the same 404;
    // isPublic changes its wording and nothing else.
    const QVariantMap p =
        id ? ctx.db.one(QStringLiteral("SELECT * FROM positions WHERE id=? AND room_id=?"), {*id, room.value("id")})
           : QVariantMap();
    if (p.isEmpty())
        refuse(404, ctx.t(isPublic ? "category_not_found" : "position_not_found"));
    return p;
}

void add(const Ctx &ctx, const QVariantMap &room, const QString &name, const QString &description = {})
{
    // New positions go to the end. In an empty room MAX is NULL, so COALESCE gives -1 and the
    // first sort is 0; with 0, 1 and 4 present the next is 5, and gaps left by deletions are not
    // filled. Duplicates are not tested here: callers ask exists() first.
    const qint64 sort = ctx.db
                            .value(QStringLiteral("SELECT COALESCE(MAX(sort), -1) + 1 FROM positions WHERE room_id=?"),
                                   {room.value("id")})
                            .toLongLong();
    ctx.db.insert(QStringLiteral("INSERT INTO positions(room_id, name, sort, description) VALUES(?,?,?,?)"),
                  {room.value("id"), name, sort, description.isEmpty() ? QVariant() : QVariant(description)});
}

// Removes a position with its candidates and every vote for them.
void remove(const Ctx &ctx, qint64 id)
{
    // One transaction, so that a failure halfway cannot leave votes or candidates pointing to a
    // position that is gone. Both vote tables are cleared because members' ballots and public
    // votes refer to the same positions table, which lets one function serve both kinds. The id is
    // not tied to a room here, so it must come from positionOf().
    Transaction tx(ctx.db);
    ctx.db.run(QStringLiteral("DELETE FROM ballots WHERE position_id=?"), {id});
    ctx.db.run(QStringLiteral("DELETE FROM public_votes WHERE category_id=?"), {id});
    ctx.db.run(QStringLiteral("DELETE FROM candidates WHERE position_id=?"), {id});
    ctx.db.run(QStringLiteral("DELETE FROM positions WHERE id=?"), {id});
    tx.commit();
}

// A template's chosen names, `names[0]`, `names[1]`, ...: those not on the list yet are added.
QJsonObject applyNames(const Ctx &ctx, const QVariantMap &room, bool isPublic)
{
    QStringList names;
    // Counts up until a number is missing, so the names must be numbered without gaps: with
    // names[0] and names[2] alone, the second is never read.
    for (int i = 0; ctx.fields.contains(QStringLiteral("names[%1]").arg(i)); ++i) {
        const QString name = ctx.text(QStringLiteral("names[%1]").arg(i)).simplified();
        // A name that is empty, too long or repeated in the request is passed over without
        // refusing the others. The comparison ignores case, so "Katibu" and "katibu" chosen
        // together count once.
        if (!name.isEmpty() && name.size() <= 120 && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    // Reached both when no names were sent and when none of those sent was usable.
    if (names.isEmpty())
        refuse(400, ctx.t("names_missing"));
    int added = 0;
    for (const QString &name : names) {
        // Names already in the room are skipped, so a template can be applied again after some of
        // its positions were deleted or added by hand. With three names chosen and two present,
        // one is added and the message says 1; only when nothing is new does the request fail.
        if (!exists(ctx, room, name)) {
            add(ctx, room, name);
            ++added;
        }
    }
    if (added == 0)
        refuse(409, ctx.t("names_all_exist"));
    Log::line(QStringLiteral("%1 names added to room %2").arg(added).arg(room.value("id").toLongLong()));
    return QJsonObject{
        {"message", ctx.t(isPublic ? "categories_added" : "positions_added", {{"n", QString::number(added)}})}};
}

QJsonObject editPositions(Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoomOfKind(ctx, false);
    // The operation is told by which field is filled in, not by one action field as in
    // categories(). They are tried in this order and the first match returns, so a post with
    // several filled in performs just one.
    if (ctx.text("template_action") == QLatin1String("apply_names"))
        return applyNames(ctx, room, false);
    if (!ctx.text("add_position").isEmpty()) {
        const QString name = nameOf(ctx, QStringLiteral("position_name"));
        if (exists(ctx, room, name))
            refuse(409, ctx.t("name_exists", {{"name", name}}));
        add(ctx, room, name);
        return QJsonObject{{"message", ctx.t("position_added", {{"name", name}})}};
    }
    if (!ctx.text("edit_position").isEmpty()) {
        const QVariantMap p = positionOf(ctx, room, QStringLiteral("position_id"), false);
        const QString name = nameOf(ctx, QStringLiteral("position_name"));
        // The position's own id is left out of the search; otherwise saving it with its name
        // unchanged would be refused as a duplicate.
        if (exists(ctx, room, name, p.value("id").toLongLong()))
            refuse(409, ctx.t("name_exists", {{"name", name}}));
        ctx.db.run(QStringLiteral("UPDATE positions SET name=? WHERE id=?"), {name, p.value("id")});
        return QJsonObject{{"message", ctx.t("renamed")}};
    }
    if (!ctx.text("delete_position").isEmpty()) {
        // The row is read before the removal, both to make sure that it belongs to this room and
        // to keep its name for the message after it is gone.
        const QVariantMap p = positionOf(ctx, room, QStringLiteral("position_id"), false);
        remove(ctx, p.value("id").toLongLong());
        return QJsonObject{{"message", ctx.t("position_deleted", {{"name", p.value("name").toString()}})}};
    }
    refuse(400, ctx.t("operation_unknown"));
}

QJsonObject categories(Ctx &ctx)
{
    const QVariantMap room = Organizer::requireRoomOfKind(ctx, true);
    if (ctx.text("template_action") == QLatin1String("apply_names"))
        return applyNames(ctx, room, true);
    // The template post is dealt with above because it has no need of "action"; from here on that
    // field alone chooses the operation.
    const QString action = ctx.text("action");
    if (action == QLatin1String("add_category")) {
        const QString name = nameOf(ctx, QStringLiteral("name"));
        if (exists(ctx, room, name))
            refuse(409, ctx.t("name_exists", {{"name", name}}));
        // Only a category gets a description when it is added; the members' form and the templates
        // leave it out, and it is then stored as NULL.
        add(ctx, room, name, ctx.text("description").trimmed());
        return QJsonObject{{"message", ctx.t("category_added", {{"name", name}})}};
    }
    if (action == QLatin1String("edit_category")) {
        const QVariantMap p = positionOf(ctx, room, QStringLiteral("category_id"), true);
        const QString name = nameOf(ctx, QStringLiteral("name"));
        if (exists(ctx, room, name, p.value("id").toLongLong()))
            refuse(409, ctx.t("name_exists", {{"name", name}}));
        const QString description = ctx.text("description").trimmed();
        // All three values are written on each edit. A blank description therefore clears the
        // earlier one, and any status other than exactly "inactive" makes the category active, so
        // a caller that wants just a new name must send the other two again.
        ctx.db.run(QStringLiteral("UPDATE positions SET name=?, description=?, active=? WHERE id=?"),
                   {name, description.isEmpty() ? QVariant() : QVariant(description),
                    ctx.text("status") == QLatin1String("inactive") ? 0 : 1, p.value("id")});
        return QJsonObject{{"message", ctx.t("renamed")}};
    }
    if (action == QLatin1String("delete_category")) {
        // As with positions, the row is fetched first: it proves the category is this room's and
        // supplies the name for the message.
        const QVariantMap p = positionOf(ctx, room, QStringLiteral("category_id"), true);
        remove(ctx, p.value("id").toLongLong());
        return QJsonObject{{"message", ctx.t("category_deleted", {{"name", p.value("name").toString()}})}};
    }
    refuse(400, ctx.t("operation_unknown"));
}

} // namespace

void addPositionRoutes(Service &service)
{
    service.addAction(QStringLiteral("positions"), Service::Method::Get, positions);
    service.addForm(QStringLiteral("admin/edit_positions"), Service::FormKind::Page, true, editPositions);
    // Applying a template is a page post; adding, renaming and deleting a category are form posts.
    service.addForm(QStringLiteral("padmin/categories"), Service::KindOf([](const QJsonObject &fields) {
                        // The kind is chosen from the fields of each post, because one path takes
                        // both. Only the presence of template_action counts here; categories()
                        // then looks at its value.
                        return fields.contains(QLatin1String("template_action")) ? Service::FormKind::Page
                                                                                 : Service::FormKind::Json;
                    }),
                    true, categories);
}
