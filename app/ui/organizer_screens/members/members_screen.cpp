/*
 * Loads the members that match the search, shows them by status filter with counted chips, and
 * handles status changes, removal, adding and export. take() stores each answer's token, counts
 * and members, and the filter, the writes and the export all work from that stored copy. Writes go
 * through the saver to send(). m_settling names the member whose change is being saved or waits
 * for the next load, and until it is cleared that member takes no further status change or
 * removal.
 */
#include "ui/organizer_screens/members/members_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "core/i18n.h"
#include "ui/common/file_export.h"
#include "ui/common/formats.h"
#include "ui/organizer_screens/members/member_export.h"
#include "ui/organizer_screens/members/members_rules.h"

#include <QDate>

void MembersScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    m_saver = new Saver(this);
    m_search = new SearchQuery(this);
    m_rows = new MapListModel({QStringLiteral("name"), QStringLiteral("line"), QStringLiteral("registered")},
                              QStringLiteral("id"), this);
    connect(m_saver, &Saver::busyChanged, this, &MembersScreen::busyChanged);
    connect(m_loader, &Loader::changed, this, &MembersScreen::take);
    // A saved change's member stays settling until the load after it is in (older answers are dropped).
    connect(m_loader, &Loader::finished, this, [this] {
        // The flag is set only after a save has succeeded. Without it, a load that ends while the
        // write is still running, such as one from a search, would free the member too early.
        if (m_settleOnLoad) {
            m_settleOnLoad = false;
            setSettling({});
        }
    });
    connect(m_search, &SearchQuery::searched, m_loader, &Loader::reload);
}

QCoro::Task<QVariant> MembersScreen::fetch()
{
    // The query is read at each load, so the reload after a write keeps the current search.
    const Params params{{QStringLiteral("q"), m_search->query()}};
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("members"), params);
    co_return QVariant(answer);
}

void MembersScreen::take()
{
    // Without a result the list, counts and token of the last answer stay in use.
    if (!m_loader->hasResult())
        return;
    const QJsonObject answer = m_loader->result().toJsonObject();
    m_csrf = fields::text(answer, "csrf");
    m_counts = fields::object(answer, "counts");
    m_members = fields::objects(answer, "members");
    showRows();
    emit chipsChanged();
    emit loaded();
}

void MembersScreen::showRows()
{
    const auto t = [this](const QString &key) { return state()->t(key); };
    QList<QVariantMap> rows;
    rows.reserve(m_members.size());
    // std::as_const keeps the range-for from detaching, and so copying, Qt's implicitly shared
    // list.
    for (const QJsonObject &m : std::as_const(m_members)) {
        if (!members_rules::passes(m, m_filter))
            continue;
        rows.append({{QStringLiteral("id"), fields::text(m, "id")},
                     {QStringLiteral("name"), fields::text(m, "name")},
                     {QStringLiteral("line"), members_rules::line(m, t)},
                     {QStringLiteral("registered"), members_rules::registered(m)}});
    }
    m_rows->setRows(rows);
}

void MembersScreen::setFilter(const QString &filter)
{
    // A key outside members_rules::filters is ignored, since there would be no chip to show as
    // selected.
    if (filter == m_filter || !members_rules::filters.contains(filter))
        return;
    m_filter = filter;
    // The members are already held, so a new filter needs no load. The chips carry the selected
    // mark, which is why chipsChanged() follows too.
    showRows();
    emit filterChanged();
    emit chipsChanged();
}

QVariantList MembersScreen::chips() const
{
    QVariantList out;
    // Each filter key does three jobs: text key for the label, key into the counts, and value
    // compared with m_filter. A count of 12 gives the label's text followed by " (12)".
    for (const QString &key : members_rules::filters)
        out.append(QVariantMap{{QStringLiteral("key"), key},
                               {QStringLiteral("label"), state()->t(key) + QStringLiteral(" (") +
                                                             formats::fmtNum(fields::number(m_counts, key)) +
                                                             QLatin1Char(')')},
                               {QStringLiteral("selected"), key == m_filter}});
    return out;
}

QJsonObject MembersScreen::memberOf(const QString &id) const
{
    // Searches all loaded members, not just the rows shown, so one hidden by the filter is still
    // found. An unknown id gives an empty object, which the writes test for.
    for (const QJsonObject &m : m_members) {
        if (fields::text(m, "id") == id)
            return m;
    }
    return {};
}

QString MembersScreen::nameOf(const QString &id) const
{
    return fields::text(memberOf(id), "name");
}

bool MembersScreen::canExport() const
{
    return state() && state()->platform().files;
}

void MembersScreen::setSettling(const QString &id)
{
    if (id == m_settling)
        return;
    m_settling = id;
    emit settlingChanged();
}

void MembersScreen::setStatus(const QString &id, const QString &status)
{
    // The task is dropped here and runs on by itself; its result shows through the screen's
    // signals.
    setStatusNow(id, status);
}

void MembersScreen::remove(const QString &id)
{
    removeNow(id);
}

void MembersScreen::add(const QString &name, const QString &phone, const QString &email, bool allowNow)
{
    addNow(name, phone, email, allowNow);
}

void MembersScreen::clearAddError()
{
    if (m_addError.isEmpty())
        return;
    m_addError.clear();
    emit addErrorChanged();
}

QCoro::Task<bool> MembersScreen::setStatusNow(QString id, QString status)
{
    const QJsonObject m = memberOf(id);
    // busy() alone is not enough: the saver can be free again before the reload is in, and the
    // stored member still has its old status then. The settling test covers that gap.
    if (m.isEmpty() || busy() || id == m_settling ||
        (status != QLatin1String("registered") && status != QLatin1String("pending")))
        co_return false;
    co_return co_await saveFor(id, members_rules::changeStatus(m_csrf, m, status));
}

QCoro::Task<bool> MembersScreen::removeNow(QString id)
{
    const QJsonObject m = memberOf(id);
    if (m.isEmpty() || busy() || id == m_settling)
        co_return false;
    co_return co_await saveFor(id, members_rules::remove(m_csrf, m));
}

QCoro::Task<bool> MembersScreen::saveFor(QString id, Params fields)
{
    QPointer<MembersScreen> self(this);
    // Set before the write goes out, so the member is held from the start and not only once the
    // save is done.
    setSettling(id);
    const Saver::Write run = [this, fields] { return send(fields); };
    const bool saved = co_await m_saver->save(run);
    // The screen may have been closed during the save; its members must not be touched then.
    if (!self)
        co_return saved;
    // Saved: the saver's reload is on its way, and the member's menu waits for it. Refused: nothing changed.
    if (saved)
        m_settleOnLoad = true;
    else
        setSettling({});
    co_return saved;
}

QCoro::Task<QString> MembersScreen::send(Params fields)
{
    co_return co_await state()->api().page(members_rules::path, fields);
}

QCoro::Task<bool> MembersScreen::addNow(QString name, QString phone, QString email, bool allowNow)
{
    if (busy())
        co_return false;
    QPointer<MembersScreen> self(this);
    // Removes the message of an earlier refused attempt before the new one is sent.
    clearAddError();
    const Params fields = members_rules::add(m_csrf, name, phone, email, allowNow);
    const Saver::Write run = [this, fields] { return send(fields); };
    Saver::Report report;
    // Keeps the refusal's message in m_addError, where it stays until clearAddError() or the next
    // attempt.
    report.refused = [this](const QString &message) {
        m_addError = message;
        emit addErrorChanged();
    };
    const bool saved = co_await m_saver->save(run, report);
    // Emitted for a saved member only, so a listener that closes the form on it leaves the form
    // open after a refusal.
    if (self && saved)
        emit added();
    co_return saved;
}

void MembersScreen::exportList()
{
    exportNow();
}

QCoro::Task<bool> MembersScreen::exportNow()
{
    // Before the first result the export would hold a header and no members, so nothing is
    // written.
    if (!state()->platform().files || !m_loader->hasResult())
        co_return false;
    const QString lang = state()->lang();
    QList<QJsonObject> shown;
    // Applies the same test in the same order as showRows(), so the file holds exactly the members
    // on show.
    for (const QJsonObject &m : std::as_const(m_members)) {
        if (members_rules::passes(m, m_filter))
            shown.append(m);
    }
    // There may be no room; the file name is then built with an empty code.
    const std::optional<QJsonObject> room = state()->room();
    FileSaver::Request request;
    request.lang = lang;
    request.titleKey = QStringLiteral("export_members_title");
    request.fileName =
        member_export::fileName(lang, room ? fields::text(*room, "code") : QString(), QDate::currentDate());
    request.filterKey = QStringLiteral("export_csv_files");
    request.suffix = QStringLiteral("csv");
    // Built before the wait on the save, so a load that comes in meanwhile does not alter the
    // file.
    const QByteArray data = member_export::csv(lang, shown);
    co_return co_await file_export::save(this, request, data, QStringLiteral("export_members_saved"),
                                         QStringLiteral("export_members_failed"));
}
