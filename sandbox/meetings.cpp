#include "meetings.h"

namespace Meetings {

Quorum quorum(const Db &db, qint64 meetingId)
{
    Quorum q;
    q.present = db.count(QStringLiteral("SELECT COUNT(*) FROM attendance WHERE meeting_id=?"), {meetingId});
    q.proxies = db.count(QStringLiteral("SELECT COUNT(*) FROM proxies p WHERE p.meeting_id=? "
                                        "AND p.holder_id IN (SELECT member_id FROM attendance WHERE meeting_id=?) "
                                        "AND p.giver_id NOT IN (SELECT member_id FROM attendance WHERE meeting_id=?)"),
                         {meetingId, meetingId, meetingId});
    q.required = db.count(QStringLiteral("SELECT required FROM meetings WHERE id=?"), {meetingId});
    q.met = q.present + q.proxies >= q.required;
    return q;
}

QString result(const QString &majority, qint64 yes, qint64 no, qint64 abstain)
{
    bool passed;
    if (majority == QLatin1String("two_thirds"))
        passed = yes > 0 && yes * 3 >= (yes + no) * 2;
    else if (majority == QLatin1String("absolute"))
        passed = yes * 2 > yes + no + abstain;
    else
        passed = yes > no;
    return passed ? QStringLiteral("passed") : QStringLiteral("failed");
}

QString closeMotion(const Db &db, qint64 motionId, const QString &at)
{
    auto votes = [&](const char *choice) {
        return db.count(QStringLiteral("SELECT COUNT(*) FROM motion_votes WHERE motion_id=? AND choice=?"),
                        {motionId, QString::fromLatin1(choice)});
    };
    const QString majority = db.value(QStringLiteral("SELECT majority FROM motions WHERE id=?"), {motionId}).toString();
    const QString outcome = result(majority, votes("yes"), votes("no"), votes("abstain"));
    db.run(QStringLiteral("UPDATE motions SET status='closed', result=?, closed_at=? WHERE id=?"),
           {outcome, at, motionId});
    return outcome;
}

} // namespace Meetings
