#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Rules of the awards list and the award page that do not depend on the screen.
namespace awards {

// The filter chips of the awards list, in their order; "top" ranks the awards by people who voted.
const QStringList &phases();

// The colours of a rank badge: a gradient (gold, silver, bronze for 1 to 3, white text) or, from rank 4
// on, a flat pale lavender with purple text (`from` == `to`).
struct RankLook
{
    QColor from;
    QColor to;
    QColor text;
    bool operator==(const RankLook &) const = default;
};
RankLook rankLook(int rank);

// The date line of an award's header: the key of its label and the date shown. None without
// `voting_end`. The label is "voting_ends" while voting, "phase_ended" once ended, else "voting_opens";
// the date goes with the label: `voting_start` when it says when voting opens (every phase before
// voting: "upcoming", "nomination", or none), else `voting_end`, as the room header shows it.
struct DateLine
{
    QString labelKey;
    QVariant date;
};
std::optional<DateLine> dateLine(const QVariantMap &award);

// Whether nominees get a vote button: the award is in "voting" and its `free_votes` is JSON true.
bool canVote(const QVariantMap &award);

// What the award page hands to a poster page (route "poster"), from its award and nominee maps. `kind`
// is "campaign" or "voted". The result holds kind, award, category, name, link, logo, photo and code
// (logo, photo and code are "" when there is none).
QVariantMap posterArgs(const QVariantMap &award, const QString &category, const QString &kind,
                       const QVariantMap &nominee);

} // namespace awards
