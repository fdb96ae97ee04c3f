/*
 * Loads the room's results through a Loader and reshapes the answer into the one map that the page
 * and the export both read. A change in the loader runs loaded(), which replaces the whole map and
 * signals it; the export then works from that map without asking the service again. The exporting
 * flag keeps a second export from starting while one waits.
 */
#include "ui/voter_screens/results_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "core/i18n.h"
#include "ui/common/loader.h"
#include "ui/common/results_export.h"

#include <QPointer>

using namespace fields;

void ResultsScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    connect(m_loader, &Loader::changed, this, &ResultsScreen::loaded);
}

QCoro::Task<QVariant> ResultsScreen::fetch()
{
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("results"));
    co_return QVariant(answer);
}

void ResultsScreen::loaded()
{
    const QJsonObject data = m_loader->result().toJsonObject();
    const bool visible = flag(data, "visible");
    const bool final = flag(data, "final");

    QVariantList positions;
    // Hidden results leave the list empty even if the answer carries positions, and
    // showNoPositions stays false, so hidden is not mistaken for empty.
    if (visible) {
        for (const QJsonObject &position : objects(data, "positions")) {
            QVariantList candidates;
            for (const QJsonObject &candidate : objects(position, "candidates")) {
                // The map is built before append() runs, so candidates.isEmpty() holds just for
                // the first one: final votes of 5 and 3 give true and false, 0 and 0 give no
                // winner.
                const qint64 votes = whole(candidate, "votes");
                // The service sends the leader first; it wins only once the results are final and it
                // has at least one vote.
                candidates.append(QVariantMap{
                    {QStringLiteral("name"), text(candidate, "name")},
                    {QStringLiteral("percent"), number(candidate, "percent")},
                    {QStringLiteral("votes"), votes},
                    {QStringLiteral("winner"), final && candidates.isEmpty() && votes > 0},
                });
            }
            positions.append(QVariantMap{{QStringLiteral("name"), text(position, "name")},
                                         {QStringLiteral("candidates"), candidates}});
        }
    }
    m_results = QVariantMap{
        {QStringLiteral("room"), object(data, "room").toVariantMap()},
        {QStringLiteral("visible"), visible},
        {QStringLiteral("final"), final},
        {QStringLiteral("showNoPositions"), visible && positions.isEmpty()},
        {QStringLiteral("positions"), positions},
    };
    emit resultsChanged();
}

bool ResultsScreen::canExport() const
{
    return state() && state()->platform().files && m_results.value(QStringLiteral("visible")).toBool() &&
           !m_results.value(QStringLiteral("positions")).toList().isEmpty();
}

void ResultsScreen::setExporting(bool exporting)
{
    if (m_exporting == exporting)
        return;
    m_exporting = exporting;
    emit exportingChanged();
}

void ResultsScreen::exportAs(const QString &format)
{
    if (m_exporting || !canExport())
        return;
    if (format != QLatin1String("csv") && format != QLatin1String("pdf"))
        return;
    // The coroutine runs at once up to its first wait, so the exporting flag is already set when
    // this call returns.
    runExport(format);
}

// The format is taken by value because the caller's string may be gone once the coroutine resumes.
QCoro::Task<> ResultsScreen::runExport(QString format)
{
    // The screen can be destroyed during the wait; the pointer is then null and no member is
    // touched.
    QPointer<ResultsScreen> self(this);
    setExporting(true);
    co_await results_export::saveAs(this, format, m_results);
    if (self)
        setExporting(false);
}
