#pragma once

#include "core/kelvora_api.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// The rules of the organizer's decisions: what each write sends, what a decision's card says, what is
// shared, and a decision as the results files take it. Plain functions, so that every case is a table.
namespace org_decisions_rules {

// A page post to "<dir>/decisions" (`organizer_kit::dir`), fields in order.
struct Write
{
    QString path;
    Params fields;
};

// What the organizer typed and chose for a new decision.
struct NewDecision
{
    QString question;
    QString details;
    QString answers; // one per line, sent as typed
    QDateTime closesAt;
    QString audience; // "public" or "members"
    QString results;  // "live" or "after"
};

// Who may answer, as sent: a public room sends the organizer's choice; a members' room offers no choice
// and always sends "members", so that a members' decision is never open to anyone with a phone.
QString audienceSent(bool publicRoom, const QString &chosen);

Write create(bool publicRoom, const QString &dir, const QString &csrf, const NewDecision &decision);
Write close(const QString &dir, const QString &csrf, const QString &id);
Write remove(const QString &dir, const QString &csrf, const QString &id);

// The answers a new decision starts with, one per line, in the program's language.
QString defaultAnswers(const QString &lang);

// The text shared on WhatsApp: the question, a line break and the decision's address (an empty line
// when it has none, never "null").
QString shareText(const QJsonObject &decision);

// A decision as its card shows it: {id, question, state, open, closed, stateLabel, votesLabel,
// audienceLabel, options: [{label, percent, votes, winner}]}. `t` gives a text by key with {n}.
using Texts = std::function<QString(const QString &key, const QString &n)>;
QVariantMap card(const QJsonObject &decision, const Texts &t);

// A decision in the shape the results files read (`results_export`): the room, whether it is final, and
// the question as the one "position" whose "candidates" are the answers, the winner marked.
QVariantMap asResults(const QJsonObject &decision, const QVariantMap &room);

} // namespace org_decisions_rules
