/*
 * Loads the room's decisions, shows them as cards and carries out the organizer's actions on them.
 * Each load replaces the form token, the raw decisions and the card rows together. The actions
 * then look an id up in the raw decisions and do nothing when it is not there. Writes pass through
 * the saver, whose busy state the screen repeats, while exports have a flag of their own.
 */
#include "ui/organizer_screens/decisions/org_decisions_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/results_export.h"
#include "ui/common/web_page.h"
#include "ui/organizer_screens/shared/organizer_kit.h"

#include <QPointer>

void OrgDecisionsScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    m_saver = new Saver(this);
    // The names listed here must match the keys that card produces, and "id" is the key that
    // identifies a row.
    m_rows = new MapListModel({QStringLiteral("question"), QStringLiteral("state"), QStringLiteral("open"),
                               QStringLiteral("closed"), QStringLiteral("stateLabel"), QStringLiteral("votesLabel"),
                               QStringLiteral("audienceLabel"), QStringLiteral("options")},
                              QStringLiteral("id"), this);
    connect(m_saver, &Saver::busyChanged, this, &OrgDecisionsScreen::busyChanged);
    connect(m_loader, &Loader::changed, this, &OrgDecisionsScreen::take);
}

QCoro::Task<QVariant> OrgDecisionsScreen::fetch()
{
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("decisions"));
    co_return QVariant(answer);
}

void OrgDecisionsScreen::take()
{
    // The loader can signal a change with no result to show; the rows and the token of the last
    // load then stay as they are.
    if (!m_loader->hasResult())
        return;
    const QJsonObject answer = m_loader->result().toJsonObject();
    m_csrf = fields::text(answer, "csrf");
    // The raw objects are kept beside the rows because sharing and exporting need fields that the
    // rows do not carry, such as "link" and "leader".
    m_decisions = fields::objects(answer, "decisions");
    const AppState *session = state();
    // An empty n means that the text has no number to fill in, so the key is looked up without
    // parameters.
    const org_decisions_rules::Texts t = [session](const QString &key, const QString &n) {
        return n.isEmpty() ? session->t(key) : session->t(key, {{QStringLiteral("n"), n}});
    };
    QList<QVariantMap> rows;
    for (const QJsonObject &d : std::as_const(m_decisions))
        rows.append(org_decisions_rules::card(d, t));
    m_rows->setRows(rows);
    emit loaded();
}

QJsonObject OrgDecisionsScreen::decisionOf(const QString &id) const
{
    for (const QJsonObject &d : m_decisions) {
        // The empty check keeps an empty id from matching a decision whose own id reads as empty
        // text. The empty object returned at the end is what callers test for "not found".
        if (!id.isEmpty() && fields::text(d, "id") == id)
            return d;
    }
    return {};
}

QString OrgDecisionsScreen::questionOf(const QString &id) const
{
    return fields::text(decisionOf(id), "question");
}

void OrgDecisionsScreen::close(const QString &id)
{
    // The task is not awaited: a QCoro task starts at once and runs on after its handle is
    // dropped. A caller that needs the outcome uses closeNow.
    closeNow(id);
}

void OrgDecisionsScreen::remove(const QString &id)
{
    removeNow(id);
}

// The id is taken by value, since a reference could dangle once the coroutine is suspended.
QCoro::Task<bool> OrgDecisionsScreen::closeNow(QString id)
{
    if (decisionOf(id).isEmpty())
        co_return false;
    const org_decisions_rules::Write write = org_decisions_rules::close(organizer_kit::dir(*state()), m_csrf, id);
    co_return co_await save(write);
}

QCoro::Task<bool> OrgDecisionsScreen::removeNow(QString id)
{
    if (decisionOf(id).isEmpty())
        co_return false;
    const org_decisions_rules::Write write = org_decisions_rules::remove(organizer_kit::dir(*state()), m_csrf, id);
    co_return co_await save(write);
}

QCoro::Task<bool> OrgDecisionsScreen::save(org_decisions_rules::Write write)
{
    // The lambda carries its own copy of the write, so the request does not depend on the caller's
    // variables.
    const Saver::Write run = [this, write] { return send(write); };
    const bool saved = co_await m_saver->save(run);
    co_return saved;
}

QCoro::Task<QString> OrgDecisionsScreen::send(org_decisions_rules::Write write)
{
    co_return co_await state()->api().page(write.path, write.fields);
}

void OrgDecisionsScreen::share(const QString &id)
{
    const QJsonObject decision = decisionOf(id);
    if (!decision.isEmpty())
        web_page::open(*state(), web_page::whatsAppLink(org_decisions_rules::shareText(decision)));
}

bool OrgDecisionsScreen::canExport() const
{
    return state() && state()->platform().files;
}

void OrgDecisionsScreen::exportAs(const QString &id, const QString &format)
{
    const QJsonObject decision = decisionOf(id);
    // The running flag is checked first, so a second export asked for while one is under way is
    // dropped, not queued.
    if (m_exporting || !canExport() || decision.isEmpty())
        return;
    if (format != QLatin1String("csv") && format != QLatin1String("pdf"))
        return;
    const std::optional<QJsonObject> room = state()->room();
    // Without a room the results get an empty map in its place, and the export still runs.
    runExport(org_decisions_rules::asResults(decision, room ? room->toVariantMap() : QVariantMap()), format);
}

QCoro::Task<> OrgDecisionsScreen::runExport(QVariantMap results, QString format)
{
    // The screen may be destroyed while the save is awaited. The guarded pointer tells so
    // afterwards, and then neither the flag nor the signal may be touched.
    QPointer<OrgDecisionsScreen> self(this);
    m_exporting = true;
    emit exportingChanged();
    co_await results_export::saveAs(this, format, results);
    if (!self)
        co_return;
    m_exporting = false;
    emit exportingChanged();
}
