/*
 * Translates between the meeting's JSON answer and the screens, holding no state. The action
 * functions all go through one helper that puts "do" first, and the token is added separately by
 * withToken as the last step before sending. The other functions read an answer and settle its
 * gaps: a missing title, name or proxy limit, and which members may still give a proxy.
 */
#include "ui/organizer_screens/meeting/meeting_rules.h"

#include "core/fields.h"

#include <QSet>

#include <algorithm>

using namespace fields;

namespace meeting_rules {

QString quorumDefault(const QString &type, qint64 membersTotal)
{
    // Every type other than "count" gets "50", an unknown one included.
    if (type != QLatin1String("count"))
        return QStringLiteral("50");
    // Adding the remainder rounds up without risking an overflow near the largest number: 7
    // members give 3 + 1 = 4, and 8 give 4 + 0 = 4. No members, or a negative total, gives 0,
    // which the clamp below raises to 1; 250000 members give 125000, which it lowers to 100000.
    const qint64 half = membersTotal <= 0 ? 0 : membersTotal / 2 + membersTotal % 2;
    return QString::number(std::clamp<qint64>(half, 1, 100000));
}

static Params action(const char *what, Params further = {})
{
    // "do" is placed before the further fields are appended, so each action's own fields keep the
    // order in which its function lists them.
    Params out{{QStringLiteral("do"), QString::fromLatin1(what)}};
    out.append(further);
    return out;
}

Params start(const QString &title, const QString &quorumType, const QString &quorumValue, const QString &proxyMax)
{
    return action("start", {{QStringLiteral("title"), title.trimmed()},
                            {QStringLiteral("quorum_type"), quorumType},
                            {QStringLiteral("quorum_value"), quorumValue.trimmed()},
                            {QStringLiteral("proxy_max"), proxyMax}});
}

Params addMotion(const QString &title, const QString &details, const QString &majority)
{
    return action("add_motion", {{QStringLiteral("title"), title.trimmed()},
                                 {QStringLiteral("details"), details.trimmed()},
                                 {QStringLiteral("majority"), majority}});
}

Params openMotion(const QString &motionId)
{
    return action("open_motion", {{QStringLiteral("motion_id"), motionId}});
}

Params closeMotion(const QString &motionId, const QString &yes, const QString &no, const QString &abstain)
{
    // Blank counts become "0" and others are only trimmed: " 12 " is sent as "12". Text that is
    // not a number passes through unchanged.
    const auto count = [](const QString &text) {
        const QString t = text.trimmed();
        return t.isEmpty() ? QStringLiteral("0") : t;
    };
    return action("close_motion", {{QStringLiteral("motion_id"), motionId},
                                   {QStringLiteral("hand_yes"), count(yes)},
                                   {QStringLiteral("hand_no"), count(no)},
                                   {QStringLiteral("hand_abstain"), count(abstain)}});
}

Params deleteMotion(const QString &motionId)
{
    return action("delete_motion", {{QStringLiteral("motion_id"), motionId}});
}

Params end()
{
    return action("end");
}

Params markPresent(qint64 memberId, bool present)
{
    // Marking and taking back are two separate actions with the same field, so the flag itself is
    // never sent.
    return action(present ? "mark_present" : "unmark_present",
                  {{QStringLiteral("member_id"), QString::number(memberId)}});
}

Params setProxyLimit(int limit)
{
    // The limit is sent as given; the range 0 to 5 is applied only by limitShown.
    return action("proxy_max", {{QStringLiteral("proxy_max"), QString::number(limit)}});
}

Params addProxy(const QString &giverId, const QString &holderId)
{
    return action("add_proxy", {{QStringLiteral("giver_id"), giverId}, {QStringLiteral("holder_id"), holderId}});
}

Params removeProxy(qint64 giverId)
{
    return action("remove_proxy", {{QStringLiteral("giver_id"), QString::number(giverId)}});
}

Params withToken(Params fields, const QString &answerToken, const QString &sessionToken)
{
    // The parameter is a copy, so the caller's list stays without a token.
    fields.append({QStringLiteral("csrf_token"), answerToken.isEmpty() ? sessionToken : answerToken});
    return fields;
}

QString shareText(const QJsonObject &answer, const std::function<QString(const QString &)> &sentence)
{
    QString title = text(object(answer, "meeting"), "title");
    if (title.isEmpty())
        title = text(object(answer, "room"), "name");
    return sentence(title) + QLatin1Char('\n') + text(answer, "link");
}

bool shortfall(const QJsonObject &answer)
{
    // A met quorum settles the matter before the motions are read. With no motions at all the
    // result is false as well, since any_of finds nothing in an empty list.
    if (quorum(answer).met)
        return false;
    const QList<QJsonObject> motions = objects(answer, "motions");
    return std::any_of(motions.begin(), motions.end(),
                       [](const QJsonObject &m) { return motionState(m) == QLatin1String("draft"); });
}

QString memberName(const QJsonObject &member)
{
    const QJsonValue name = member.value(QLatin1String("name"));
    if (name.isString() || name.isDouble())
        return text(name);
    // Booleans are spelled out here. A name that is missing, null, a list or an object ends up as
    // an empty string.
    if (name.isBool())
        return name.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

bool passes(const QJsonObject &member, const QString &search)
{
    if (search.isEmpty())
        return true;
    // Joining both parts lets one search run across them: "asha 07" finds "Asha" with phone
    // "0712". The caller trims the search, as a lone space would match everyone through the
    // joining space.
    const QString haystack = memberName(member) + QLatin1Char(' ') + text(member, "phone");
    return haystack.contains(search, Qt::CaseInsensitive);
}

qint64 proxyLimit(const QJsonObject &answer)
{
    const QJsonObject meeting = object(answer, "meeting");
    // An explicit 0 is kept and means that no proxies may be held; only a missing value falls back
    // to 1.
    return has(meeting, "proxy_max") ? whole(meeting, "proxy_max") : 1;
}

int limitShown(qint64 limit)
{
    // Clamping comes before the cast, so a huge limit cannot be cut off into a wrong int: 8
    // becomes 5 and -1 becomes 0.
    return int(std::clamp<qint64>(limit, 0, 5));
}

QList<QJsonObject> possibleGivers(const QJsonObject &answer)
{
    // Both sides of each proxy are collected, so nobody who holds one can pass it on. With a proxy
    // from 4 to 9 and members 4, 5 and 9 absent, only 5 is left.
    QSet<qint64> taken;
    for (const QJsonObject &proxy : objects(answer, "proxies")) {
        taken.insert(whole(proxy, "giver_id"));
        taken.insert(whole(proxy, "holder_id"));
    }
    QList<QJsonObject> out;
    for (const QJsonObject &member : objects(answer, "absent_list")) {
        if (!taken.contains(whole(member, "id")))
            out.append(member);
    }
    return out;
}

QList<QJsonObject> possibleHolders(const QJsonObject &answer)
{
    // The list is not narrowed by proxyLimit or by the proxies already held.
    return objects(answer, "present_list");
}

} // namespace meeting_rules
