#pragma once

#include "context.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

// What the service derives from a room's settings and dates.
namespace Rooms {
// "upcoming", "nomination", "voting" or "ended", from the dates and the sandbox clock.
QString phase(const QVariantMap &room);
// Results may be shown when the room allows live results or voting has ended.
bool resultsVisible(const QVariantMap &room);
QVariantMap byId(const Db &db, qint64 id);
// The room as the screens' headers read it: id, type, name, organization, code, phase, dates, logo,
// link, live_results.
QJsonObject header(const Ctx &ctx, const QVariantMap &room);
// The public address of an award ("vote/4CC1EF") and of one of its nominees.
QString link(const Ctx &ctx, const QVariantMap &room);
QString nomineeLink(const Ctx &ctx, const QVariantMap &room, const QString &nomineeCode);
// A decision's state: "upcoming", "open" or "closed", from its dates (or an early close).
QString decisionState(const QVariantMap &decision);
// A decision's answers in order (`id`, `label`, `votes`), their total, and the one answer with the most
// votes (empty when none has a vote or two share the most).
struct DecisionTally
{
    QList<QVariantMap> options;
    qint64 total = 0;
    QString leader;
};
DecisionTally decisionTally(const Db &db, qint64 decisionId);
// Who answered a decision: a member by phone number when known (so that the same person cannot
// answer again by SMS), else by account.
QString voterKey(const QVariantMap &account);
QString phoneKey(const QString &phone);
// A share in percent with one decimal.
double percent(qint64 part, qint64 whole);
// The votes of a room by position, in the positions' order: each approved candidate (`id`, `name`,
// `photo`, `votes`), most votes first, and the position's total.
struct Tally
{
    qint64 id = 0;
    QString name;
    qint64 total = 0;
    QList<QVariantMap> candidates;
};
QList<Tally> tally(const Db &db, const QVariantMap &room);
// The address of a picture kept by the sandbox, or "" when there is none.
QString media(const Ctx &ctx, const QVariant &file);
} // namespace Rooms
