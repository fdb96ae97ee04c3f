// Demo data: public awards in every phase, with categories, nominees (some with photos) and votes.
#include "seed.h"

namespace {

using Categories = QList<QPair<QString, QStringList>>;

// What addAward() needs to build one award: the room row, its categories with their nominees'
// names, and how to make up photos, codes and votes. With the defaults there are no photos and no
// votes, so each award below sets only what differs.
struct Award
{
    Seeder::Room room;
    Categories categories;
    int photoEvery = 0; // every n-th nominee has a photo (0: none)
    int people = 0;     // phone numbers that voted
    QString codePrefix; // nominee codes: prefix + number
};

QString photoName(int n)
{
    // The remainder keeps the number between 01 and 16, so pictures repeat after sixteen nominees:
    // 1 gives person-02.png, 15 gives person-16.png and 16 gives person-01.png.
    return QStringLiteral("person-%1.png").arg(n % 16 + 1, 2, 10, QLatin1Char('0'));
}

// Inserts from the top down, since each row needs its parent's id: the room, its categories, their
// nominees, and last the votes, which need the ids of them all. Returns the room's id. When
// firstCategory is given it receives the id of the first category, and it is left untouched if the
// award has none.
qint64 addAward(Seeder &s, const Award &award, qint64 *firstCategory = nullptr)
{
    const qint64 id = s.room(award.room);
    // Runs on across categories, so nominee codes do not repeat within an award: after a first
    // category of eight, the second starts at 09.
    int serial = 0;
    // Keeps the new ids in insertion order, because the vote loop picks categories and nominees by
    // index.
    QList<QPair<qint64, QList<qint64>>> cats;
    for (int c = 0; c < award.categories.size(); ++c) {
        const qint64 cat = s.position(id, award.categories[c].first, c);
        if (firstCategory && c == 0)
            *firstCategory = cat;
        QList<qint64> nominees;
        const QStringList &names = award.categories[c].second;
        for (int n = 0; n < names.size(); ++n) {
            ++serial;
            // With photoEvery at 3, nominees 3, 6, 9 and so on go without a photo and the others
            // get one. Zero is tested first, which gives nobody a photo and keeps the remainder
            // from dividing by zero.
            const bool photo = award.photoEvery > 0 && serial % award.photoEvery != 0;
            // Two digits are the minimum width: 7 becomes 07, while 100 would keep its three
            // digits.
            const QString code = QStringLiteral("%1%2").arg(award.codePrefix).arg(serial, 2, 10, QLatin1Char('0'));
            nominees.append(s.candidate(cat, names[n], photo ? QVariant(photoName(serial)) : QVariant(), code, n));
        }
        // Categories without nominees are kept as well, so the vote loop has to skip them.
        cats.append({cat, nominees});
    }
    // Votes: each person votes in one to four categories; earlier nominees draw more votes, so that
    // every category has a clear leader and a long tail.
    for (int p = 0; p < award.people; ++p) {
        // Drawn once per person, so all of that person's votes carry the same number. The draws
        // come in a fixed order (phone, number of votes, then two per vote), and a change to it
        // alters all made-up data that follow.
        const QString phone = s.phone();
        // bounded(4) gives 0 to 3, hence one to four.
        const int many = 1 + s.rng.bounded(4);
        // The second limit stops a person from coming round to the same category again: with two
        // categories, someone drawn for four votes casts two.
        for (int k = 0; k < many && k < cats.size(); ++k) {
            // The starting category moves on with each person, which spreads the votes evenly.
            // With eight categories, person 9 with three votes gets the categories at index 1, 2
            // and 3.
            const auto &[cat, nominees] = cats[(p + k) % cats.size()];
            // There is nothing to draw from here. The turn is used up without a vote, so the
            // person may end up with fewer votes than drawn.
            if (nominees.isEmpty())
                continue;
            // Taking the smaller of two draws favours the front of the list. With four nominees,
            // the 16 equally likely pairs fall 7, 5, 3 and 1 times on index 0, 1, 2 and 3.
            const int a = s.rng.bounded(int(nominees.size())), b = s.rng.bounded(int(nominees.size()));
            // A vote that breaks a uniqueness rule of the table, as when a phone number is drawn
            // twice, is skipped and does not stop the seeding.
            s.db.run(QStringLiteral("INSERT OR IGNORE INTO public_votes(room_id, category_id, candidate_id, phone, at) "
                                    "VALUES(?,?,?,?,?)"),
                     {id, cat, nominees[qMin(a, b)], phone, Seeder::at(-0.5)});
        }
    }
    return id;
}

} // namespace

// Builds the awards one after another on the shared Seeder. Their order matters, because those
// with voters or made-up names draw from the same random sequence. The organizer's account must
// already exist, since it is only updated here, and the ids of two awards are kept for the
// decisions at the end.
void seedAwards(Seeder &s, qint64 organizerId)
{
    // In the voting phase: the big one, with many categories and nominees, photos and votes.
    Award music;
    // The values follow the member order of Seeder::Room: type, name, organization, code, logo,
    // then the start and end of nominations and of voting. The flags are left out and keep their
    // defaults, so live results and free votes are on.
    music.room = {QStringLiteral("public"),
                  QStringLiteral("Tuzo za Muziki Tanzania 2025"),
                  QStringLiteral("Baraza la Sanaa"),
                  QStringLiteral("4CC1EF"),
                  QStringLiteral("logo-music.png"),
                  Seeder::at(-20),
                  Seeder::at(-6),
                  Seeder::at(-5),
                  Seeder::at(9)};
    // The last category is empty on purpose of the data: it shows a category with no nominees, and
    // the vote loop passes over it.
    music.categories = {
        {"Msanii Bora wa Kiume",
         {"Jabali Sauti", "Kijana Mdogo", "Mzee wa Bongo", "Simba Flow", "Rafiki Beats", "Dulla Makeke",
          "Tajiri Mistari", "Kaka Ngoma"}},
        {"Msanii Bora wa Kike",
         {"Malkia Zuri", "Nyota Waridi", "Dada Lulu", "Mama Afrika", "Sauti Tamu", "Binti Pwani", "Neema Melody"}},
        {"Wimbo Bora wa Mwaka",
         {"Nakupenda Sana", "Dar Usiku", "Safari ya Moyo", "Pesa Sabuni", "Kilimanjaro Love", "Tupo Pamoja",
          "Mvua ya Baraka", "Ngoma ya Pwani", "Usiniache", "Jua Kali"}},
        {"Msanii Chipukizi", {"Lil Mbeya", "Queen Tanga", "Young Moshi", "Zuzu Rap", "Fundi wa Sauti", "Kinda Arusha"}},
        {"Video Bora ya Muziki", {"Safari ya Moyo", "Dar Usiku", "Kilimanjaro Love", "Tupo Pamoja", "Jua Kali"}},
        {"Kundi Bora la Muziki", {"Wana Pwani Band", "Kilimanjaro Brothers", "Twiga Sisters", "Bendi ya Msondo Mpya"}},
        {"Mtayarishaji Bora wa Muziki",
         {"Producer Masta", "Studio Kali", "Beat Fundi", "Sauti Lab", "Mdundo Records", "Bongo Mix"}},
        {"Tuzo ya Heshima", {}},
    };
    // Leaves every third nominee without a photo, so both cases appear side by side.
    music.photoEvery = 3;
    music.people = 900;
    music.codePrefix = QStringLiteral("TM");
    const qint64 musicId = addAward(s, music);
    // Has to follow addAward(), which creates the room whose id is stored.
    s.db.run(QStringLiteral("UPDATE accounts SET room_id=? WHERE id=?"), {musicId, organizerId});
    // Two nominees wait for the organizer's approval and are not shown to the public.
    const qint64 firstCat =
        s.db.value(QStringLiteral("SELECT id FROM positions WHERE room_id=? ORDER BY sort"), {musicId}).toLongLong();
    // Added after addAward() has dealt out the votes, so these two have none. The award's own 46
    // nominees use codes up to TM46, which leaves 90 and 91 free, and the high sort values put
    // them last. Rooms::tally() reads approved candidates only and so leaves them out.
    s.candidate(firstCat, QStringLiteral("Mwanamuziki Mpya"), QVariant(), QStringLiteral("TM90"), 90,
                QStringLiteral("pending"));
    s.candidate(firstCat, QStringLiteral("Bwana Gitaa"), QVariant(), QStringLiteral("TM91"), 91,
                QStringLiteral("pending"));
    // The voter of a public room, registered for this award.
    s.account(QStringLiteral("voter"), QStringLiteral("Halima Mushi"), QStringLiteral("0713111222"),
              QStringLiteral("halima@example.com"), Seeder::demoPassword, musicId);
    // More of its voters (fixed, so that the rest of the demo stays as it was): two blocked, two who voted.
    const struct
    {
        const char *name, *phone;
        // The first flag chooses between the statuses "registered" and "pending"; the second adds
        // a vote.
        bool allowed, voted;
    } voters[] = {
        {"Baraka Mwita", "0713200101", true, false},  {"Rehema Saidi", "0713200102", true, false},
        {"Juma Kombo", "0713200103", false, false},   {"Zawadi Mrisho", "0713200104", true, false},
        {"Hassani Ally", "0713200105", false, false}, {"Upendo Massawe", "0713200106", true, true},
        {"Daudi Lyimo", "0713200107", true, true},
    };
    // The first nominee has sort 0, so the pending ones at 90 and 91 cannot be picked here.
    const qint64 firstNominee =
        s.db.value(QStringLiteral("SELECT id FROM candidates WHERE position_id=? ORDER BY sort, id"), {firstCat})
            .toLongLong();
    // Names and numbers come from the table and not from name() or phone(), so this loop leaves
    // the random sequence where it was.
    for (const auto &v : voters) {
        // The null values are the email and the password, so these accounts are stored without
        // either.
        s.account(QStringLiteral("voter"), QString::fromUtf8(v.name), QString::fromLatin1(v.phone), QVariant(),
                  QVariant(), musicId, v.allowed ? QStringLiteral("registered") : QStringLiteral("pending"));
        // The vote carries the same phone number as the account, which is what links the two.
        if (v.voted)
            s.db.run(QStringLiteral("INSERT OR IGNORE INTO public_votes(room_id, category_id, candidate_id, phone, at) "
                                    "VALUES(?,?,?,?,?)"),
                     {musicId, firstCat, firstNominee, QString::fromLatin1(v.phone), Seeder::at(-1)});
    }
    // The award night's tickets: 40, three of them used already.
    const qint64 eventId =
        s.db.insert(QStringLiteral("INSERT INTO ticket_events(room_id, title, venue, date) VALUES(?,?,?,?)"),
                    {musicId, QStringLiteral("Usiku wa Tuzo za Muziki 2025"),
                     QStringLiteral("Mlimani City Hall, Dar es Salaam"), Seeder::at(9.5)});
    const char *holders[] = {"Asha Mbwana", "Peter Kimaro", "Grace Njau", "Omari Hemed", "Lucy Mushi"};
    // Holders repeat in fives, starting with the second name because i starts at 1. Every fourth
    // ticket is VIP, which makes ten of the forty. Tickets 1, 2 and 3 were used 0.03, 0.02 and
    // 0.01 days ago, about 43, 29 and 14 minutes, so the lowest number went in first. The others
    // have a null used_at.
    for (int i = 1; i <= 40; ++i)
        s.db.insert(QStringLiteral("INSERT INTO tickets(event_id, code, name, tier, used_at) VALUES(?,?,?,?,?)"),
                    {eventId, QStringLiteral("TM25-%1").arg(i, 4, 10, QLatin1Char('0')),
                     QString::fromUtf8(holders[i % 5]), i % 4 == 0 ? QStringLiteral("VIP") : QStringLiteral("Normal"),
                     i <= 3 ? Seeder::at(-0.01 * (4 - i)) : QVariant()});

    // In the voting phase, live results off, registered voters only, no logo, no photos.
    Award business;
    // Both nomination dates are null, so this award goes straight from "upcoming" to "voting".
    business.room = {QStringLiteral("public"),
                     QStringLiteral("Tuzo za Wajasiriamali Arusha"),
                     QStringLiteral("Chemba ya Biashara Arusha"),
                     QStringLiteral("A7B3C2"),
                     QString(),
                     QVariant(),
                     QVariant(),
                     Seeder::at(-2),
                     Seeder::at(4)};
    // Rooms::resultsVisible() stays false for this room until its voting end has passed.
    business.room.liveResults = false;
    business.room.votersOnly = true;
    business.categories = {
        {"Mjasiriamali Bora Kijana", {"Grace Temba", "Omari Mollel", "Asha Njau", "Yusufu Swai"}},
        {"Biashara Bora ya Kidijitali", {"Soko Mtandao", "Mama Lishe App", "Kilimo Link", "Duka Smart"}},
        {"Huduma Bora kwa Wateja", {"Arusha Fresh Foods", "Meru Coffee House", "Safari Tailors"}},
    };
    // No made-up voters here, so addAward() draws nothing for this award. Its votes are added
    // below from a registered number.
    business.people = 0;
    business.codePrefix = QStringLiteral("WA");
    const qint64 businessId = addAward(s, business);
    // Adding 10 keeps the ending at two digits, so the numbers run from 0765000110 to 0765000117.
    // The last of the eight accounts is pending. The names come from the shared random sequence.
    for (int i = 0; i < 8; ++i)
        s.account(QStringLiteral("voter"), s.name(), QStringLiteral("07650001%1").arg(i + 10), QVariant(), QVariant(),
                  businessId, i == 7 ? QStringLiteral("pending") : QStringLiteral("registered"));
    // Gives the first of these voters one vote in each category, three in all, for the nominee
    // with the lowest id, which is the one inserted first. The bound values are the room, the time
    // of the vote and the room again for the filter. The number must match the first one made by
    // the loop above.
    s.db.run(QStringLiteral(
                 "INSERT INTO public_votes(room_id, category_id, candidate_id, phone, at) SELECT ?, p.id, "
                 "(SELECT MIN(c.id) FROM candidates c WHERE c.position_id=p.id), '0765000110', ? FROM positions p "
                 "WHERE p.room_id=?"),
             {businessId, Seeder::at(-1), businessId});

    // In the voting phase, but votes are bought on the website: no vote button in the program.
    Award pageant;
    pageant.room = {QStringLiteral("public"),
                    QStringLiteral("Miss Kilimanjaro 2025"),
                    QStringLiteral("Kilimanjaro Events"),
                    QStringLiteral("C0FFEE"),
                    QStringLiteral("logo-crown.png"),
                    QVariant(),
                    QVariant(),
                    Seeder::at(-1),
                    Seeder::at(12)};
    pageant.room.freeVotes = false;
    pageant.categories = {
        {"Miss Kilimanjaro",
         {"Irene Shirima", "Faraja Lyimo", "Joyce Massawe", "Anna Kimaro", "Lucy Mushi", "Esther Swai"}}};
    // There are six nominees, so none reaches number 7 and all of them have a photo.
    pageant.photoEvery = 7;
    pageant.codePrefix = QStringLiteral("MK");
    addAward(s, pageant);

    // Nominations open: two approved nominees so far and some waiting.
    Award talent;
    // Nominations close on day 4 and voting opens on day 6, so for the two days between them
    // phase() falls back to "upcoming".
    talent.room = {QStringLiteral("public"),
                   QStringLiteral("Mashindano ya Vipaji Dodoma"),
                   QStringLiteral("Jiji la Dodoma"),
                   QStringLiteral("D0D0A1"),
                   QStringLiteral("logo-star.png"),
                   Seeder::at(-3),
                   Seeder::at(4),
                   Seeder::at(6),
                   Seeder::at(20)};
    // The second category starts empty and gets its one nominee below, because addAward() adds
    // approved nominees only.
    talent.categories = {{"Uimbaji", {"Zawadi Chande", "Bahati Kombo"}}, {"Uchekeshaji", {}}};
    talent.codePrefix = QStringLiteral("VD");
    const qint64 talentId = addAward(s, talent);
    // addAward() returns just the room's id, so the category is looked up by name. The name in the
    // query must stay the same as in the list above.
    const qint64 comedy =
        s.db.value(QStringLiteral("SELECT id FROM positions WHERE room_id=? AND name='Uchekeshaji'"), {talentId})
            .toLongLong();
    // Sort 0 is free because the category is empty, and VD10 stays clear of VD01 and VD02, which
    // addAward() gave out.
    s.candidate(comedy, QStringLiteral("Mzee Kicheko"), QVariant(), QStringLiteral("VD10"), 0,
                QStringLiteral("pending"));

    // Between two phases: nominations closed a day ago and voting opens in two days, so phase()
    // gives "upcoming" although the nomination dates are set.
    Award sport;
    sport.room = {QStringLiteral("public"),
                  QStringLiteral("Tuzo za Michezo Mwanza 2025"),
                  QStringLiteral("Chama cha Michezo Mwanza"),
                  QStringLiteral("B4A11E"),
                  QStringLiteral("logo-ball.png"),
                  Seeder::at(-10),
                  Seeder::at(-1),
                  Seeder::at(2),
                  Seeder::at(16)};
    sport.categories = {{"Mchezaji Bora wa Mpira wa Miguu", {"Kelvin Marwa", "Said Haji", "Peter Odhiambo"}},
                        {"Mwanariadha Bora", {"Mary Lema", "Joseph Mrema", "Fatuma Mbwana"}},
                        {"Timu Bora ya Mwaka", {"Mwanza Stars", "Ziwa Warriors"}}};
    // Odd numbers get a photo and even ones do not, so four of the eight nominees have one.
    sport.photoEvery = 2;
    sport.codePrefix = QStringLiteral("MZ");
    addAward(s, sport);

    // Upcoming with a start date but no end date yet, and a category still without nominees.
    Award press;
    // Once its start date is reached, such a room stays in "voting", because phase() needs a valid
    // end date to report "ended".
    press.room = {QStringLiteral("public"),
                  QStringLiteral("Tuzo za Wanahabari Bora"),
                  QStringLiteral("Klabu ya Waandishi"),
                  QStringLiteral("9A3E51"),
                  QString(),
                  QVariant(),
                  QVariant(),
                  Seeder::at(30),
                  QVariant()};
    press.categories = {{"Mwandishi Bora wa Habari za Uchunguzi", {}}};
    press.codePrefix = QStringLiteral("WH");
    addAward(s, press);

    // Ended: results are shown even though live results were off.
    Award teachers;
    teachers.room = {QStringLiteral("public"),
                     QStringLiteral("Tuzo za Walimu Bora 2024"),
                     QStringLiteral("Chama cha Walimu Tanzania"),
                     QStringLiteral("7EAC4E"),
                     QStringLiteral("logo-book.png"),
                     QVariant(),
                     QVariant(),
                     Seeder::at(-40),
                     Seeder::at(-10)};
    teachers.room.liveResults = false;
    teachers.categories = {
        {"Mwalimu Bora wa Shule ya Msingi",
         {"Mwalimu Rose Kimaro", "Mwalimu John Swai", "Mwalimu Aisha Komba", "Mwalimu Peter Njau"}},
        {"Mwalimu Bora wa Sekondari", {"Mwalimu Hassan Lyimo", "Mwalimu Grace Mushi", "Mwalimu Deo Temba"}},
        {"Mwalimu Bora wa Sayansi", {"Mwalimu Ally Chande", "Mwalimu Sarah Mollel", "Mwalimu Paulo Ngowi"}},
        {"Shule Bora ya Mwaka", {"Shule ya Msingi Uhuru", "Sekondari ya Mlimani", "Shule ya Msingi Tumaini"}}};
    teachers.photoEvery = 2;
    // Each of the 300 votes in up to four categories, and there are exactly four, so a person
    // drawn for four votes in all of them.
    teachers.people = 300;
    teachers.codePrefix = QStringLiteral("MW");
    addAward(s, teachers);

    // Ended as well, but with live results left on, so its results were visible during voting too.
    Award farmers;
    farmers.room = {QStringLiteral("public"),
                    QStringLiteral("Tuzo za Wakulima Bora 2025"),
                    QStringLiteral("Ushirika wa Wakulima"),
                    QStringLiteral("FA3E25"),
                    QStringLiteral("logo-leaf.png"),
                    QVariant(),
                    QVariant(),
                    Seeder::at(-25),
                    Seeder::at(-5)};
    farmers.categories = {{"Mkulima Bora wa Mahindi", {"Bw. Elias Mwamba", "Bi. Tausi Haji", "Bw. Musa Kombo"}},
                          {"Mfugaji Bora", {"Bi. Rehema Salim", "Bw. Joseph Lema"}}};
    // With two categories a person casts at most two votes, whatever number was drawn.
    farmers.people = 120;
    farmers.codePrefix = QStringLiteral("WK");
    // The id is kept for the decision about crops at the end.
    const qint64 farmersId = addAward(s, farmers);

    // Ended long ago and archived: listed, but its card leads nowhere.
    Award film;
    film.room = {QStringLiteral("public"),
                 QStringLiteral("Tuzo za Filamu za Kiswahili 2023"),
                 QStringLiteral("Bodi ya Filamu"),
                 QStringLiteral("F11A23"),
                 QString(),
                 QVariant(),
                 QVariant(),
                 Seeder::at(-420),
                 Seeder::at(-400)};
    // phase() does not look at this flag: by its dates the room is simply "ended", and the flag is
    // stored beside them.
    film.room.archived = true;
    film.categories = {{"Filamu Bora", {"Mama Mkwe", "Safari ya Mwisho", "Kivuli"}},
                       {"Muigizaji Bora", {"Bi. Chausiku", "Bw. Mzee Kipara"}}};
    film.people = 80;
    film.codePrefix = QStringLiteral("FK");
    addAward(s, film);

    // Public decisions asked by the award rooms: open with live results, upcoming, closed with a
    // winner, and closed as a tie.
    const qint64 venue = s.decision(musicId, QStringLiteral("Sherehe za Tuzo za Muziki 2025 zifanyike mji gani?"),
                                    QStringLiteral("Kura yako inasaidia kuchagua mji wa sherehe za mwaka huu."),
                                    QStringLiteral("public"), Seeder::at(-3), Seeder::at(5), QStringLiteral("live"));
    // Asks for 95 answers in all. If none is skipped as a duplicate, the first option leads with
    // 48, which Rooms::percent() turns into 50.5.
    s.options(venue, {"Dar es Salaam", "Arusha", "Mwanza", "Dodoma"}, {48, 21, 17, 9});
    // Opens in two days, so Rooms::decisionState() gives "upcoming".
    const qint64 honour = s.decision(musicId, QStringLiteral("Tuzo ya heshima ya mwaka huu apewe nani?"), QVariant(),
                                     QStringLiteral("public"), Seeder::at(2), Seeder::at(9), QStringLiteral("after"));
    // No answers yet: the options are still listed with 0 votes, and the tally has no leader.
    s.options(honour, {"Mzee wa Bongo", "Mama Afrika", "Bendi ya Msondo Mpya"}, {0, 0, 0});
    const qint64 day = s.decision(musicId, QStringLiteral("Wiki ya muziki iwe mwezi gani?"), QVariant(),
                                  QStringLiteral("public"), Seeder::at(-15), Seeder::at(-4), QStringLiteral("live"));
    // The leader stands in the middle of the list, so it differs from the first option: 40 of 75
    // answers, or 53.3 percent.
    s.options(day, {"Juni", "Agosti", "Desemba"}, {25, 40, 10});
    const qint64 crop = s.decision(farmersId, QStringLiteral("Zao bora la mwaka 2025 ni lipi?"), QVariant(),
                                   QStringLiteral("public"), Seeder::at(-12), Seeder::at(-2), QStringLiteral("after"));
    // Two options with 30 each make two leaders, so Rooms::decisionTally() clears the name. This
    // holds only while no answer of either is skipped as a duplicate, so a change to the draws
    // before it could break the tie.
    s.options(crop, {"Mahindi", "Mpunga", "Maharage"}, {30, 30, 12});
}
