// The timeline screen: the service's room dates read as written (no zone conversion), what a save sends
// in each kind of room, and the screen against a scripted service (dates kept across reloads, a save
// refused while a date is missing, the session read again after a save that succeeded).
#include "form_posts.h"
#include "page_harness.h"
#include "wait.h"

#include "ui/common/loader.h"
#include "ui/organizer_screens/timeline/timeline_rules.h"
#include "ui/organizer_screens/timeline/timeline_screen.h"

#include <QJsonValue>

#include <ctime>

using Reply = ScriptedServer::Reply;

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/timeline/TimelineScreenPage.qml");
const QByteArray membersAccount = "{\"type\":\"admin\",\"id\":5,\"room\":{\"type\":\"private\",\"code\":\"B7A2C9\"}}";
const QByteArray awardAccount = "{\"type\":\"admin\",\"id\":6,\"room\":{\"type\":\"public\",\"code\":\"4CC1EF\"}}";

QByteArray timelineAnswer(const QByteArray &csrf, const QByteArray &dates)
{
    return "{\"success\":true,\"csrf\":\"" + csrf +
           "\",\"room\":{\"name\":\"Chama cha Walimu\",\"phase\":\"upcoming\"," + dates + "}}";
}

const QByteArray allDates = "\"nomination_start\":\"2026-03-01 08:00:00\",\"nomination_end\":\"2026-03-05T17:30\","
                            "\"voting_start\":\"2026-03-07T08:00:00Z\",\"voting_end\":\"2026-03-09T18:00:00+03:00\"";
const QByteArray noDates =
    "\"nomination_start\":null,\"nomination_end\":null,\"voting_start\":\"soon\",\"voting_end\":null";

struct Timeline
{
    PageHarness h;
    TimelineScreen *screen = nullptr;

    Timeline(const QByteArray &account, const QByteArray &answer)
    {
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("me", Reply::json("{\"success\":true,\"account\":" + account + ",\"csrf\":\"c0\"}"));
        await(h.state->refresh());
        h.server.script("timeline", Reply::json(answer));
        h.server.script("admin/timeline", Reply{200, "<html></html>", "text/html"});
        h.server.script("padmin/timeline", Reply{200, "<html></html>", "text/html"});
        h.server.script("flash", flash(true, "Timeline saved."));
        if (!h.open(pageUrl))
            qWarning("the timeline page did not open");
        screen = h.page() ? h.page()->property("screen").value<TimelineScreen *>() : nullptr;
        if (!screen || !QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 5000))
            qWarning("the timeline did not load");
    }

    QStringList subtitles() const
    {
        QStringList out;
        for (const QString &name : {"proposal_start", "proposal_end", "voting_start", "voting_end"}) {
            QQuickItem *card = h.find(QStringLiteral("date_") + name);
            out << (card && PageHarness::shown(card) ? card->property("subtitle").toString() : QStringLiteral("-"));
        }
        return out;
    }
    int meReads() const { return int(h.server.requestsFor("me").size()); }
};

} // namespace

class TestTimeline : public QObject
{
    Q_OBJECT

private slots:
    // A zone far from UTC, so that a date read with a conversion would show another hour.
    void initTestCase()
    {
        qputenv("TZ", "EAT-3");
        tzset();
    }

    void readsRoomDatesAsWritten_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("read"); // "" for none
        QTest::newRow("space, seconds") << QJsonValue("2026-03-05 14:07:00") << "2026-03-05T14:07:00";
        QTest::newRow("T, minutes") << QJsonValue("2026-03-05T14:07") << "2026-03-05T14:07:00";
        QTest::newRow("UTC mark ignored") << QJsonValue("2026-03-05T14:07:00Z") << "2026-03-05T14:07:00";
        QTest::newRow("offset ignored") << QJsonValue("2026-03-05T23:30:00-05:00") << "2026-03-05T23:30:00";
        QTest::newRow("fraction") << QJsonValue("2026-03-05T14:07:09.250") << "2026-03-05T14:07:09";
        QTest::newRow("no such day") << QJsonValue("2026-02-30T10:00") << "";
        QTest::newRow("date only") << QJsonValue("2026-03-05") << "";
        QTest::newRow("words") << QJsonValue("soon") << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("number") << QJsonValue(1772700000) << "";
    }
    void readsRoomDatesAsWritten()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, read);
        const auto date = timeline_rules::readRoomDate(value);
        QCOMPARE(date ? date->toString(Qt::ISODate) : QString(), read);
    }

    // The fields of a save, in order, for each kind of room; the dates without seconds or zone.
    void saveSendsTheRoomKindsDates()
    {
        const timeline_rules::Dates dates{{"proposal_start", QDateTime({2026, 3, 1}, {8, 0, 59})},
                                          {"proposal_end", QDateTime({2026, 3, 5}, {17, 30})},
                                          {"voting_start", QDateTime({2026, 3, 7}, {8, 5})},
                                          {"voting_end", QDateTime({2026, 12, 9}, {18, 0})}};
        const auto members = timeline_rules::save(false, "admin", "t1", dates);
        QCOMPARE(members.path, QStringLiteral("admin/timeline"));
        QCOMPARE(members.fields, (Params{{"csrf_token", "t1"},
                                         {"proposal_start", "2026-03-01T08:00"},
                                         {"proposal_end", "2026-03-05T17:30"},
                                         {"voting_start", "2026-03-07T08:05"},
                                         {"voting_end", "2026-12-09T18:00"}}));
        const auto award = timeline_rules::save(true, "padmin", "t2", dates);
        QCOMPARE(award.path, QStringLiteral("padmin/timeline"));
        QCOMPARE(award.fields, (Params{{"csrf_token", "t2"},
                                       {"voting_start", "2026-03-07T08:05"},
                                       {"voting_end", "2026-12-09T18:00"},
                                       {"save_timeline", "1"}}));
        // A public room needs only its two voting dates.
        QCOMPARE(timeline_rules::missing(true, {{"voting_start", QDateTime({2026, 3, 7}, {8, 0})}}),
                 QStringList{"voting_end"});
        QCOMPARE(timeline_rules::missing(false, dates), QStringList());
    }

    // The room's dates show as the service wrote them, whatever zone it wrote; the save posts them back
    // unchanged, then reads the session again.
    void membersRoomShowsAndSavesItsDates()
    {
        Timeline t(membersAccount, timelineAnswer("tok1", allDates));
        QCOMPARE(t.h.page()->property("title").toString(), QStringLiteral("Timeline"));
        QTRY_COMPARE(t.subtitles(), (QStringList{"Mar 1, 2026 8:00 AM", "Mar 5, 2026 5:30 PM", "Mar 7, 2026 8:00 AM",
                                                 "Mar 9, 2026 6:00 PM"}));
        QVERIFY(t.h.visibleTexts().contains("Nominations"));
        QVERIFY(t.h.visibleTexts().contains("Chama cha Walimu"));
        const int meBefore = t.meReads();
        t.h.click(t.h.find("saveTimeline"));
        QTRY_COMPARE(t.h.server.requestsFor("admin/timeline").size(), 1);
        QCOMPARE(fieldsOf(t.h.server.requestsFor("admin/timeline").at(0)),
                 QStringLiteral("csrf_token=tok1&proposal_start=2026-03-01T08:00&proposal_end=2026-03-05T17:30"
                                "&voting_start=2026-03-07T08:00&voting_end=2026-03-09T18:00"));
        QTRY_COMPARE(t.h.toastText(), QStringLiteral("Timeline saved."));
        QTRY_COMPARE(t.meReads(), meBefore + 1);
    }

    // Missing or unreadable dates show "Not set" and the save is refused until each is picked; a date
    // picked survives a reload; a refusal keeps the dates and reads no session.
    void missingDatesBlockTheSave()
    {
        Timeline t(membersAccount, timelineAnswer("tok1", noDates));
        QTRY_COMPARE(t.subtitles(), (QStringList{"Not set", "Not set", "Not set", "Not set"}));
        QVERIFY(!await(t.screen->saveNow()));
        QCOMPARE(t.h.toastText(), QStringLiteral("Set all the dates."));
        QVERIFY(t.h.server.requestsFor("admin/timeline").isEmpty());

        // One date through the picker, as a person picks it: the card, then OK on the day and on the time.
        t.h.click(t.h.find("date_proposal_start"));
        QTRY_VERIFY(t.h.find("dialogOk") && PageHarness::shown(t.h.find("dialogOk")));
        t.h.click(t.h.find("dialogOk"));
        QTRY_VERIFY(PageHarness::shown(t.h.find("hourField")));
        t.h.click(t.h.find("dialogOk"));
        QTRY_VERIFY(t.screen->dateOf("proposal_start").isValid());
        QVERIFY(t.subtitles().at(0) != QLatin1String("Not set"));

        t.screen->setDate("proposal_end", QDateTime({2026, 4, 2}, {10, 0}));
        t.screen->setDate("voting_start", QDateTime({2026, 4, 3}, {10, 0}));
        t.screen->setDate("voting_end", QVariant()); // a cancelled picker changes nothing
        t.h.server.rescript("timeline", Reply::json(timelineAnswer("tok2", allDates)));
        t.screen->loader()->reload();
        QTRY_COMPARE(t.h.server.requestsFor("timeline").size(), 2);
        QTRY_VERIFY(!t.screen->loader()->reloading());
        QCOMPARE(t.subtitles().at(1), QStringLiteral("Apr 2, 2026 10:00 AM"));
        QCOMPARE(t.subtitles().at(3), QStringLiteral("Not set"));

        t.screen->setDate("voting_end", QDateTime({2026, 4, 5}, {10, 0}));
        t.h.server.rescript("flash", flash(false, "Nominations must close before voting opens."));
        const int meBefore = t.meReads();
        QVERIFY(!await(t.screen->saveNow()));
        QCOMPARE(t.h.toastText(), QStringLiteral("Nominations must close before voting opens."));
        QVERIFY(!t.h.toastOk());
        // The new form token of the reload goes with the save.
        QVERIFY(fieldsOf(t.h.server.requestsFor("admin/timeline").at(0)).startsWith("csrf_token=tok2&"));
        QCOMPARE(t.subtitles().at(3), QStringLiteral("Apr 5, 2026 10:00 AM"));
        QCOMPARE(t.meReads(), meBefore);
    }

    // A public room has no nomination period: two rows, two dates sent, never the nomination dates.
    void publicRoomSetsVotingOnly()
    {
        Timeline t(awardAccount, timelineAnswer("tok3", allDates));
        QTRY_COMPARE(t.subtitles(), (QStringList{"-", "-", "Mar 7, 2026 8:00 AM", "Mar 9, 2026 6:00 PM"}));
        QVERIFY(!t.h.visibleTexts().contains("Nominations"));
        QVERIFY(await(t.screen->saveNow()));
        QCOMPARE(fieldsOf(t.h.server.requestsFor("padmin/timeline").at(0)),
                 QStringLiteral("csrf_token=tok3&voting_start=2026-03-07T08:00&voting_end=2026-03-09T18:00"
                                "&save_timeline=1"));
        QVERIFY(t.h.server.requestsFor("admin/timeline").isEmpty());
    }
};

QTEST_MAIN(TestTimeline)
#include "tst_timeline.moc"
