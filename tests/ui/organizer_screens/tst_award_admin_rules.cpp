// The rules of the award's nominees, voters and ticket check-in: chips and menus per status, the list
// by category, the fields of every write (ids as whole numbers), how a check's answer or failure is read,
// and the time of a check-in.
#include "core/kelvora_api.h"
#include "ui/organizer_screens/award_voters/award_voters_rules.h"
#include "ui/organizer_screens/checkin/checkin_rules.h"
#include "ui/organizer_screens/nominees/nominees_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QString fieldsText(const Params &fields)
{
    QStringList out;
    for (const auto &[name, value] : fields)
        out << name + QLatin1Char('=') + value;
    return out.join(QLatin1Char('&'));
}

// Text that doesn't parse, or whose root is not an object, gives an empty object and no error. The
// "no connection" row needs this for its empty body, but a typing slip in a literal would also
// show up only as absent keys.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Keeps the order of the array, which the list and reminder tests compare. An element that is not
// an object would become an empty one.
QList<QJsonObject> objects(const char *text)
{
    QList<QJsonObject> out;
    const QJsonArray items = QJsonDocument::fromJson(QByteArray(text)).array();
    for (const QJsonValue &v : items)
        out.append(v.toObject());
    return out;
}

// A translator that knows a single key and returns the rest unchanged. "Kawaida" in a result
// therefore proves that the text went through the lookup of tier_normal, and any other key that
// was looked up would appear by its own name.
QString t(const QString &key)
{
    return key == QLatin1String("tier_normal") ? QStringLiteral("Kawaida") : key;
}

} // namespace

// Qt Test calls each slot ending in _data first to fill a table, then runs the slot of the same
// name once per row; QFETCH and QTEST read the columns by name, so the strings must match
// addColumn. The class holds no fields, so the tests can run in any order or alone.
class TestAwardAdminRules : public QObject
{
    Q_OBJECT

private slots:
    // Lists are compared element by element, so the order of the menu is fixed here too. The
    // status decides between approve and reject, with both offered while pending, and the photo
    // flag only switches photo_add to photo_change.
    void nomineeMenus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("hasPhoto");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("waiting") << "pending" << false << QStringList{"approve", "reject", "photo_add", "delete"};
        QTest::newRow("approved, photo") << "approved" << true << QStringList{"reject", "photo_change", "delete"};
        QTest::newRow("rejected") << "rejected" << false << QStringList{"approve", "photo_add", "delete"};
    }
    void nomineeMenus()
    {
        QFETCH(QString, status);
        QFETCH(bool, hasPhoto);
        QTEST(nominees_rules::menuKeys(status, hasPhoto), "keys");
    }

    void nomineeChipLabels()
    {
        QStringList keys;
        // The labels are collected by walking the filters, so a changed order of chips fails here
        // as well as a changed label.
        for (const QString &f : nominees_rules::filters())
            keys << nominees_rules::filterLabelKey(f);
        QCOMPARE(keys, (QStringList{"all", "nom_waiting", "nom_approved", "nom_rejected"}));
    }

    // The list by category: "all" shows every category (an empty one with its note), a status filter
    // leaves out categories without a match; a nominee in two categories has a row in each; a nominee of
    // no listed category has none.
    void nomineeList_data()
    {
        // Row ids tell the kinds of row apart: "c7" is the heading of category 7, "n2@7" is
        // nominee 2 under it, and "e9" is the note of the empty category 9.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all") << "all" << QStringList{"c7", "n1@7", "n2@7", "c3", "n2@3", "c9", "e9"};
        QTest::newRow("pending") << "pending" << QStringList{"c7", "n2@7", "c3", "n2@3"};
        QTest::newRow("approved") << "approved" << QStringList{"c7", "n1@7"};
        // Nominee 4 is the only rejected one and belongs only to category 99, which is not listed.
        // No category has a match, so even the headings go and the list is empty.
        QTest::newRow("rejected") << "rejected" << QStringList{};
    }
    void nomineeList()
    {
        QFETCH(QString, filter);
        // The ids 7, 3, 9 are deliberately out of numeric order: the expected rows follow the
        // given order, not a sorted one.
        const auto categories = objects("[{\"id\":7,\"name\":\"Song\"},{\"id\":3,\"name\":\"Artist\"},"
                                        "{\"id\":9,\"name\":\"Video\"}]");
        // Nominee 5 has no "categories" key at all, which must count as being in none: it appears
        // in neither "all" nor "approved".
        const auto nominees = objects("[{\"id\":1,\"name\":\"A\",\"status\":\"approved\",\"categories\":[7]},"
                                      "{\"id\":2,\"name\":\"B\",\"status\":\"pending\",\"categories\":[7,3]},"
                                      "{\"id\":4,\"name\":\"C\",\"status\":\"rejected\",\"categories\":[99]},"
                                      "{\"id\":5,\"name\":\"D\",\"status\":\"approved\"}]");
        QStringList ids;
        for (const QVariantMap &row : nominees_rules::listRows(categories, nominees, filter))
            ids << row.value("id").toString();
        QTEST(ids, "ids");
    }

    // Ids go as whole numbers however they came; categories in the order ticked; the SMS only with a phone.
    void nomineeWrites_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("expected");
        // A JSON number is held as a double, so 12.0 must be written as "12", the same as the text
        // id in the next row.
        QTest::newRow("approve a number") << fieldsText(nominees_rules::memberWrite("approve_nominee", 12.0, "t"))
                                          << "action=approve_nominee&member_id=12&csrf_token=t";
        QTest::newRow("photo of a text id") << fieldsText(nominees_rules::memberWrite("set_photo", QString("12"), "t"))
                                            << "action=set_photo&member_id=12&csrf_token=t";
        QTest::newRow("approve all") << fieldsText(nominees_rules::approveAll("t"))
                                     << "action=approve_all_pending&csrf_token=t";
        // The spaces around the texts show that each is trimmed, and "7" before "3" shows that the
        // categories are not sorted. The same object is changed for the rows below; each row turns
        // it into text at once, so later changes don't reach earlier rows.
        nominees_rules::NewNominee n{" Asha ", " Juma ", " TM7 ", " 0712 ", {"7", "3"}, true};
        QTest::newRow("add with SMS")
            << fieldsText(nominees_rules::addNominee(n, "t"))
            << "action=add_nominee&csrf_token=t&first_name=Asha&last_name=Juma&nominee_code=TM7&phone=0712&email=&"
               "categories[0]=7&categories[1]=3&send_notification=1";
        // Two spaces trim to nothing: phone is still sent, empty, while send_notification is left
        // out although sms is still true.
        n.phone = "  ";
        QTest::newRow("SMS on, no phone")
            << fieldsText(nominees_rules::addNominee(n, "t"))
            << "action=add_nominee&csrf_token=t&first_name=Asha&last_name=Juma&nominee_code=TM7&phone=&email=&"
               "categories[0]=7&categories[1]=3";
        // The phone is put back so that the switch alone explains the missing send_notification in
        // the next row.
        n.phone = "0712";
        n.sms = false;
        QTest::newRow("SMS off")
            << fieldsText(nominees_rules::addNominee(n, "t"))
            << "action=add_nominee&csrf_token=t&first_name=Asha&last_name=Juma&nominee_code=TM7&phone=0712&email=&"
               "categories[0]=7&categories[1]=3";
    }
    void nomineeWrites()
    {
        QFETCH(QString, sent);
        // The text was already built while the table was filled, so this only compares it with the
        // row's expected column.
        QTEST(sent, "expected");
    }

    void oneCategoryTickedFromTheStart()
    {
        // The id 4 comes back as the text "4", the form in which NewNominee takes its categories.
        // With two categories nothing is ticked in advance.
        QCOMPARE(nominees_rules::initialCategories(objects("[{\"id\":4,\"name\":\"Only\"}]")), QStringList{"4"});
        QCOMPARE(nominees_rules::initialCategories(objects("[{\"id\":4},{\"id\":5}]")), QStringList{});
    }

    void voterMenus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("voted");
        QTest::addColumn<QStringList>("keys");
        // The status picks block or allow_vote. A vote already cast takes away remove in both
        // states, and remind is there only for a registered voter who has not voted.
        QTest::newRow("allowed, not voted") << "registered" << false << QStringList{"block", "remind", "remove"};
        QTest::newRow("allowed, voted") << "registered" << true << QStringList{"block"};
        QTest::newRow("blocked") << "pending" << false << QStringList{"allow_vote", "remove"};
        QTest::newRow("blocked, voted") << "pending" << true << QStringList{"allow_vote"};
    }
    void voterMenus()
    {
        QFETCH(QString, status);
        QFETCH(bool, voted);
        QTEST(award_voters_rules::menuKeys(status, voted), "keys");
    }

    // The chips filter locally; reminders go to the allowed who have not voted, whatever the filter.
    void voterFiltersAndReminders()
    {
        // Voter 4 has the text "true" where a boolean is expected. It does not count as a vote, so
        // this voter is missing from the "voted" count and still gets a reminder.
        const auto voters = objects("[{\"id\":1,\"status\":\"registered\",\"voted\":false},"
                                    "{\"id\":2.0,\"status\":\"registered\",\"voted\":true},"
                                    "{\"id\":3,\"status\":\"pending\",\"voted\":false},"
                                    "{\"id\":4,\"status\":\"registered\",\"voted\":\"true\"}]");
        const QStringList filters = award_voters_rules::filters();
        // Checked before the loop below, which uses the position in this list as an index into the
        // expected counts; a failed comparison leaves the test before that index could run past
        // the end.
        QCOMPARE(filters, (QStringList{"all", "registered", "pending", "voted"}));
        QStringList labels;
        for (const QString &f : filters)
            labels << award_voters_rules::filterLabelKey(f);
        QCOMPARE(labels, (QStringList{"all", "v_allowed", "v_blocked", "voted"}));
        // Counts in filter order: all four voters, then 1, 2 and 4 as registered, 3 as pending,
        // and only 2 as voted.
        const QList<int> shown{4, 3, 1, 1};
        for (qsizetype i = 0; i < filters.size(); ++i) {
            int n = 0;
            for (const QJsonObject &v : voters)
                n += award_voters_rules::matches(v, filters.at(i)) ? 1 : 0;
            QCOMPARE(n, shown.at(i));
        }
        QCOMPARE(award_voters_rules::reminderIds(voters), (QStringList{"1", "4"}));
    }

    void voterWrites_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("expected");
        // Allowing a single voter uses the bulk action too, with one id and no comma; several ids
        // share one field, as in the next row.
        QTest::newRow("allow one") << fieldsText(award_voters_rules::bulk("verify", {"12"}, "t"))
                                   << "action=bulk_action&bulk_action=verify&voter_ids=12&csrf_token=t";
        QTest::newRow("remind all") << fieldsText(award_voters_rules::bulk("remind", {"1", "4", "9"}, "t"))
                                    << "action=bulk_action&bulk_action=remind&voter_ids=1,4,9&csrf_token=t";
        // Removal has an action of its own and names the voter in voter_id, not voter_ids.
        QTest::newRow("remove") << fieldsText(award_voters_rules::remove("12", "t"))
                                << "action=delete_voter&voter_id=12&csrf_token=t";
        // A blank e-mail is still sent as an empty field. The invitation flag works differently:
        // when it is off, send_invite is left out, not sent as 0.
        QTest::newRow("add, invited") << fieldsText(award_voters_rules::add(" Asha ", " 0712 ", " ", true, "t"))
                                      << "action=add_voter&csrf_token=t&name=Asha&phone=0712&email=&send_invite=1";
        QTest::newRow("add, no invitation") << fieldsText(award_voters_rules::add("Asha", "0712", "a@b.tz", false, "t"))
                                            << "action=add_voter&csrf_token=t&name=Asha&phone=0712&email=a@b.tz";
    }
    void voterWrites()
    {
        QFETCH(QString, sent);
        QTEST(sent, "expected");
    }

    void checkFields()
    {
        // Only the outer spaces of the code go; the dash inside it stays.
        QCOMPARE(fieldsText(checkin_rules::checkFields("t", "  AB12-CD34 ")),
                 QStringLiteral("csrf_token=t&action=check_in&tab=checkin&ajax=1&code=AB12-CD34"));
    }

    // A failure's answer: the service's own state stands (a used ticket is a refusal); without one the
    // check could not be made, which is never "not valid".
    void failedCheck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("used, refused") << 409 << "{\"state\":\"used\",\"message\":\"Used at 14:02\"}"
                                       << "used"
                                       << "Used at 14:02";
        // The state comes from the body, but without a message there the exception's own text
        // "err" is used.
        QTest::newRow("unknown, no message") << 404 << "{\"state\":\"invalid\"}"
                                             << "invalid"
                                             << "err";
        QTest::newRow("no connection") << 0 << ""
                                       << "unsure"
                                       << "err";
        // Without a state the body's message is dropped as well: "Oops" gives way to "err".
        QTest::newRow("service fault") << 500 << "{\"success\":false,\"message\":\"Oops\"}"
                                       << "unsure"
                                       << "err";
        // The state in the body decides, not the status number: this 403 is "unsure", while the
        // 404 above is "invalid" because its body says so.
        QTest::newRow("refusal about something else") << 403 << "{\"success\":false}"
                                                      << "unsure"
                                                      << "err";
    }
    void failedCheck()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        const QJsonObject answer =
            checkin_rules::answerOfFailure(ApiException{"err", status, false, json(body.toUtf8().constData())});
        QTEST(checkin_rules::stateOf(answer), "state");
        QTEST(answer.value("message").toString(), "message");
    }

    void answerStates_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("heading");
        QTest::newRow("valid") << "{\"state\":\"valid\"}"
                               << "valid"
                               << "ck_valid";
        QTest::newRow("used") << "{\"state\":\"used\"}"
                              << "used"
                              << "ck_used";
        // A state that is present but unknown counts as invalid, whereas an absent one, as in the
        // next row, is "unsure".
        QTest::newRow("other") << "{\"state\":\"expired\"}"
                               << "invalid"
                               << "ck_invalid";
        QTest::newRow("none") << "{\"success\":true}"
                              << "unsure"
                              << "ck_unsure";
    }
    void answerStates()
    {
        QFETCH(QString, answer);
        const QString state = checkin_rules::stateOf(json(answer.toUtf8().constData()));
        QTEST(state, "state");
        // The heading is looked up from the state just computed, not from the row's expected
        // state, so each row checks both steps in sequence.
        QTEST(checkin_rules::headingKey(state), "heading");
    }

    void ticketTexts()
    {
        QCOMPARE(checkin_rules::tierText(QJsonValue("Normal"), t), QStringLiteral("Kawaida"));
        QCOMPARE(checkin_rules::tierText(QJsonValue("VIP"), t), QStringLiteral("VIP"));
        QCOMPARE(checkin_rules::tierText(QJsonValue(), t), QString());
        // The tier is joined to the name with a dot. A null tier takes the separator with it, and
        // a null name empties the whole line even when a tier is given.
        QCOMPARE(checkin_rules::holderLine(json("{\"name\":\"Asha\",\"tier\":\"Normal\"}"), t),
                 QStringLiteral("Asha · Kawaida"));
        QCOMPARE(checkin_rules::holderLine(json("{\"name\":\"Asha\",\"tier\":null}"), t), QStringLiteral("Asha"));
        QCOMPARE(checkin_rules::holderLine(json("{\"name\":null,\"tier\":\"VIP\"}"), t), QString());
        QCOMPARE(checkin_rules::eventLine("en", json("{\"venue\":null,\"date\":null}")), QString());
        QCOMPARE(checkin_rules::eventLine("en", json("{\"venue\":\"Hall\",\"date\":null}")), QStringLiteral("Hall"));
        // A total of zero gives an empty bar instead of a division by zero; otherwise it is the
        // plain share, 10 of 40 being 0.25.
        QCOMPARE(checkin_rules::fill(3, 0), 0.0);
        QCOMPARE(checkin_rules::fill(10, 40), 0.25);
    }

    // The time of a check-in comes from the parsed date, in each language's way.
    void timeOfCheckIn_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("time");
        // The date and time may be parted by a space, as here, or by a "T", as in the next row.
        QTest::newRow("sw afternoon") << "sw"
                                      << "2026-03-05 14:07:00"
                                      << "14:07";
        QTest::newRow("en afternoon") << "en"
                                      << "2026-03-05T14:07:00"
                                      << "2:07 PM";
        // Hour 0 must read as 12 on the twelve-hour clock, while the Swahili rows keep 24 hours
        // and the leading zero of 09:30.
        QTest::newRow("en midnight") << "en"
                                     << "2026-03-05 00:05:00"
                                     << "12:05 AM";
        QTest::newRow("sw morning") << "sw"
                                    << "2026-03-05 09:30:00"
                                    << "09:30";
        // Text that cannot be parsed gives an empty time, not the raw text.
        QTest::newRow("not a date") << "en"
                                    << "soon"
                                    << "";
    }
    void timeOfCheckIn()
    {
        QFETCH(QString, lang);
        QFETCH(QString, at);
        QTEST(checkin_rules::timeOfDay(lang, QJsonValue(at)), "time");
    }

    void admittedGoesFirstAndKeepsEight()
    {
        QJsonArray recent;
        // Fills the list to its limit with codes "0" to "7", so the next admission has to push one
        // out.
        for (int i = 0; i < 8; ++i)
            recent.append(QJsonObject{{"code", QString::number(i)}, {"at", "2026-03-05 14:00:00"}});
        const QJsonArray after = checkin_rules::admitted(
            recent, json("{\"state\":\"valid\",\"code\":\"NEW\",\"name\":\"A\",\"tier\":null}"));
        QCOMPARE(after.size(), 8);
        QCOMPARE(after.first().toObject().value("code").toString(), QStringLiteral("NEW"));
        // The answer carried no time, so the new entry must not get an "at" key.
        QVERIFY(!after.first().toObject().contains("at"));
        // With NEW in front there would be nine entries; the last one, "7", is dropped and "6"
        // becomes the end.
        QCOMPARE(after.last().toObject().value("code").toString(), QStringLiteral("6"));
    }
};

QTEST_MAIN(TestAwardAdminRules)
#include "tst_award_admin_rules.moc"
