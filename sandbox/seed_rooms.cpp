// Demo data: the demo logins, the private members' rooms (a ballot in the voting phase with a live
// meeting, and an election that has ended) and the decisions.
#include "seed.h"

#include "clock.h"
#include "meetings.h"

namespace {

// One entry of the roll. The index in the roll decides what a member does below: 0 to 13 have
// voted, 0 to 9 attend the meeting, 12 and 13 give proxies.
struct Member
{
    qint64 id;
    QString phone;
};

// The members' room in the voting phase: positions, candidates, ballots, a live meeting.
qint64 seedSacco(Seeder &s, qint64 *amina, qint64 *neemaMember)
{
    // The room comes first because the accounts, positions, meeting and decisions below all take
    // its id. The two demo members go back through the pointers, which are written without a check
    // and so must not be null.
    Seeder::Room room;
    room.type = QStringLiteral("private");
    room.name = QStringLiteral("Walimu Mbeya SACCOS: Uchaguzi 2025");
    room.organization = QStringLiteral("Walimu Mbeya SACCOS");
    // seedManyMembers in seed_large.cpp looks the room up by this code, so the two have to change
    // together.
    room.code = QStringLiteral("B7A2C9");
    room.logo = QStringLiteral("logo-saccos.png");
    // The start lies before the moment of seeding and the end after it, which keeps voting open;
    // the ballots below are dated -0.5, inside that window.
    room.votingStart = Seeder::at(-1);
    room.votingEnd = Seeder::at(3);
    const qint64 id = s.room(room);
    // Its plan takes 50 members.
    s.db.run(QStringLiteral("UPDATE rooms SET member_limit=50 WHERE id=?"), {id});
    s.account(QStringLiteral("admin"), QStringLiteral("Mussa Kapinga"), QStringLiteral("0715000111"),
              QStringLiteral("mussa@example.com"), Seeder::demoPassword, id);

    // The demo members first, then the rest of the roll.
    *amina = s.account(QStringLiteral("voter"), QStringLiteral("Amina Juma"), QStringLiteral("0712345678"),
                       QStringLiteral("amina@example.com"), Seeder::demoPassword, id);
    *neemaMember = s.account(QStringLiteral("voter"), QStringLiteral("Neema Mwakalinga"), QStringLiteral("0754222333"),
                             QVariant(), Seeder::demoPassword, id);
    // The phone suffix starts at 10 so that it stays two digits: 0744100010 for i = 0, 0744100031
    // for i = 21. That leaves 0744100099 free for the pending member below.
    QList<Member> roll;
    for (int i = 0; i < 22; ++i) {
        const QString phone = QStringLiteral("07441000%1").arg(i + 10);
        roll.append({s.account(QStringLiteral("voter"), s.name(), phone, QVariant(), QVariant(), id), phone});
    }
    // One member is waiting for approval and may not vote yet.
    s.account(QStringLiteral("voter"), QStringLiteral("Shabani Lema"), QStringLiteral("0744100099"), QVariant(),
              Seeder::demoPassword, id, QStringLiteral("pending"));

    const QList<QPair<QString, QStringList>> ballot{
        {QStringLiteral("Mwenyekiti"), {"Daudi Mwakyusa", "Zuhura Kimaro", "Gabrieli Njau"}},
        {QStringLiteral("Makamu Mwenyekiti"), {"Pendo Lyimo", "Rashidi Chande"}},
        {QStringLiteral("Katibu"), {"Salma Haji", "Eliya Temba", "Furaha Massawe"}},
        {QStringLiteral("Mweka Hazina"), {"Omari Shirima", "Lulu Mbwana"}},
        {QStringLiteral("Mjumbe wa Bodi"), {"Imani Swai", "Kassimu Ngowi", "Rukia Salim", "Tumaini Marwa"}},
    };
    // The counter moves on only when a picture is given. The test (p + c) % 4 == 3 leaves out
    // three of the 14 candidates, at p, c = 2, 1 and 3, 0 and 4, 3. The other 11 get person-02 to
    // person-12, so no picture repeats.
    int photo = 1;
    QList<QList<qint64>> candidates;
    QList<qint64> positions;
    for (int p = 0; p < ballot.size(); ++p) {
        const qint64 pos = s.position(id, ballot[p].first, p);
        positions.append(pos);
        candidates.append(QList<qint64>());
        for (int c = 0; c < ballot[p].second.size(); ++c) {
            // Most candidates have a photo; some do not, to show the fallback.
            const QVariant pic =
                (p + c) % 4 == 3
                    ? QVariant()
                    : QVariant(QStringLiteral("person-%1.png").arg(photo++ % 16 + 1, 2, 10, QLatin1Char('0')));
            candidates.last().append(s.candidate(pos, ballot[p].second[c], pic, QVariant(), c));
        }
    }
    // 14 of the roll have voted already.
    for (int m = 0; m < 14; ++m) {
        // Each of the 14 votes once for every position, 14 * 5 = 70 ballots. The two demo members
        // are not in the roll, so they have no ballot yet.
        for (int p = 0; p < positions.size(); ++p) {
            const QList<qint64> &cs = candidates[p];
            // Six draws in ten go straight to the first candidate, the rest to any candidate, the
            // first included. With three candidates the first can expect 0.6 + 0.4 / 3, about 73%
            // of the votes. The second draw is made only when the first test fails.
            const qint64 pick = cs[(s.rng.bounded(10) < 6) ? 0 : s.rng.bounded(int(cs.size()))];
            s.db.run(QStringLiteral("INSERT INTO ballots(member_id, position_id, candidate_id, at) VALUES(?,?,?,?)"),
                     {roll[m].id, positions[p], pick, Seeder::at(-0.5)});
        }
    }

    // The live annual meeting: 10 present, quorum 13. Amina (absent) holds two proxies; Baraka
    // (present) holds Neema's. When Amina checks in, 11 present + 3 proxies meet the quorum.
    const qint64 meeting = s.db.insert(
        QStringLiteral("INSERT INTO meetings(room_id, title, status, started_at, required) VALUES(?,?,?,?,?)"),
        {id, QStringLiteral("Mkutano Mkuu wa Mwaka 2025"), QStringLiteral("live"), Seeder::at(-1.0 / 24), 13});
    // The first ten of the roll attend. Times run forward through the meeting: start -1.0 / 24,
    // attendance -0.9 / 24, first motion opened -0.8 / 24, its votes -0.75 / 24, its closing -0.7
    // / 24. Keep that order when changing one of them.
    for (int m = 0; m < 10; ++m)
        s.db.run(QStringLiteral("INSERT INTO attendance(meeting_id, member_id, at) VALUES(?,?,?)"),
                 {meeting, roll[m].id, Seeder::at(-0.9 / 24)});
    // The drawn names of three members are replaced once their accounts exist. Index 0 has to be
    // among those present, because he holds a proxy; 12 and 13 have to be absent, because they
    // give theirs.
    s.db.run(QStringLiteral("UPDATE accounts SET name='Baraka Mushi' WHERE id=?"), {roll[0].id});
    s.db.run(QStringLiteral("UPDATE accounts SET name='Juma Komba' WHERE id=?"), {roll[12].id});
    s.db.run(QStringLiteral("UPDATE accounts SET name='Rehema Ngowi' WHERE id=?"), {roll[13].id});
    // Pairs of giver and holder. Until Amina arrives, 10 present and the one proxy whose holder is
    // there make 11, short of 13; with her it is 11 + 3 = 14.
    const QList<QPair<qint64, qint64>> proxies{
        {roll[12].id, *amina}, {roll[13].id, *amina}, {*neemaMember, roll[0].id}};
    for (const auto &[giver, holder] : proxies)
        s.db.run(QStringLiteral("INSERT INTO proxies(meeting_id, giver_id, holder_id) VALUES(?,?,?)"),
                 {meeting, giver, holder});

    // Inserted as open, then voted on, then closed through Meetings::closeMotion: the votes have
    // to be in the table before that call.
    const qint64 minutes = s.db.insert(
        QStringLiteral("INSERT INTO motions(meeting_id, number, title, details, majority, status, opened_at) "
                       "VALUES(?,?,?,?,?,?,?)"),
        {meeting, 1, QStringLiteral("Kuthibitisha kumbukumbu za mkutano mkuu uliopita"), QVariant(),
         QStringLiteral("simple"), QStringLiteral("open"), Seeder::at(-0.8 / 24)});
    // One choice for each of the ten attending, by index in the roll: 8 yes, 1 no, 1 abstain. An
    // eleventh entry would record a vote of an absent member. Here cast_by is the voter's own id,
    // so none is a proxy vote.
    const QStringList earlier{"yes", "yes", "yes", "no", "yes", "abstain", "yes", "yes", "yes", "yes"};
    for (int m = 0; m < earlier.size(); ++m)
        s.db.run(
            QStringLiteral("INSERT INTO motion_votes(motion_id, member_id, choice, cast_by, at) VALUES(?,?,?,?,?)"),
            {minutes, roll[m].id, earlier[m], roll[m].id, Seeder::at(-0.75 / 24)});
    Meetings::closeMotion(s.db, minutes, Seeder::at(-0.7 / 24).toString());

    const qint64 budget = s.db.insert(
        QStringLiteral("INSERT INTO motions(meeting_id, number, title, details, majority, status, opened_at) "
                       "VALUES(?,?,?,?,?,?,?)"),
        {meeting, 2, QStringLiteral("Kupitisha bajeti ya mwaka 2026"),
         QStringLiteral("Mapato TZS 480,000,000 na matumizi TZS 452,500,000, kama yalivyowasilishwa na Mweka Hazina."),
         QStringLiteral("simple"), QStringLiteral("open"), Seeder::at(-0.1 / 24)});
    // Members 1 to 5 have voted, 3 against and the other four for. Index 0 is left out, so neither
    // his own vote nor the one he holds by proxy is used up.
    for (int m = 1; m < 6; ++m)
        s.db.run(
            QStringLiteral("INSERT INTO motion_votes(motion_id, member_id, choice, cast_by, at) VALUES(?,?,?,?,?)"),
            {budget, roll[m].id, m == 3 ? QStringLiteral("no") : QStringLiteral("yes"), roll[m].id,
             Seeder::at(-0.05 / 24)});
    // Waiting for the chair: a change of the constitution needs two thirds.
    s.db.run(
        QStringLiteral("INSERT INTO motions(meeting_id, number, title, details, majority, status) VALUES(?,?,?,?,?,?)"),
        {meeting, 3, QStringLiteral("Marekebisho ya katiba: ada ya uanachama"), QVariant(),
         QStringLiteral("two_thirds"), QStringLiteral("draft")});

    // The room's decisions: two open for members, one closed for members, and one open to the public
    // whose results show only after it closes.
    const qint64 fee = s.decision(id, QStringLiteral("Mchango wa kila mwezi upandishwe kuwa TZS 20,000?"),
                                  QStringLiteral("Kwa sasa mchango ni TZS 15,000 kwa mwezi."),
                                  QStringLiteral("members"), Seeder::at(-2), Seeder::at(2), QStringLiteral("after"));
    s.options(fee, {"Ndiyo", "Hapana"}, {6, 3});
    const qint64 trip = s.decision(id, QStringLiteral("Safari ya wanachama mwaka 2026 iwe wapi?"), QVariant(),
                                   QStringLiteral("members"), Seeder::at(-1), Seeder::at(5), QStringLiteral("live"));
    s.options(trip, {"Zanzibar", "Arusha na Ngorongoro", "Mikumi"}, {5, 7, 2});
    const qint64 office =
        s.decision(id, QStringLiteral("Ofisi mpya ya chama iwe mtaa gani?"), QVariant(), QStringLiteral("members"),
                   Seeder::at(-20), Seeder::at(-10), QStringLiteral("after"));
    s.options(office, {"Mwanjelwa", "Soko Matola", "Iyunga"}, {4, 11, 3});
    const qint64 online = s.decision(id, QStringLiteral("Tuwe na mkutano wa mtandaoni kila robo mwaka?"), QVariant(),
                                     QStringLiteral("public"), Seeder::at(-1), Seeder::at(6), QStringLiteral("after"));
    s.options(online, {"Ndiyo", "Hapana", "Sina maoni"}, {12, 4, 2});
    return id;
}

// A members' election that has ended, run by the second account of Neema's phone number.
void seedYouthElection(Seeder &s)
{
    Seeder::Room room;
    room.type = QStringLiteral("private");
    room.name = QStringLiteral("Umoja wa Vijana Kinondoni: Uchaguzi wa Viongozi");
    room.organization = QStringLiteral("Umoja wa Vijana Kinondoni");
    room.code = QStringLiteral("E1EC7A");
    // The whole window is in the past. The ballots at -15 and the meeting from -14 to -13.9 fall
    // inside it.
    room.votingStart = Seeder::at(-20);
    room.votingEnd = Seeder::at(-13);
    room.liveResults = false;
    const qint64 id = s.room(room);
    // This phone number also belongs to a voter in the other room, so the seed needs an accounts
    // table that accepts a number twice when type and room differ.
    s.account(QStringLiteral("admin"), QStringLiteral("Neema Mwakalinga"), QStringLiteral("0754222333"),
              QStringLiteral("neema@example.com"), Seeder::demoPassword, id);
    // Twelve members with the phones 0655100010 to 0655100021. Only the first ten vote below, so
    // two did not take part.
    QList<qint64> members;
    for (int i = 0; i < 12; ++i)
        members.append(s.account(QStringLiteral("voter"), s.name(), QStringLiteral("06551000%1").arg(i + 10),
                                 QVariant(), QVariant(), id));
    const QList<QPair<QString, QStringList>> ballot{
        {QStringLiteral("Mwenyekiti"), {"Hamisi Komba", "Wambui Odhiambo"}},
        {QStringLiteral("Katibu"), {"Mosi Lema", "Upendo Mfinanga", "Jabiri Salim"}},
        {QStringLiteral("Mweka Hazina"), {"Khadija Chande", "Issa Mbwana"}},
    };
    for (int p = 0; p < ballot.size(); ++p) {
        const qint64 pos = s.position(id, ballot[p].first, p);
        QList<qint64> cs;
        for (int c = 0; c < ballot[p].second.size(); ++c)
            cs.append(s.candidate(pos, ballot[p].second[c], QVariant(), QVariant(), c));
        // A fixed pattern without random draws. For p = 0, (m * 7) % 5 is 3 or more at m = 2, 4, 7
        // and 9, so the first candidate wins 6 to 4. With three candidates (p = 1) the four other
        // votes are split by m % 2, giving 6, 2 and 2. A position needs at least two candidates,
        // or the inner remainder would divide by zero.
        for (int m = 0; m < 10; ++m)
            s.db.run(QStringLiteral("INSERT INTO ballots(member_id, position_id, candidate_id, at) VALUES(?,?,?,?)"),
                     {members[m], pos, cs[(m * 7 + p) % 5 < 3 ? 0 : 1 + (m % (cs.size() - 1))], Seeder::at(-15)});
    }
    const qint64 ended = s.db.insert(
        QStringLiteral(
            "INSERT INTO meetings(room_id, title, status, started_at, ended_at, required) VALUES(?,?,?,?,?,?)"),
        {id, QStringLiteral("Mkutano wa uchaguzi"), QStringLiteral("ended"), Seeder::at(-14), Seeder::at(-13.9), 7});
    Q_UNUSED(ended);
}

} // namespace

void seedRooms(Seeder &s)
{
    qint64 amina = 0, neema = 0;
    seedSacco(s, &amina, &neema);
    seedYouthElection(s);
    // The organizer of the public awards, the super administrator, and an organizer without a room.
    const qint64 sara = s.account(QStringLiteral("admin"), QStringLiteral("Sara Mrema"), QStringLiteral("0716000222"),
                                  QStringLiteral("sara@example.com"), Seeder::demoPassword, QVariant());
    s.account(QStringLiteral("sadmin"), QStringLiteral("Kelvora Admin"), QVariant(),
              QStringLiteral("admin@example.com"), Seeder::demoPassword, QVariant());
    // An organizer who has not created a room yet: the dashboard's empty state.
    s.account(QStringLiteral("admin"), QStringLiteral("Joseph Mollel"), QStringLiteral("0717000333"),
              QStringLiteral("joseph@example.com"), Seeder::demoPassword, QVariant());
    // The organizer's account has to exist by now, because its id is passed on. It was created
    // with a null room, as were the other two accounts above.
    seedAwards(s, sara);
}
