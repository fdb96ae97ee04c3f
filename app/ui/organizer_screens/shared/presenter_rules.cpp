/*
 * Turns the service's answers into the maps the presenter window draws, and picks the screen for
 * that window. meetingBoard() stands alone, builds on meeting_answer and chooses a mode. The
 * award, decision and election boards share one path: each gathers entries, has group() add shares
 * and winner marks, and hands the groups to board() for the common frame. A winner is marked only
 * once the award has ended, the decision is closed or the election is final.
 */
#include "ui/organizer_screens/shared/presenter_rules.h"

#include "core/fields.h"
#include "ui/organizer_screens/shared/meeting_answer.h"

#include <QRegularExpression>

#include <algorithm>

using namespace fields;

namespace presenter_rules {

Placement place(int screenCount, int chairScreen)
{
    // An index outside the list, such as the -1 of a failed search, counts as the first screen.
    const int chair = chairScreen >= 0 && chairScreen < screenCount ? chairScreen : 0;
    if (screenCount < 2)
        return {chair, false};
    // The first screen that is not the chair's: chair on 0 gives 1, chair on 2 of three gives 0.
    return {chair == 0 ? 1 : 0, true};
}

QVariantMap meetingBoard(const QJsonObject &answer)
{
    const meeting_answer::Quorum q = meeting_answer::quorum(answer);
    const QJsonObject room = object(answer, "room");
    QVariantMap board{
        {QStringLiteral("roomName"), text(room, "name")},
        {QStringLiteral("title"), text(object(answer, "meeting"), "title")},
        {QStringLiteral("live"), isObject(answer, "meeting")},
        {QStringLiteral("present"), q.present},
        {QStringLiteral("proxies"), q.proxies},
        {QStringLiteral("represented"), q.represented},
        {QStringLiteral("required"), q.required},
        {QStringLiteral("met"), q.met},
        {QStringLiteral("share"), meeting_answer::quorumShare(q)},
    };

    QVariantList agenda;
    // Kept in a named list, because the search for the current motion below holds an iterator into
    // it.
    const QList<QJsonObject> motions = objects(answer, "motions");
    for (const QJsonObject &m : motions) {
        agenda.append(QVariantMap{{QStringLiteral("number"), text(m, "number")},
                                  {QStringLiteral("title"), text(m, "title")},
                                  {QStringLiteral("state"), meeting_answer::motionState(m)}});
    }
    board.insert(QStringLiteral("agenda"), agenda);

    // The agenda is the fallback: without a current motion, or with a draft, the mode stays and
    // the board gets no "motion" entry, so readers have to look at the mode first.
    QString mode = QStringLiteral("agenda");
    if (isObject(answer, "current")) {
        const QJsonObject c = object(answer, "current");
        const QString state = meeting_answer::motionState(c);
        // A draft on the floor is not news for the hall yet.
        if (state != QLatin1String("draft")) {
            // "passed" and "failed" both lead to "result"; the "passed" field below tells them
            // apart.
            mode = state == QLatin1String("open") ? QStringLiteral("motion") : QStringLiteral("result");
            // The current motion's rule is on its entry in the list.
            const QString id = text(c, "id");
            const auto listed = std::find_if(motions.begin(), motions.end(),
                                             [&id](const QJsonObject &m) { return text(m, "id") == id; });
            // The current motion's own rule wins; the listed one counts only when that is empty
            // and the id was found.
            const QString majority = text(c, "majority").isEmpty() && listed != motions.end()
                                         ? text(*listed, "majority")
                                         : text(c, "majority");
            const bool open = mode == QLatin1String("motion");
            // While voting runs the hall sees how many voted, never how.
            const qint64 yes = open ? 0 : whole(c, "yes");
            const qint64 no = open ? 0 : whole(c, "no");
            const qint64 abstain = open ? 0 : whole(c, "abstain");
            // While voting is open the three zeros make a total of 0, so percentOf() gives 0 for
            // each share and only "voted" moves. Once closed, 30 yes, 10 no and 10 abstentions
            // give 60, 20 and 20 percent.
            board.insert(
                QStringLiteral("motion"),
                QVariantMap{{QStringLiteral("number"), text(c, "number")},
                            {QStringLiteral("title"), text(c, "title")},
                            {QStringLiteral("details"), text(c, "details")},
                            {QStringLiteral("voted"), whole(c, "voted")},
                            {QStringLiteral("twoThirds"), majority == QLatin1String("two_thirds")},
                            {QStringLiteral("passed"), state == QLatin1String("passed")},
                            {QStringLiteral("yes"), yes},
                            {QStringLiteral("no"), no},
                            {QStringLiteral("abstain"), abstain},
                            {QStringLiteral("yesShare"), meeting_answer::percentOf(yes, yes, no, abstain)},
                            {QStringLiteral("noShare"), meeting_answer::percentOf(no, yes, no, abstain)},
                            {QStringLiteral("abstainShare"), meeting_answer::percentOf(abstain, yes, no, abstain)}});
        }
    }
    board.insert(QStringLiteral("mode"), mode);
    return board;
}

QString shortLink(const QString &link)
{
    static const QRegularExpression scheme(QStringLiteral("^https?://"), QRegularExpression::CaseInsensitiveOption);
    // Trimmed before the pattern is applied, as it matches only at the very start and a leading
    // space would keep the scheme in. The loop below takes off every closing slash, not just one.
    QString out = link.trimmed();
    out.remove(scheme);
    while (out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

namespace {

// One line of a group before it is drawn. The boards fill it by position in braces, so the order
// of the fields matters.
struct Entry
{
    QString name;
    qint64 votes = 0;
    QString photo;
    // Below 0 means that no share was given, and group() then works it out from the votes;
    // awardBoard() leaves it so.
    double percent = -1; // the service's share when it gave one
};

// Builds one category, position or question. `total` comes from the caller and may include entries
// already cut off, so the shares shown need not add up to 100. `winner` gets the row within the
// entries passed in, not within the full answer.
QVariantMap group(const QString &name, const QList<Entry> &entries, qint64 total,
                  const std::function<bool(int row, const Entry &)> &winner)
{
    QVariantList out;
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &e = entries.at(i);
        // A given share is used as it is; otherwise 3 votes of 8 give 37.5, and a total of 0 gives
        // 0 instead of a division by zero.
        const double share = e.percent >= 0 ? e.percent : (total > 0 ? 100.0 * double(e.votes) / double(total) : 0.0);
        out.append(QVariantMap{{QStringLiteral("name"), e.name},
                               {QStringLiteral("votes"), e.votes},
                               {QStringLiteral("share"), std::clamp(share, 0.0, 100.0)},
                               {QStringLiteral("photo"), e.photo},
                               {QStringLiteral("winner"), winner(i, e)}});
    }
    return {{QStringLiteral("name"), name}, {QStringLiteral("total"), total}, {QStringLiteral("entries"), out}};
}

// The frame shared by the three result boards. `visible` travels as a flag beside the groups,
// which are filled in whatever it says.
QVariantMap board(const QString &title, const QString &subtitle, bool visible, bool final, const QString &link,
                  const QVariantList &groups)
{
    return {{QStringLiteral("title"), title},     {QStringLiteral("subtitle"), subtitle},
            {QStringLiteral("visible"), visible}, {QStringLiteral("final"), final},
            {QStringLiteral("link"), link},       {QStringLiteral("shortLink"), shortLink(link)},
            {QStringLiteral("groups"), groups}};
}

} // namespace

QVariantMap awardBoard(const QJsonObject &answer, int leaders)
{
    const QJsonObject award = object(answer, "award");
    const bool ended = text(award, "phase") == QLatin1String("ended");
    bool counted = false;
    QVariantList groups;
    for (const QJsonObject &category : objects(award, "categories")) {
        QList<Entry> entries;
        qint64 total = 0;
        for (const QJsonObject &n : objects(category, "nominees")) {
            // Turns true as soon as one nominee in any category comes with a vote count, which
            // tells "no counts sent" from "nobody voted".
            counted = counted || has(n, "votes");
            // A negative count is taken as 0, so it cannot pull the total down.
            const qint64 votes = std::max<qint64>(0, whole(n, "votes"));
            total += votes;
            entries.append({text(n, "name"), votes, text(n, "photo")});
        }
        // The order of the answer is not relied on here; nominees with equal votes keep it among
        // themselves.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &a, const Entry &b) { return a.votes > b.votes; });
        // The top count and the total are both taken before the cut. Votes of 5, 5, 3 and 2 with
        // three leaders keep a total of 15, so the shares are about 33.3, 33.3 and 20, and once
        // the award has ended both fives are marked as winners. With no votes at all nobody is.
        const qint64 top = entries.isEmpty() ? 0 : entries.first().votes;
        // A negative number of leaders counts as 0, and a shorter list stays whole.
        entries = entries.mid(0, std::max(0, leaders));
        groups.append(group(text(category, "name"), entries, total,
                            [ended, top](int, const Entry &e) { return ended && top > 0 && e.votes == top; }));
    }
    // Live results show at any time; without them the award must have ended and the answer must
    // have brought counts.
    const bool visible = flag(award, "live_results") || (ended && counted);
    return board(text(award, "name"), text(award, "organization"), visible, ended, text(award, "link"), groups);
}

// Unlike the other two boards this one is a single group, with all options in the answer's order
// and none cut off.
QVariantMap decisionBoard(const QJsonObject &answer)
{
    const QJsonObject decision = object(answer, "decision");
    const bool closed = text(decision, "state") == QLatin1String("closed");
    const QString leader = text(decision, "leader");
    QList<Entry> entries;
    qint64 sum = 0;
    for (const QJsonObject &o : objects(decision, "options")) {
        const qint64 votes = std::max<qint64>(0, whole(o, "votes"));
        sum += votes;
        entries.append({text(o, "label"), votes, QString(), number(o, "percent")});
    }
    // The service's own total wins; the sum of the options stands in only when there is none.
    const qint64 total = has(decision, "total") ? whole(decision, "total") : sum;
    // The leader is matched by its label, so the two texts have to be equal. A closed decision
    // without a leader marks no option.
    const QVariantMap question =
        group(text(decision, "question"), entries, total,
              [closed, leader](int, const Entry &e) { return closed && !leader.isEmpty() && e.name == leader; });
    return board(text(decision, "question"), text(decision, "room"), flag(decision, "results_visible"), closed,
                 text(decision, "link"), {question});
}

// The candidates stay in the answer's order, unlike the award's nominees, and both the cut and the
// winner go by that order.
QVariantMap electionBoard(const QJsonObject &answer, int leaders)
{
    const bool final = flag(answer, "final");
    QVariantList groups;
    for (const QJsonObject &position : objects(answer, "positions")) {
        QList<Entry> entries;
        qint64 total = 0;
        for (const QJsonObject &c : objects(position, "candidates")) {
            const qint64 votes = std::max<qint64>(0, whole(c, "votes"));
            total += votes;
            entries.append({text(c, "name"), votes, text(c, "photo"), number(c, "percent")});
        }
        entries = entries.mid(0, std::max(0, leaders));
        // Only the first row can win, and only with votes, so a position has one winner at most,
        // even with equal counts.
        groups.append(group(text(position, "name"), entries, total,
                            [final](int row, const Entry &e) { return final && row == 0 && e.votes > 0; }));
    }
    const QJsonObject room = object(answer, "room");
    // An election has no link, so both link fields of its board are empty.
    return board(text(room, "name"), text(room, "organization"), flag(answer, "visible"), final, QString(), groups);
}

} // namespace presenter_rules
