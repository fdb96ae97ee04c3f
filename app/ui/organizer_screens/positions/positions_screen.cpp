/*
 * Loads the room's positions, turns them into rows and ready-made lists for the page, and sends
 * the organizer's changes back. start() has to run first, as it creates the loader, the saver and
 * the row model that the rest uses. A load runs fetch(), and the loader's signal then leads take()
 * to replace the token, the positions and the lists together. A rename or removal looks its
 * position up in that last load; every write has its request built by positions_rules and goes
 * through save() to the saver, which runs send().
 */
#include "ui/organizer_screens/positions/positions_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/organizer_screens/shared/organizer_kit.h"

using namespace fields;

void PositionsScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    m_saver = new Saver(this);
    m_rows = new MapListModel(
        {QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("line"), QStringLiteral("hidden")},
        QStringLiteral("id"), this);
    connect(m_saver, &Saver::busyChanged, this, &PositionsScreen::busyChanged);
    connect(m_loader, &Loader::changed, this, &PositionsScreen::take);
}

bool PositionsScreen::publicRoom() const
{
    return organizer_kit::publicRoom(*state());
}

QString PositionsScreen::text(const QString &what) const
{
    const bool award = publicRoom();
    // Each entry holds the award room's key first and the members' election's second: "add" gives
    // "add_category" in a public room and "add_position" elsewhere. A new text needs both.
    static const QHash<QString, std::pair<const char *, const char *>> keys{
        {QStringLiteral("title"), {"t_categories", "t_positions"}},
        {QStringLiteral("add"), {"add_category", "add_position"}},
        {QStringLiteral("hint"), {"category_hint", "position_hint"}},
        {QStringLiteral("empty"), {"no_categories", "no_positions_yet"}},
        {QStringLiteral("startSub"), {"tpl_start_sub_public", "tpl_start_sub"}},
    };
    const auto key = keys.value(what);
    // An unknown `what` yields a default pair with null pointers, so it ends here as an empty text
    // and no null key is looked up.
    if (!key.first)
        return {};
    return state()->t(QString::fromLatin1(award ? key.first : key.second));
}

QCoro::Task<QVariant> PositionsScreen::fetch()
{
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("positions"));
    co_return QVariant(answer);
}

// A new answer: the form token, the ready-made lists and the positions are the last load's.
void PositionsScreen::take()
{
    // Without a result the token, the rows and the lists of the last good load stay in place.
    if (!m_loader->hasResult())
        return;
    const QJsonObject answer = m_loader->result().toJsonObject();
    m_csrf = fields::text(answer, "csrf");
    m_positions = objects(answer, "positions");

    // detailLine() knows only a key and a number; this passes the number on as the {n} of the
    // text.
    const auto t = [this](const QString &key, qint64 n) { return state()->t(key, {{QStringLiteral("n"), n}}); };
    QList<QVariantMap> rows;
    for (qsizetype i = 0; i < m_positions.size(); ++i) {
        const QJsonObject &p = m_positions.at(i);
        // The number is the place in the answer counted from 1, so it shifts when an earlier
        // position goes; writes use the id instead. Only an explicit false in "active" counts as
        // hidden: a missing field, null or 0 does not.
        rows.append({{QStringLiteral("id"), fields::text(p, "id")},
                     {QStringLiteral("number"), int(i + 1)},
                     {QStringLiteral("name"), fields::text(p, "name")},
                     {QStringLiteral("line"), positions_rules::detailLine(p, t)},
                     {QStringLiteral("hidden"), p.value(QLatin1String("active")) == QJsonValue(false)}});
    }
    m_rows->setRows(rows);

    QVariantList templates;
    const QList<QJsonObject> tpls = objects(answer, "templates");
    for (qsizetype i = 0; i < tpls.size(); ++i) {
        const QJsonObject &tpl = tpls.at(i);
        const QStringList names = positions_rules::templateNames(tpl);
        // `names` carries the whole list for the ticking, `namesLine` only its short form for
        // display.
        templates.append(QVariantMap{{QStringLiteral("index"), int(i)},
                                     {QStringLiteral("title"), fields::text(tpl, "title")},
                                     {QStringLiteral("description"), fields::text(tpl, "description")},
                                     {QStringLiteral("icon"), positions_rules::templateIcon(fields::text(tpl, "icon"))},
                                     {QStringLiteral("namesLine"), positions_rules::namesLine(names)},
                                     {QStringLiteral("names"), names}});
    }
    m_templates = templates;
    // Sent last, because the page reads `body` again on this signal and body() looks at both
    // m_positions and m_templates.
    emit loaded();
}

QString PositionsScreen::body() const
{
    // Positions win over ready-made lists, which are offered only while there are none. Before the
    // first load both are empty, which gives "empty".
    if (!m_positions.isEmpty())
        return QStringLiteral("list");
    return m_templates.isEmpty() ? QStringLiteral("empty") : QStringLiteral("templates");
}

// The first position with this id, or an empty object when there is none; the writes take the
// empty object as "not in the list" and send nothing.
QJsonObject PositionsScreen::positionOf(const QString &id) const
{
    for (const QJsonObject &p : m_positions) {
        if (fields::text(p, "id") == id)
            return p;
    }
    return {};
}

QString PositionsScreen::nameOf(const QString &id) const
{
    return fields::text(positionOf(id), "name");
}

// The plain forms drop the task they start: a QCoro task runs at once and goes on without being
// awaited, so the page does not wait here.
void PositionsScreen::add(const QString &name)
{
    addNow(name);
}

void PositionsScreen::rename(const QString &id, const QString &name)
{
    renameNow(id, name);
}

void PositionsScreen::remove(const QString &id)
{
    removeNow(id);
}

void PositionsScreen::applyTemplate(const QStringList &names)
{
    applyTemplateNow(names);
}

// The name comes by value, since the coroutine can outlive the caller's string while it waits for
// the save.
QCoro::Task<bool> PositionsScreen::addNow(QString name)
{
    name = name.trimmed();
    if (name.isEmpty())
        co_return false;
    const positions_rules::Write write = positions_rules::add(publicRoom(), m_csrf, name);
    co_return co_await save(write);
}

QCoro::Task<bool> PositionsScreen::renameNow(QString id, QString name)
{
    name = name.trimmed();
    const QJsonObject position = positionOf(id);
    // Compared after trimming, so " Chair " for "Chair" sends nothing. An empty position means the
    // id is not in the last load.
    if (name.isEmpty() || position.isEmpty() || name == fields::text(position, "name"))
        co_return false;
    const positions_rules::Write write = positions_rules::rename(publicRoom(), m_csrf, position, name);
    co_return co_await save(write);
}

QCoro::Task<bool> PositionsScreen::removeNow(QString id)
{
    const QJsonObject position = positionOf(id);
    if (position.isEmpty())
        co_return false;
    const positions_rules::Write write = positions_rules::remove(publicRoom(), m_csrf, position);
    co_return co_await save(write);
}

QCoro::Task<bool> PositionsScreen::applyTemplateNow(QStringList names)
{
    if (names.isEmpty())
        co_return false;
    const positions_rules::Write write = positions_rules::applyTemplate(publicRoom(), m_csrf, names);
    co_return co_await save(write);
}

QCoro::Task<bool> PositionsScreen::save(positions_rules::Write write)
{
    // The lambda keeps its own copy of the write, so what is sent does not depend on the caller's
    // variables.
    const Saver::Write run = [this, write] { return send(write); };
    const bool saved = co_await m_saver->save(run);
    co_return saved;
}

QCoro::Task<QString> PositionsScreen::send(positions_rules::Write write)
{
    // The JSON form posts to a path fixed in organizer_kit::json(), so `write.path` counts only
    // for page posts. That branch yields the answer's message, the other what page() gives.
    if (!write.pagePost)
        co_return co_await organizer_kit::json(state(), write.fields);
    co_return co_await state()->api().page(write.path, write.fields);
}
