// The roll call and the proxies of a running meeting, opened from the chair's meeting page against a
// scripted service: they show the meeting's answer and act through the meeting screen's one action.
#include "meeting_fixture.h"

#include "ui/organizer_screens/meeting/attendance_screen.h"
#include "ui/organizer_screens/meeting/proxy_screen.h"

using namespace meeting_test;

// Asha (absent) marked present: the answer after the mark.
static QByteArray ashaPresent()
{
    return QByteArray(live(true))
        .replace("\"present_list\":[{\"id\":4,\"name\":\"Neema\",\"phone\":\"0700000004\"}]",
                 "\"present_list\":[{\"id\":4,\"name\":\"Neema\",\"phone\":\"0700000004\"},"
                 "{\"id\":1,\"name\":\"Asha Juma\",\"phone\":\"0712345678\"}]")
        .replace("{\"id\":1,\"name\":\"Asha Juma\",\"phone\":\"0712345678\"},{\"id\":2", "{\"id\":2");
}

class TestAttendancePage : public QObject
{
    Q_OBJECT

private slots:
    // The quorum line, the chips with the whole lists' counts, and a search by part of a name or phone
    // that filters the shown list only.
    void listsAndSearch()
    {
        Meeting m(live(false));
        m.call("openAttendance");
        QQuickItem *page = m.top("AttendanceScreenPage");
        QVERIFY(page);
        auto *screen = page->property("screen").value<AttendanceScreen *>();
        QTRY_VERIFY(PageHarness::shown(m.h.find("member_3")));
        QStringList texts = m.h.visibleTexts();
        QVERIFY(texts.contains("1 present, 3 needed"));
        QVERIFY(texts.contains("Not here (3)") && texts.contains("Present (1)"));
        QCOMPARE(screen->rows()->count(), 3);

        m.h.find("searchField")->forceActiveFocus();
        typeText(m.h.window.get(), "1112");
        QTRY_COMPARE(screen->rows()->count(), 1);
        QCOMPARE(screen->rows()->get(0).value("name").toString(), QStringLiteral("chausiku"));
        screen->search()->setText(QStringLiteral(" CHAUS "));
        QCOMPARE(screen->rows()->count(), 1);
        screen->search()->setText(QStringLiteral("nobody"));
        QCOMPARE(screen->rows()->count(), 0);
        QTRY_VERIFY(m.h.visibleTexts().contains("Not here (3)"));
        screen->search()->setText(QString());
        m.h.click(m.h.find("chip_present"));
        QTRY_COMPARE(screen->rows()->count(), 1);
        QTRY_VERIFY(PageHarness::shown(m.h.find("unmark", m.h.find("member_4"))));
        m.roundTrip();
        QCOMPARE(m.writes().size(), 0);
    }

    // A mark goes through the meeting's action; while it runs only that member shows the ring and the
    // other members' buttons are off; afterwards the lists are the service's.
    void oneMarkAtATime()
    {
        Meeting m(live(false));
        m.call("openAttendance");
        QQuickItem *page = m.top("AttendanceScreenPage");
        auto *screen = page->property("screen").value<AttendanceScreen *>();
        QTRY_VERIFY(PageHarness::shown(m.h.find("member_1")));
        m.h.server.rescript("admin/meeting", Reply{200, "<html></html>", "text/html", 300});
        m.h.server.rescript("meeting", Reply::json(ashaPresent()));
        m.h.click(m.h.find("markPresent", m.h.find("member_1")));
        QTRY_VERIFY(PageHarness::shown(m.h.find("markRing", m.h.find("member_1"))));
        QVERIFY(!PageHarness::shown(m.h.find("markRing", m.h.find("member_2"))));
        QVERIFY(!m.h.find("markPresent", m.h.find("member_2"))->isEnabled());
        QVERIFY(!await(screen->markNow(2, true)));
        QTRY_COMPARE(screen->absentCount(), 2);
        QTRY_VERIFY(!screen->busy());
        QCOMPARE(m.writes().size(), 1);
        QCOMPARE(fieldsOf(m.writes().at(0)), QStringLiteral("do=mark_present&member_id=1&csrf_token=tokM"));
        QCOMPARE(screen->presentCount(), 2);
        QVERIFY(m.h.find("markPresent", m.h.find("member_2"))->isEnabled());

        // Refused: the toast says so, and the member stays where the service has them.
        m.h.server.rescript("flash", flash(false, "Not a member"));
        QVERIFY(!await(screen->markNow(2, true)));
        QTRY_COMPARE(m.h.toastText(), QStringLiteral("Not a member"));
        QVERIFY(!m.h.toastOk());
        QCOMPARE(screen->absentCount(), 2);
        QVERIFY(PageHarness::shown(m.h.find("markPresent", m.h.find("member_2"))));

        // The meeting ended elsewhere: an answer without a meeting leaves the lists.
        m.h.server.rescript("meeting", Reply::json(idle));
        m.screen->loader()->reload();
        QTRY_VERIFY(!m.screen->live());
        QCOMPARE(screen->absentCount(), 2);
        QCOMPARE(screen->presentCount(), 2);
    }

    // The attendance file: every member with whose proxy they gave.
    void exportTheAttendance()
    {
        Meeting m(live(false));
        m.call("openAttendance");
        QQuickItem *page = m.top("AttendanceScreenPage");
        auto *screen = page->property("screen").value<AttendanceScreen *>();
        QTRY_VERIFY(screen->canExport());
        screen->exportList();
        QTRY_COMPARE(m.h.fakes.files.saved.size(), 1);
        const QByteArray file = m.h.fakes.files.saved.at(0).data;
        QVERIFY(file.contains("Asha Juma,0712345678,Absent,Neema"));
        QVERIFY(file.contains("Neema,0700000004,Present,"));
    }

    // The limit: absent means 1, 0 turns proxies off (the list stays removable), above 5 shows 5; the
    // value in force sends nothing. Adding offers only who may give, refuses without both sides, and
    // sends the ids; removing asks first.
    void proxies()
    {
        Meeting m(live(false));
        m.call("openProxies");
        QQuickItem *page = m.top("ProxyScreenPage");
        QVERIFY(page);
        auto *screen = page->property("screen").value<ProxyScreen *>();
        QTRY_VERIFY(PageHarness::shown(m.h.find("proxy_1")));
        QCOMPARE(screen->limit(), 1);
        QVERIFY(PageHarness::shown(m.h.find("addProxy")));
        QVERIFY(m.h.visibleTexts().contains("→ Neema"));
        QVERIFY(!await(screen->setLimitNow(1)));

        QVariantList givers = screen->givers();
        QCOMPARE(givers.size(), 2);
        QCOMPARE(givers.at(0).toMap().value("name").toString(), QStringLiteral("Baraka"));
        QObject *picker = m.call("add", {}, page);
        QTRY_VERIFY(picker && picker->property("opened").toBool());
        QVERIFY(!m.h.find("addProxySubmit")->isEnabled());
        picker->setProperty("giverId", QStringLiteral("2"));
        picker->setProperty("holderId", QStringLiteral("4"));
        m.h.click(m.h.find("addProxySubmit"));
        QTRY_COMPARE(m.writes().size(), 1);
        QCOMPARE(fieldsOf(m.writes().at(0)), QStringLiteral("do=add_proxy&giver_id=2&holder_id=4&csrf_token=tokM"));
        QTRY_VERIFY(!screen->busy());

        QPointer<QObject> dialog = m.call("remove", QStringLiteral("1"), page);
        QTRY_VERIFY(dialog && dialog->property("opened").toBool());
        m.h.click(m.h.find("dialogCancel"));
        QTRY_VERIFY(!dialog);
        dialog = m.call("remove", QStringLiteral("1"), page);
        QTRY_VERIFY(dialog && dialog->property("opened").toBool());
        m.h.click(m.h.find("dialogConfirm"));
        QTRY_COMPARE(m.writes().size(), 2);
        QCOMPARE(fieldsOf(m.writes().at(1)), QStringLiteral("do=remove_proxy&giver_id=1&csrf_token=tokM"));
        QTRY_VERIFY(!screen->busy());

        // Proxies off, the holder gone, nobody left to give: pr_off, no add, red note, a toast for add.
        m.h.server.rescript("meeting", Reply::json(QByteArray(live(false, {}, ",\"proxy_max\":0"))
                                                       .replace("\"holder_present\":true", "\"holder_present\":false")
                                                       .replace("\"absent_list\":[", "\"absent_list\":[],\"x\":[")));
        m.screen->loader()->reload();
        QTRY_COMPARE(screen->limit(), 0);
        QTRY_VERIFY(!PageHarness::shown(m.h.find("addProxy")));
        QVERIFY(m.h.visibleTexts().contains("→ Neema (not present)"));
        QVERIFY(PageHarness::shown(m.h.find("removeProxy", m.h.find("proxy_1"))));
        QVERIFY(!screen->canAdd());
        QTRY_COMPARE(m.h.toastText(), QStringLiteral("You need a member who is away and one who is present."));
        QVERIFY(await(screen->setLimitNow(3)));
        QCOMPARE(fieldsOf(m.writes().at(2)), QStringLiteral("do=proxy_max&proxy_max=3&csrf_token=tokM"));

        m.h.server.rescript("meeting", Reply::json(live(false, {}, ",\"proxy_max\":7")));
        m.screen->loader()->reload();
        QTRY_COMPARE(screen->limit(), 5);
        QCOMPARE(m.h.find("proxyLimit")->property("value").toString(), QStringLiteral("5"));
    }
};

QTEST_MAIN(TestAttendancePage)
#include "tst_attendance_page.moc"
