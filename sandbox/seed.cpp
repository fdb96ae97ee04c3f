/*
 * Provides the insert helpers that the demo data are built with, and runs the seeding as one
 * transaction. The helpers return the new row's id, which callers pass on as the parent of the
 * next rows: room, then position, then candidate, or decision, then options. phone() and name()
 * draw from the one generator in Seeder, so adding, removing or reordering calls changes the
 * made-up data that come after.
 */
#include "seed.h"

#include "clock.h"
#include "secrets.h"

#include <QUuid>

#include <cmath>

namespace {

// Names are picked by index, so changing the order or length of either list changes the names
// generated.
const QStringList firstNames{"Amani",  "Baraka", "Zawadi",   "Juma",    "Rehema",  "Hamisi",  "Asha",
                             "Daudi",  "Fatuma", "Gabrieli", "Imani",   "Jabiri",  "Khadija", "Lulu",
                             "Mosi",   "Nuru",   "Omari",    "Pendo",   "Rashidi", "Salma",   "Tumaini",
                             "Upendo", "Wambui", "Yusufu",   "Zuhura",  "Bahati",  "Eliya",   "Furaha",
                             "Hadija", "Issa",   "Kassimu",  "Mariamu", "Neema",   "Rukia",   "Shabani"};
const QStringList lastNames{"Mushi",   "Mwakyusa", "Kimaro",   "Mollel", "Njau",     "Lyimo", "Shirima",
                            "Mrema",   "Massawe",  "Mwamba",   "Komba",  "Ngowi",    "Temba", "Swai",
                            "Kapinga", "Nyerere",  "Mbwana",   "Chande", "Mfinanga", "Kombo", "Salim",
                            "Haji",    "Mbeki",    "Odhiambo", "Lema",   "Marwa"};

} // namespace

// Plain text here; account() hashes it before it is stored.
const QString Seeder::demoPassword = QStringLiteral("kura1234");

Seeder::Seeder(const Db &database)
    : db(database)
{
}

QVariant Seeder::at(double days)
{
    // NaN is caught first because converting it to an integer has no defined result.
    if (std::isnan(days))
        return {};
    // Fractions become whole seconds: 0.5 is 43200 seconds ahead, and -0.01 is 864 seconds back.
    return Clock::text(Clock::now().addSecs(qint64(days * 86400)));
}

qint64 Seeder::room(const Room &r)
{
    // The version 5 UUID is computed from the room's code, so a code gets the same UUID on every
    // run. An empty logo is passed as a null value, not as empty text, and the flags are stored as
    // 1 or 0.
    return db.insert(
        QStringLiteral("INSERT INTO rooms(type, name, organization, code, uuid, logo, nomination_start, "
                       "nomination_end, voting_start, voting_end, live_results, free_votes, voters_only, "
                       "archived) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {r.type, r.name, r.organization, r.code, QUuid::createUuidV5(QUuid(), r.code).toString(QUuid::WithoutBraces),
         r.logo.isEmpty() ? QVariant() : QVariant(r.logo), r.nominationStart, r.nominationEnd, r.votingStart,
         r.votingEnd, r.liveResults ? 1 : 0, r.freeVotes ? 1 : 0, r.votersOnly ? 1 : 0, r.archived ? 1 : 0});
}

qint64 Seeder::account(const QString &type, const QString &name, const QVariant &phone, const QVariant &email,
                       const QVariant &password, const QVariant &roomId, const QString &status)
{
    // A null password stays null instead of becoming the hash of an empty text. Hashing takes its
    // salt from the system generator, so it does not move the seeded sequence, but the stored hash
    // differs between runs.
    return db.insert(QStringLiteral("INSERT INTO accounts(type, name, phone, email, password, room_id, status) "
                                    "VALUES(?,?,?,?,?,?,?)"),
                     {type, name, phone, email,
                      password.isNull() ? QVariant() : QVariant(Secrets::hashPassword(password.toString())), roomId,
                      status});
}

qint64 Seeder::position(qint64 roomId, const QString &name, int sort)
{
    return db.insert(QStringLiteral("INSERT INTO positions(room_id, name, sort) VALUES(?,?,?)"), {roomId, name, sort});
}

qint64 Seeder::candidate(qint64 positionId, const QString &name, const QVariant &photo, const QVariant &code, int sort,
                         const QString &status)
{
    return db.insert(
        QStringLiteral("INSERT INTO candidates(position_id, name, photo, code, sort, status) VALUES(?,?,?,?,?,?)"),
        {positionId, name, photo, code, sort, status});
}

qint64 Seeder::decision(qint64 roomId, const QString &question, const QVariant &details, const QString &audience,
                        const QVariant &opensAt, const QVariant &closesAt, const QString &showResults)
{
    return db.insert(QStringLiteral("INSERT INTO decisions(room_id, question, details, audience, opens_at, closes_at, "
                                    "show_results) VALUES(?,?,?,?,?,?,?)"),
                     {roomId, question, details, audience, opensAt, closesAt, showResults});
}

QList<qint64> Seeder::options(qint64 decisionId, const QStringList &labels, const QList<int> &answers)
{
    QList<qint64> ids;
    for (int i = 0; i < labels.size(); ++i) {
        // The position in the list becomes the sort value, which keeps the answers in the order
        // given.
        const qint64 id =
            db.insert(QStringLiteral("INSERT INTO decision_options(decision_id, label, sort) VALUES(?,?,?)"),
                      {decisionId, labels[i], i});
        ids.append(id);
        // value(i) gives 0 past the end of the list, so a shorter list of answers leaves the
        // remaining options without votes. OR IGNORE skips a row that breaks a uniqueness rule, so
        // a phone number drawn twice may leave fewer votes than asked for. The key has the form
        // Rooms::phoneKey() builds.
        for (int n = 0; n < answers.value(i); ++n)
            db.run(QStringLiteral(
                       "INSERT OR IGNORE INTO decision_votes(decision_id, voter_key, option_id, at) VALUES(?,?,?,?)"),
                   {decisionId, QStringLiteral("p:") + phone(), id, at(-1)});
    }
    return ids;
}

QString Seeder::phone()
{
    // The upper bound is exclusive and the lower one has eight digits, so the result is ten
    // characters long without padding.
    return QStringLiteral("07%1").arg(rng.bounded(10000000, 99999999));
}

QString Seeder::name()
{
    return firstNames[rng.bounded(firstNames.size())] + QLatin1Char(' ') + lastNames[rng.bounded(lastNames.size())];
}

void seedDemo(const Db &db)
{
    // commit() comes after seedRooms() has returned, so the demo data are committed together.
    Transaction tx(db);
    Seeder seeder(db);
    seedRooms(seeder);
    tx.commit();
}
