/*
 * Loads one award and flattens it into the page's single list of rows. fetch() brings the award
 * map, and each change of the loader runs updateRows(), which rebuilds the header, category and
 * nominee rows from the loader's result; a new column count does the same without asking the
 * service again. voteEnded() keeps the notice and the "voted" poster values, starts the timer that
 * hides the notice, and reloads for fresh counts. The loader exists only from start() on, so code
 * that can run earlier checks it for null.
 */
#include "ui/awards_screens/award_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/awards_screens/awards_rules.h"
#include "ui/common/formats.h"
#include "ui/common/loader.h"
#include "ui/common/web_page.h"

AwardScreen::AwardScreen(QObject *parent)
    : Screen(parent)
    , m_rows(new MapListModel({QStringLiteral("kind"), QStringLiteral("cells")}, QStringLiteral("id"), this))
{
    // Single shot: the notice is hidden once per vote, and the next vote starts the timer again.
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(defaultNoticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, &AwardScreen::hideNotice);
}

void AwardScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    connect(m_loader, &Loader::changed, this, &AwardScreen::updateRows);
}

void AwardScreen::setColumns(int columns)
{
    // At least one card per row, so a page that has no width yet and passes 0 still gets a usable
    // layout.
    columns = std::max(columns, 1);
    if (columns == m_columns)
        return;
    m_columns = columns;
    emit columnsChanged();
    updateRows();
}

void AwardScreen::setNoticeMs(int ms)
{
    if (ms == m_noticeTimer.interval())
        return;
    m_noticeTimer.setInterval(ms);
    emit noticeMsChanged();
}

void AwardScreen::updateRows()
{
    // Runs before start() too, when setColumns() is called early; without a result the list is
    // simply emptied.
    if (!m_loader || !m_loader->hasResult()) {
        m_rows->setRows(QVariantList());
        return;
    }
    const QVariantMap award = m_loader->result().toMap();
    const bool vote = awards::canVote(award);
    QVariantMap head = header(award);
    // The header row needs a fixed id, since the model tells rows apart by "id". Both inserts come
    // after header(), whose map has neither field.
    head.insert(QStringLiteral("id"), QStringLiteral("head"));
    head.insert(QStringLiteral("kind"), QStringLiteral("head"));
    QVariantList rows{head};
    const QVariantList categories = fields::objects(award, QStringLiteral("categories"));
    for (qsizetype i = 0; i < categories.size(); ++i) {
        const QVariantMap category = categories.at(i).toMap();
        const QVariantList nominees = fields::objects(category, QStringLiteral("nominees"));
        // Categories are told apart by their place too: ids may repeat or be missing.
        const QString key = QStringLiteral("%1:%2").arg(i).arg(fields::text(category, QStringLiteral("id")));
        // The second category with id 12 has the key "1:12", so its title row is "category:1:12"
        // and its card rows get the prefix "nominees:1:12:". The differing prefixes keep title and
        // card rows apart within one category.
        rows.append(QVariantMap{{QStringLiteral("id"), QStringLiteral("category:") + key},
                                {QStringLiteral("kind"), QStringLiteral("category")},
                                {QStringLiteral("title"), fields::text(category, QStringLiteral("name"))},
                                {QStringLiteral("empty"), nominees.isEmpty()}});
        QVariantList cards;
        for (const QVariant &item : nominees) {
            const QVariantMap nominee = item.toMap();
            cards.append(QVariantMap{{QStringLiteral("id"), fields::text(nominee, QStringLiteral("id"))},
                                     {QStringLiteral("nominee"), nominee},
                                     {QStringLiteral("votesText"), votesText(nominee)}});
        }
        // The id is passed on as the service sent it, number or text, unlike the row ids, which
        // are always text.
        const QVariantMap which{{QStringLiteral("id"), category.value(QStringLiteral("id"))},
                                {QStringLiteral("name"), fields::text(category, QStringLiteral("name"))}};
        for (const QVariant &row : cardRows(cards, m_columns, QStringLiteral("nominees:") + key + QLatin1Char(':'))) {
            // cardRows() only groups the cards; the category and the right to vote are added to
            // each group, so a row can be drawn and voted from without looking at its neighbours.
            QVariantMap cells = row.toMap();
            cells.insert(QStringLiteral("kind"), QStringLiteral("nominees"));
            cells.insert(QStringLiteral("category"), which);
            cells.insert(QStringLiteral("canVote"), vote);
            rows.append(cells);
        }
    }
    m_rows->setRows(rows);
}

void AwardScreen::setAwardId(const QString &id)
{
    // Only stores the id. fetch() reads it when a load runs, so it has to be set before the load
    // that should use it.
    if (id == m_awardId)
        return;
    m_awardId = id;
    emit awardIdChanged();
}

QCoro::Task<QVariant> AwardScreen::fetch()
{
    const Params params{{QStringLiteral("id"), m_awardId}};
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("award"), params);
    const QJsonValue award = answer.value(QLatin1String("award"));
    // An answer without an award object becomes an empty map, not a failure; the header then shows
    // empty texts.
    co_return award.isObject() ? QVariant(award.toObject().toVariantMap()) : QVariant(QVariantMap());
}

QVariantMap AwardScreen::header(const QVariantMap &award) const
{
    using namespace fields;
    QString dates;
    // dateLine() picks both the label and the date that belongs to it; without a `voting_end` the
    // line stays "".
    if (const auto line = awards::dateLine(award))
        dates = state()->t(line->labelKey) + QStringLiteral(": ") + formats::dateTime(state()->lang(), line->date);
    return {{QStringLiteral("name"), text(award, QStringLiteral("name"))},
            {QStringLiteral("organization"), text(award, QStringLiteral("organization"))},
            {QStringLiteral("logo"), text(award, QStringLiteral("logo"))},
            {QStringLiteral("phase"), award.value(QStringLiteral("phase"))},
            {QStringLiteral("codeText"),
             state()->t(QStringLiteral("code")) + QLatin1Char(' ') + text(award, QStringLiteral("code"))},
            {QStringLiteral("dateLine"), dates},
            {QStringLiteral("liveResultsOff"), !flag(award, QStringLiteral("live_results"))}};
}

bool AwardScreen::canVote(const QVariantMap &award) const
{
    return awards::canVote(award);
}

QString AwardScreen::votesText(const QVariantMap &nominee) const
{
    // A missing or null count means the votes are hidden and gives "", whereas a count of 0 is
    // still written out.
    if (!fields::has(nominee, QStringLiteral("votes")))
        return {};
    const TextParams params{{QStringLiteral("n"), formats::fmtNum(fields::number(nominee, QStringLiteral("votes")))}};
    return state()->t(QStringLiteral("votes_n"), params);
}

void AwardScreen::share(const QVariantMap &award) const
{
    // Name and link go on separate lines of the one message.
    const QString text =
        fields::text(award, QStringLiteral("name")) + QLatin1Char('\n') + fields::text(award, QStringLiteral("link"));
    web_page::open(*state(), web_page::whatsAppLink(text));
}

QVariantMap AwardScreen::posterArgs(const QVariantMap &award, const QString &category, const QString &kind,
                                    const QVariantMap &nominee) const
{
    return awards::posterArgs(award, category, kind, nominee);
}

void AwardScreen::voteEnded(const QVariant &result, const QVariantMap &award, const QString &category,
                            const QVariantMap &nominee)
{
    // Closed without a confirmed vote.
    if (!result.isValid() || result.isNull() || result.typeId() != QMetaType::QString)
        return;
    // An empty text still counts as a confirmed vote and gets the general wording instead; only a
    // result that is not a string was turned away above.
    const QString text = result.toString();
    m_notice = text.isEmpty() ? state()->t(QStringLiteral("poster_after_vote")) : text;
    m_noticeShown = true;
    // posterArgs() prefers the nominee's own link, so the award's link is written over it in a
    // copy. The "voted" poster thus leads to the award, while the caller's nominee map is
    // untouched.
    QVariantMap voted = nominee;
    voted.insert(QStringLiteral("link"), award.value(QStringLiteral("link")));
    m_votedPoster = awards::posterArgs(award, category, QStringLiteral("voted"), voted);
    emit noticeChanged();
    // Starting a timer that is already running begins its interval anew, so a second vote's notice
    // gets its full time.
    m_noticeTimer.start();
    // Vote counts have changed.
    if (m_loader)
        m_loader->reload();
}

void AwardScreen::hideNotice()
{
    // When the notice is closed by hand the timer is still pending; left running, it could fire
    // later for nothing. The text itself is kept, only the shown flag drops.
    m_noticeTimer.stop();
    if (!m_noticeShown)
        return;
    m_noticeShown = false;
    emit noticeChanged();
}
