/*
 * Counts who is represented at a meeting and decides motions from the votes in the database.
 * quorum() combines attendance and proxies with the threshold from required(), while closeMotion()
 * stores the hands, has tally() add them to the votes, passes the sums to result() and records
 * both. Once a motion has recorded totals, tally() returns those and no longer looks at single
 * votes. The database is the only state shared between calls.
 */
#include "meetings.h"

namespace Meetings {

Quorum quorum(const Db &db, qint64 meetingId)
{
    Quorum q;
    const QVariantMap meeting =
        db.one(QStringLiteral("SELECT room_id, required, quorum_percent FROM meetings WHERE id=?"), {meetingId});
    q.present = db.count(QStringLiteral("SELECT COUNT(*) FROM attendance WHERE meeting_id=?"), {meetingId});
    // A proxy counts only while its holder is checked in and its giver is not, so nobody is
    // counted twice.
    q.proxies = db.count(QStringLiteral("SELECT COUNT(*) FROM proxies p WHERE p.meeting_id=? "
                                        "AND p.holder_id IN (SELECT member_id FROM attendance WHERE meeting_id=?) "
                                        "AND p.giver_id NOT IN (SELECT member_id FROM attendance WHERE meeting_id=?)"),
                         {meetingId, meetingId, meetingId});
    const QVariant percent = meeting.value("quorum_percent");
    // Members are counted only for a percentage rule; a fixed number does not depend on them.
    q.required = required(percent.isNull() ? 0 : memberCount(db, meeting.value("room_id").toLongLong()), percent,
                          meeting.value("required").toLongLong());
    q.met = q.represented() >= q.required;
    return q;
}

qint64 required(qint64 members, const QVariant &percent, qint64 count)
{
    // Adding 99 before the whole-number division rounds up: 25 percent of 41 members is (1025 +
    // 99) / 100 = 11, where plain division gives 10.
    const qint64 needed = percent.isNull() ? count : (members * percent.toLongLong() + 99) / 100;
    return qMax<qint64>(1, needed);
}

qint64 memberCount(const Db &db, qint64 roomId)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE type='voter' AND room_id=?"), {roomId});
}

QString result(const QString &majority, qint64 yes, qint64 no, qint64 abstain)
{
    bool passed;
    // Compared by multiplication to avoid fractions: 4 yes and 2 no pass, as 12 >= 12. Without
    // `yes > 0`, a motion with no votes would pass as 0 >= 0.
    if (majority == QLatin1String("two_thirds"))
        passed = yes > 0 && yes * 3 >= (yes + no) * 2;
    else if (majority == QLatin1String("absolute"))
        passed = yes * 2 > yes + no + abstain;
    else
        passed = yes > no;
    return passed ? QStringLiteral("passed") : QStringLiteral("failed");
}

qint64 phoneVotes(const Db &db, qint64 motionId)
{
    return db.count(QStringLiteral("SELECT COUNT(*) FROM motion_votes WHERE motion_id=?"), {motionId});
}

Tally tally(const Db &db, const QVariantMap &motion)
{
    // A non-null `yes` marks recorded totals, which already include the hands.
    if (!motion.value("yes").isNull())
        return {motion.value("yes").toLongLong(), motion.value("no").toLongLong(),
                motion.value("abstain").toLongLong()};
    Tally t{motion.value("hand_yes").toLongLong(), motion.value("hand_no").toLongLong(),
            motion.value("hand_abstain").toLongLong()};
    for (const QVariantMap &row :
         db.all(QStringLiteral("SELECT choice, COUNT(*) AS n FROM motion_votes WHERE motion_id=? GROUP BY choice"),
                {motion.value("id")})) {
        const QString choice = row.value("choice").toString();
        qint64 &total = choice == QLatin1String("yes") ? t.yes : choice == QLatin1String("no") ? t.no : t.abstain;
        total += row.value("n").toLongLong();
    }
    return t;
}

QString closeMotion(const Db &db, qint64 motionId, const QString &at, const Tally &hands)
{
    db.run(QStringLiteral("UPDATE motions SET hand_yes=?, hand_no=?, hand_abstain=? WHERE id=?"),
           {hands.yes, hands.no, hands.abstain, motionId});
    // Read again after the update, so that tally() sees the hands just stored.
    const QVariantMap motion = db.one(QStringLiteral("SELECT * FROM motions WHERE id=?"), {motionId});
    const Tally total = tally(db, motion);
    const QString outcome = result(motion.value("majority").toString(), total.yes, total.no, total.abstain);
    db.run(QStringLiteral("UPDATE motions SET status='closed', result=?, closed_at=?, yes=?, no=?, abstain=? "
                          "WHERE id=?"),
           {outcome, at, total.yes, total.no, total.abstain, motionId});
    return outcome;
}

} // namespace Meetings
