#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

// The rules of the organizer's dashboard: how it lays out its counters and tools, what the room card says
// and where each tool leads.
namespace organizer_rules {

// The gap between the rows and the columns of the dashboard's grids.
constexpr double gridGap = 10;

// A tool's label on two balanced lines: split between words where the longer line is shortest (the
// earliest such place on a tie). A label of fewer than two words comes back as it is.
QString twoLines(const QString &label);

// The columns and row heights of the counters and of the tools, for the width the screen has and the
// platform's text scale.
int statColumns(double width);
int toolColumns(double width);
double statRowHeight(double textScale);
double toolRowHeight(double textScale);

// The room card's voting line: the closing date while voting runs or after it, else the opening date;
// none when the room has no closing date.
struct VotingLine
{
    QString labelKey; // "voting_ends" or "voting_opens"
    QJsonValue date;
};
std::optional<VotingLine> votingLine(const QJsonObject &room);

// What the room card's share button sends (name, line break, link): only for a public room with a link.
std::optional<QString> shareText(const QJsonObject &room);

// What the hall's window shows for the room: {kind: "award", itemId: the room's `award`} for a public
// room, {kind: "election"} (the room's own results) otherwise; empty for a public room without its award
// id, which then cannot be shown.
QVariantMap presentation(const QJsonObject &room);

// The six counters in their order: the label's key (by room kind) and the field of `numbers`.
struct Counter
{
    QString labelKey;
    QString field;
};
QList<Counter> counters(bool publicRoom);

// A tool's icon (a Material icon name), and the route of the program's own screen for it ("" for the
// tools that are pages of the service's site).
QString toolIcon(const QString &key);
QString toolRoute(const QString &key);

} // namespace organizer_rules
