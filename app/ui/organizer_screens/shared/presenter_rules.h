#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

// What the presenter window shows the hall, as plain functions of the service's answers, and where the
// window goes. Every board is a map the window's QML reads as it is.
namespace presenter_rules {

// Where the presenter opens: full screen on a screen other than the chair's (the first such, in the
// system's order) when there is one; else a normal window on the chair's screen, which the chair can
// move. A chair's screen outside 0..screenCount-1 counts as the first.
struct Placement
{
    int screen = 0;
    bool fullScreen = false;
    bool operator==(const Placement &) const = default;
};
Placement place(int screenCount, int chairScreen);

// The meeting from the chair's "meeting" answer:
// {roomName, title, live, present, proxies, represented, required, met, share,
//  mode: "motion" (a motion is open), "result" (the motion on the floor was closed) or "agenda" (none yet),
//  motion: {number, title, details, voted, twoThirds, passed, yes, no, abstain, yesShare, noShare, abstainShare},
//  agenda: [{number, title, state}]}.
// While a motion is open only the count of votes received is shown, never the split so far.
QVariantMap meetingBoard(const QJsonObject &answer);

// Live results: {title, subtitle, visible (results may be shown), final (voting has ended), link,
// shortLink, groups: [{name, total, entries: [{name, votes, share, photo, winner}]}]}.
//
// An award ("award" answer): per category its `leaders` nominees with the most votes (equal counts keep
// the service's order). Results show when `live_results` is true, or once voting ended when the service
// sent the counts. Once ended, every nominee with the category's highest count above 0 is a winner.
QVariantMap awardBoard(const QJsonObject &answer, int leaders);
// A decision ("decision" answer): one group, the question, with every answer in the service's order.
// Results show when `results_visible` is true; the winner is the `leader` of a closed decision (none on
// a tie).
QVariantMap decisionBoard(const QJsonObject &answer);
// The room's election ("results" answer): per position its `leaders` first candidates in the service's
// order; once final the first one is the winner when it has a vote. No link: members vote on their own
// ballot.
QVariantMap electionBoard(const QJsonObject &answer, int leaders);

// The link as the hall reads it: without "http://" or "https://" and without a trailing "/".
QString shortLink(const QString &link);

} // namespace presenter_rules
