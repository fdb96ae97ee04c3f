/*
 * Shows one service answer as a filtered list with counted chips, and posts the changes made to
 * voters. A load runs from the search query through fetch to take, which keeps the whole answer;
 * showRows derives the rows from it, so changing the filter needs no new request. Writes share one
 * saver, and one asked for while it is busy is dropped and returns false.
 */
#include "ui/organizer_screens/award_voters/award_voters_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/formats.h"
#include "ui/organizer_screens/award_voters/award_voters_rules.h"

#include <QPointer>

using namespace fields;

namespace {
const QString path = QStringLiteral("padmin/voters");
}

void AwardVotersScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    m_saver = new Saver(this);
    m_search = new SearchQuery(this);
    m_rows = new MapListModel({QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("status"),
                               QStringLiteral("voted"), QStringLiteral("allowed")},
                              QStringLiteral("id"), this);
    connect(m_saver, &Saver::busyChanged, this, &AwardVotersScreen::busyChanged);
    connect(m_loader, &Loader::changed, this, &AwardVotersScreen::take);
    // The loader drops the answer of an older query when a newer one was asked for.
    connect(m_search, &SearchQuery::searched, m_loader, &Loader::reload);
    // remindCount is notified by loaded but also depends on the live query, so it has to be read
    // again as soon as the query changes, before a new answer arrives.
    connect(m_search, &SearchQuery::queryChanged, this, &AwardVotersScreen::loaded);
}

QCoro::Task<QVariant> AwardVotersScreen::fetch()
{
    // Copied before the wait, because the query may change while the request runs. The copy
    // travels inside the answer as _query, so take can tell which query the answer belongs to.
    const QString query = m_search->query();
    const Params params{{QStringLiteral("q"), query}};
    QJsonObject answer = co_await state()->api().get(QStringLiteral("voters"), params);
    answer.insert(QStringLiteral("_query"), query);
    co_return QVariant(answer);
}

void AwardVotersScreen::take()
{
    // Without a result the previous answer, its query and its rows stay in place.
    if (!m_loader->hasResult())
        return;
    const QJsonObject answer = m_loader->result().toJsonObject();
    m_answerQuery = fields::text(answer, "_query");
    m_answer = answer;
    showRows();
    emit loaded();
    emit chipsChanged();
}

void AwardVotersScreen::showRows()
{
    QList<QVariantMap> rows;
    for (const QJsonObject &v : objects(m_answer, "voters")) {
        if (!award_voters_rules::matches(v, m_filter))
            continue;
        rows.append({{QStringLiteral("id"), fields::text(v, "id")},
                     {QStringLiteral("name"), fields::text(v, "name")},
                     {QStringLiteral("phone"), fields::text(v, "phone")},
                     {QStringLiteral("status"), fields::text(v, "status")},
                     {QStringLiteral("voted"), flag(v, "voted")},
                     {QStringLiteral("allowed"), fields::text(v, "status") == QLatin1String("registered")}});
    }
    m_rows->setRows(rows);
}

void AwardVotersScreen::setFilter(const QString &filter)
{
    // Unknown keys are ignored, so m_filter is always one of filters().
    if (filter == m_filter || !award_voters_rules::filters().contains(filter))
        return;
    m_filter = filter;
    showRows();
    emit filterChanged();
    emit chipsChanged();
}

// The counts come from the service's answer, not from the rows, so a filter change moves only the
// selected flag.
QVariantList AwardVotersScreen::chips() const
{
    const QJsonObject counts = object(m_answer, "counts");
    QVariantList out;
    for (const QString &key : award_voters_rules::filters()) {
        const QString label = state()->t(award_voters_rules::filterLabelKey(key)) + QStringLiteral(" (") +
                              formats::fmtNum(number(counts, key)) + QLatin1Char(')');
        out.append(QVariantMap{{QStringLiteral("key"), key},
                               {QStringLiteral("label"), label},
                               {QStringLiteral("selected"), key == m_filter}});
    }
    return out;
}

QStringList AwardVotersScreen::reminderIds() const
{
    // While the shown answer is for "an" and the query is already "anna", no ids are returned, so
    // a reminder cannot go to voters outside the search now asked for.
    if (m_answerQuery != m_search->query())
        return {};
    return award_voters_rules::reminderIds(objects(m_answer, "voters"));
}

int AwardVotersScreen::remindCount() const
{
    return int(reminderIds().size());
}

// The token that came with the last answer is preferred; before the first answer, or when it holds
// none, the app state's token is used.
QString AwardVotersScreen::csrf() const
{
    return m_answer.value(QLatin1String("csrf")).isString() ? fields::text(m_answer, "csrf") : state()->csrf();
}

// Looks through the whole answer, so a voter hidden by the filter is still found; an unknown id
// gives an empty name.
QString AwardVotersScreen::nameOf(const QString &id) const
{
    for (const QJsonObject &v : objects(m_answer, "voters")) {
        if (fields::text(v, "id") == id)
            return fields::text(v, "name");
    }
    return {};
}

QVariantList AwardVotersScreen::menuFor(const QString &status, bool voted) const
{
    QVariantList out;
    for (const QString &key : award_voters_rules::menuKeys(status, voted))
        out.append(QVariantMap{{QStringLiteral("key"), key},
                               {QStringLiteral("label"), state()->t(key)},
                               {QStringLiteral("danger"), key == QLatin1String("remove")}});
    return out;
}

void AwardVotersScreen::bulkOne(const QString &bulkAction, const QString &id)
{
    bulkNow(bulkAction, {id});
}

void AwardVotersScreen::remove(const QString &id)
{
    removeNow(id);
}

void AwardVotersScreen::remindAll()
{
    remindAllNow();
}

void AwardVotersScreen::add(const QString &name, const QString &phone, const QString &email, bool invite)
{
    addNow(name, phone, email, invite);
}

// The arguments are taken by value because the coroutine can outlive the caller's strings. Empty
// ids are removed first, so a list holding nothing else posts nothing and returns false.
QCoro::Task<bool> AwardVotersScreen::bulkNow(QString bulkAction, QStringList ids)
{
    ids.removeAll(QString());
    if (busy() || ids.isEmpty())
        co_return false;
    const Params form = award_voters_rules::bulk(bulkAction, ids, csrf());
    const Saver::Write write = [this, form] { return send(form); };
    co_return co_await m_saver->save(write);
}

QCoro::Task<bool> AwardVotersScreen::removeNow(QString id)
{
    if (busy() || id.isEmpty())
        co_return false;
    const Params form = award_voters_rules::remove(id, csrf());
    const Saver::Write write = [this, form] { return send(form); };
    co_return co_await m_saver->save(write);
}

// With nobody to remind, the empty list is stopped by the check in bulkNow and nothing is posted.
QCoro::Task<bool> AwardVotersScreen::remindAllNow()
{
    const QString remind = QStringLiteral("remind");
    const QStringList ids = reminderIds();
    co_return co_await bulkNow(remind, ids);
}

void AwardVotersScreen::resetSheet()
{
    m_sheetError.clear();
    emit sheetChanged();
}

QCoro::Task<bool> AwardVotersScreen::addNow(QString name, QString phone, QString email, bool invite)
{
    if (busy())
        co_return false;
    m_sheetError.clear();
    emit sheetChanged();
    const Params form = award_voters_rules::add(name, phone, email, invite, csrf());
    const Saver::Write write = [this, form] { return send(form); };
    // The screen may be destroyed while the save is awaited, so the callback and the code after
    // the wait test this pointer before touching the screen. The result is a local of the
    // coroutine and can be returned either way.
    QPointer<AwardVotersScreen> self(this);
    Saver::Report report;
    report.refused = [self](const QString &message) {
        if (!self)
            return;
        self->m_sheetError = message;
        emit self->sheetChanged();
    };
    const bool saved = co_await m_saver->save(write, report);
    if (saved && self)
        emit added();
    co_return saved;
}

QCoro::Task<QString> AwardVotersScreen::send(Params form)
{
    const QJsonObject answer = co_await state()->api().form(path, form);
    co_return fields::text(answer, "message");
}
