// The large data: the demo, plus an award with 50 categories of 40 nominees, its organizer and 10,000
// voters, a long awards list and a members' election of 10,000 members (the demo organizer's), for
// measuring how the program copes with long lists.
#include "seed.h"

namespace {

constexpr int largeCategories = 50;
constexpr int largeNominees = 40;
constexpr int extraAwards = 120; // more than the awards list answers at once (100)
constexpr int largeMembers = 10000;

// The demo organizer's election grows to 10,000 members on a plan that takes 12,000: one in five waits
// for approval, one in three of the others has voted.
void seedManyMembers(Seeder &s)
{
    const qint64 room = s.db.value(QStringLiteral("SELECT id FROM rooms WHERE code='B7A2C9'")).toLongLong();
    s.db.run(QStringLiteral("UPDATE rooms SET member_limit=12000 WHERE id=?"), {room});
    const qint64 position =
        s.db.value(QStringLiteral("SELECT id FROM positions WHERE room_id=? ORDER BY sort LIMIT 1"), {room})
            .toLongLong();
    const qint64 candidate =
        s.db.value(QStringLiteral("SELECT id FROM candidates WHERE position_id=? ORDER BY sort LIMIT 1"), {position})
            .toLongLong();
    const qint64 now =
        s.db.count(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE type='voter' AND room_id=?"), {room});
    for (qint64 i = now; i < largeMembers; ++i) {
        const bool pending = i % 5 == 0;
        const qint64 id =
            s.account(QStringLiteral("voter"), s.name(), QStringLiteral("06%1").arg(10000000 + i), QVariant(),
                      QVariant(), room, pending ? QStringLiteral("pending") : QStringLiteral("registered"));
        if (!pending && i % 3 == 0)
            s.db.run(QStringLiteral("INSERT INTO ballots(member_id, position_id, candidate_id, at) VALUES(?,?,?,?)"),
                     {id, position, candidate, Seeder::at(-0.5)});
    }
}
constexpr int largeVoters = 10000;

} // namespace

void seedLarge(const Db &db)
{
    seedDemo(db);
    Transaction tx(db);
    Seeder s(db);
    Seeder::Room big{QStringLiteral("public"),
                     QStringLiteral("Tuzo Kubwa za Taifa 2025"),
                     QStringLiteral("Baraza la Tuzo"),
                     QStringLiteral("B16A50"),
                     QStringLiteral("logo-star.png"),
                     Seeder::at(-20),
                     Seeder::at(-6),
                     Seeder::at(-5),
                     Seeder::at(9)};
    const qint64 bigId = s.room(big);
    int serial = 0;
    for (int c = 0; c < largeCategories; ++c) {
        const qint64 category = s.position(bigId, QStringLiteral("Kundi la %1").arg(c + 1), c);
        QList<qint64> nominees;
        for (int n = 0; n < largeNominees; ++n) {
            ++serial;
            // Two nominees in three have a photo.
            const QVariant photo =
                serial % 3 ? QVariant(QStringLiteral("person-%1.png").arg(serial % 16 + 1, 2, 10, QLatin1Char('0')))
                           : QVariant();
            nominees.append(s.candidate(category, s.name(), photo, QStringLiteral("TK%1").arg(serial), n));
        }
        // A few votes in every category, so that each has a ranking.
        for (int v = 0; v < 60; ++v) {
            const int a = s.rng.bounded(largeNominees), b = s.rng.bounded(largeNominees);
            s.db.run(QStringLiteral("INSERT OR IGNORE INTO public_votes(room_id, category_id, candidate_id, phone, at) "
                                    "VALUES(?,?,?,?,?)"),
                     {bigId, category, nominees[qMin(a, b)], s.phone(), Seeder::at(-0.5)});
        }
    }
    // Its organizer, and a voters' list of 10,000 (one in ten blocked).
    s.account(QStringLiteral("admin"), QStringLiteral("Mratibu wa Tuzo Kubwa"), QStringLiteral("0717000444"),
              QStringLiteral("tuzo@example.com"), Seeder::demoPassword, bigId);
    for (int v = 0; v < largeVoters; ++v)
        s.account(QStringLiteral("voter"), QStringLiteral("Mpiga Kura %1").arg(v + 1, 5, 10, QLatin1Char('0')),
                  QStringLiteral("078%1").arg(v, 7, 10, QLatin1Char('0')), QVariant(), QVariant(), bigId,
                  v % 10 == 9 ? QStringLiteral("pending") : QStringLiteral("registered"));
    for (int i = 0; i < extraAwards; ++i) {
        Seeder::Room room{QStringLiteral("public"),
                          QStringLiteral("Tuzo ya Mtaa %1").arg(i + 1, 3, 10, QLatin1Char('0')),
                          s.name(),
                          QStringLiteral("E%1").arg(i, 5, 16, QLatin1Char('0')).toUpper(),
                          i % 2 ? QStringLiteral("logo-leaf.png") : QString(),
                          Seeder::at(-10 - i % 7),
                          Seeder::at(-4),
                          Seeder::at(i % 3 ? -3.0 : 2.0),
                          Seeder::at(5 + i % 11)};
        const qint64 id = s.room(room);
        for (int c = 0; c < 2; ++c) {
            const qint64 category = s.position(id, QStringLiteral("Kundi %1").arg(c + 1), c);
            for (int n = 0; n < 3; ++n)
                s.candidate(category, s.name(), QVariant(), QStringLiteral("L%1C%2N%3").arg(i).arg(c).arg(n), n);
        }
    }
    seedManyMembers(s);
    tx.commit();
}
