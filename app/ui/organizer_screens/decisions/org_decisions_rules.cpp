/*
 * Turns a decision's JSON into what the screen needs and the organizer's input into form posts,
 * without keeping any state. The write builders pair the "/decisions" path with fields whose
 * "action" value tells create, close and delete apart. On the reading side, card flattens one
 * decision into display values, and asResults runs on top of card so that an exported file marks
 * the same winner as the list does.
 */
#include "ui/organizer_screens/decisions/org_decisions_rules.h"

#include "core/fields.h"
#include "ui/common/date_pick.h"
#include "ui/common/formats.h"

#include <QJsonArray>

namespace org_decisions_rules {

QString audienceSent(bool publicRoom, const QString &chosen)
{
    // In a members' room the choice is ignored. In a public room only the exact text "members"
    // narrows the audience; an empty or unknown choice falls through to "public".
    if (!publicRoom)
        return QStringLiteral("members");
    return chosen == QLatin1String("members") ? chosen : QStringLiteral("public");
}

Write create(bool publicRoom, const QString &dir, const QString &csrf, const NewDecision &decision)
{
    // Question and details are trimmed, while the answers keep their line breaks and spaces. The
    // audience goes through audienceSent, so the room's rule holds whatever the form passed in.
    // For the results, anything other than "after" is sent as "live", an empty value included.
    return {dir + QStringLiteral("/decisions"),
            {{QStringLiteral("csrf_token"), csrf},
             {QStringLiteral("action"), QStringLiteral("create")},
             {QStringLiteral("question"), decision.question.trimmed()},
             {QStringLiteral("details"), decision.details.trimmed()},
             {QStringLiteral("options"), decision.answers},
             {QStringLiteral("opens_at"), QString()},
             {QStringLiteral("closes_at"), date_pick::webTime(decision.closesAt)},
             {QStringLiteral("audience"), audienceSent(publicRoom, decision.audience)},
             {QStringLiteral("results"),
              decision.results == QLatin1String("after") ? decision.results : QStringLiteral("live")}}};
}

Write close(const QString &dir, const QString &csrf, const QString &id)
{
    // The path and the token field are the same as for create and remove; only "action" and the id
    // say what happens to which decision.
    return {dir + QStringLiteral("/decisions"),
            {{QStringLiteral("csrf_token"), csrf},
             {QStringLiteral("action"), QStringLiteral("close")},
             {QStringLiteral("id"), id}}};
}

Write remove(const QString &dir, const QString &csrf, const QString &id)
{
    return {dir + QStringLiteral("/decisions"),
            {{QStringLiteral("csrf_token"), csrf},
             {QStringLiteral("action"), QStringLiteral("delete")},
             {QStringLiteral("id"), id}}};
}

QString defaultAnswers(const QString &lang)
{
    // Any language code other than exactly "sw" gets the English answers. The line breaks matter:
    // one string carries all three answers in the one-per-line form that NewDecision::answers
    // uses.
    return lang == QLatin1String("sw") ? QStringLiteral("Ndiyo\nHapana\nSijaamua") : QStringLiteral("Yes\nNo\nAbstain");
}

QString shareText(const QJsonObject &decision)
{
    return fields::text(decision, "question") + QLatin1Char('\n') + fields::text(decision, "link");
}

QVariantMap card(const QJsonObject &decision, const Texts &t)
{
    const QString state = fields::text(decision, "state");
    const bool closed = state == QLatin1String("closed");
    const QString leader = fields::text(decision, "leader");
    // A winner is marked only once the decision is closed and "leader" really is a string. Without
    // the type check, a missing or null leader read as empty text could match an option whose
    // label is empty too.
    const bool hasLeader = closed && decision.value(QLatin1String("leader")).isString();
    QVariantList options;
    for (const QJsonObject &o : fields::objects(decision, "options")) {
        const QString label = fields::text(o, "label");
        // The winner is found by comparing labels, as the leader is given by its text. With leader
        // "Yes" on a closed decision, the option labelled "Yes" gets true and "No" gets false;
        // while the decision is open, both get false.
        options.append(QVariantMap{{QStringLiteral("label"), label},
                                   {QStringLiteral("percent"), fields::number(o, "percent")},
                                   {QStringLiteral("votes"), fields::number(o, "votes")},
                                   {QStringLiteral("winner"), hasLeader && label == leader}});
    }
    // The state is used twice here: it picks the label's key, so "closed" asks for "state_closed",
    // and it sets the open and closed flags. A state that is neither leaves both flags false. An
    // audience other than "public" is labelled as members only.
    return {{QStringLiteral("id"), fields::text(decision, "id")},
            {QStringLiteral("question"), fields::text(decision, "question")},
            {QStringLiteral("state"), state},
            {QStringLiteral("open"), state == QLatin1String("open")},
            {QStringLiteral("closed"), closed},
            {QStringLiteral("stateLabel"), t(QStringLiteral("state_") + state, {})},
            {QStringLiteral("votesLabel"),
             t(QStringLiteral("votes_n"), formats::fmtNum(fields::number(decision, "total")))},
            {QStringLiteral("audienceLabel"),
             t(fields::text(decision, "audience") == QLatin1String("public") ? QStringLiteral("anyone_can_vote")
                                                                             : QStringLiteral("members_only"),
               {})},
            {QStringLiteral("options"), options}};
}

QVariantMap asResults(const QJsonObject &decision, const QVariantMap &room)
{
    // The card is built with a function that returns empty texts, because none of the translated
    // labels is read below. Only the options, the question and the closed flag are taken from it.
    const QVariantMap shown = card(decision, [](const QString &, const QString &) { return QString(); });
    QVariantList candidates;
    for (const QVariant &o : shown.value(QStringLiteral("options")).toList()) {
        const QVariantMap option = o.toMap();
        // Each option is copied under the key names of the results shape: "label" becomes "name",
        // and votes, percent and winner keep their values.
        candidates.append(QVariantMap{{QStringLiteral("name"), option.value(QStringLiteral("label"))},
                                      {QStringLiteral("votes"), option.value(QStringLiteral("votes"))},
                                      {QStringLiteral("percent"), option.value(QStringLiteral("percent"))},
                                      {QStringLiteral("winner"), option.value(QStringLiteral("winner"))}});
    }
    // "final" follows the closed flag, so results exported from a decision that is still open are
    // marked as not final.
    return {{QStringLiteral("room"), room},
            {QStringLiteral("final"), shown.value(QStringLiteral("closed"))},
            {QStringLiteral("positions"),
             QVariantList{QVariantMap{{QStringLiteral("name"), shown.value(QStringLiteral("question"))},
                                      {QStringLiteral("candidates"), candidates}}}}};
}

} // namespace org_decisions_rules
