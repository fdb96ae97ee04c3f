// The members screen as the organizer uses it, offscreen, against a scripted service: the list, the
// search and the status chips, each write with its question or sheet, and the rules that a write in
// progress (or one saved but not shown yet) blocks the next on the same member.
#include "members_fixture.h"

using namespace members_test;

class TestMembersPage : public QObject
{
    Q_OBJECT

private slots:
    // The list in the service's order with each line; the chips count what the service counted; a chip
    // filters the last load without asking again; a filter that matches nobody says so.
    void listChipsAndFilter()
    {
        Members m;
        QCOMPARE(m.h.page()->property("title").toString(), QStringLiteral("Members"));
        QCOMPARE(m.h.server.requestsFor("members").at(0).query("q"), QString());
        QTRY_VERIFY(PageHarness::shown(m.card(11)));
        const QStringList texts = m.h.visibleTexts();
        QVERIFY(texts.contains("0712345678 · Registered · Voted"));
        QVERIFY(texts.contains("Pending"));
        QVERIFY(texts.contains("All (1,203)") && texts.contains("Registered (1,000)") && texts.contains("Pending (0)"));
        QVERIFY(!PageHarness::shown(m.h.find("noMembers")));

        m.h.click(m.h.find("chip_pending"));
        QTRY_COMPARE(m.screen->rows()->count(), 1);
        QCOMPARE(m.screen->rows()->rows().at(0).value("name").toString(), QStringLiteral("Baraka Said"));
        m.h.click(m.h.find("chip_registered"));
        QTRY_COMPARE(m.screen->rows()->count(), 2);
        m.roundTrip();
        QCOMPARE(m.loads(), 1);

        // Nobody pending any more after a reload: the grey text under the chips.
        m.h.server.rescript("members", Reply::json("{\"success\":true,\"csrf\":\"tok2\",\"counts\":null,\"members\":"
                                                   "[{\"id\":11,\"name\":\"Asha\",\"status\":\"registered\"}]}"));
        m.screen->setFilter("pending");
        m.screen->loader()->reload();
        QTRY_COMPARE(m.loads(), 2);
        QTRY_VERIFY(PageHarness::shown(m.h.find("noMembers")));
        QVERIFY(m.h.visibleTexts().contains("No members here."));
        QVERIFY(m.h.visibleTexts().contains("All (0)"));
    }

    // A search asks the service with the text trimmed and keeps the list (and its cards) while the
    // answer comes; a reload that brings the same members makes no card anew.
    void searchAndReloadKeepTheList()
    {
        Members m;
        QTRY_VERIFY(PageHarness::shown(m.card(13)));
        QQuickItem *before = m.card(13);
        m.h.server.rescript("members", Reply{200, threeMembers, "application/json", 300});
        m.h.find("searchField")->forceActiveFocus();
        typeText(m.h.window.get(), "  asha ");
        QTest::keyClick(m.h.window.get(), Qt::Key_Return);
        QTRY_COMPARE(m.loads(), 2);
        QCOMPARE(m.h.server.requestsFor("members").at(1).query("q"), QStringLiteral("asha"));
        // While the search runs: the same cards, shown.
        QVERIFY(m.screen->loader()->reloading());
        QCOMPARE(m.card(13), before);
        QVERIFY(PageHarness::shown(before));
        QTRY_VERIFY(!m.screen->loader()->reloading());
        QCOMPARE(m.card(13), before);
        QCOMPARE(m.h.find("searchField")->property("text").toString(), QStringLiteral("  asha "));
    }

    // Allowing and setting back send the member's details as loaded; while it runs, and after it until
    // the list that shows it is in, that member's menu is off (a second click would send it twice).
    void statusChangeWaitsForItsReload()
    {
        Members m;
        QTRY_VERIFY(PageHarness::shown(m.card(12)));
        m.h.server.rescript("admin/members", Reply{200, "<html></html>", "text/html", 200});
        // The list after the change comes late.
        m.h.server.rescript("members", Reply{200, threeMembers, "application/json", 600});
        m.call("act", QStringLiteral("12"), QStringLiteral("allow_vote"));
        QTRY_VERIFY(m.screen->busy());
        QVERIFY(!m.menu(12)->isEnabled());
        QVERIFY(!m.menu(11)->isEnabled());
        QVERIFY(!m.h.find("addMember")->isEnabled());
        QTRY_VERIFY(!m.screen->busy());
        QCOMPARE(fieldsOf(m.writes().at(0)), QStringLiteral("csrf_token=tok1&form_action=update_status&member_id=12"
                                                            "&status=registered&name=Baraka Said&phone=&email="));
        QTRY_COMPARE(m.h.toastText(), QStringLiteral("Saved it"));
        // Saved, not shown yet: the other members may be changed, this one not.
        QTRY_COMPARE(m.loads(), 2);
        QVERIFY(m.menu(11)->isEnabled());
        QVERIFY(!m.menu(12)->isEnabled());
        QVERIFY(!await(m.screen->setStatusNow("12", "registered")));
        QVERIFY(!m.call("act", QStringLiteral("12"), QStringLiteral("remove")));
        QTRY_VERIFY(m.menu(12)->isEnabled());
        QCOMPARE(m.writes().size(), 1);

        // A refusal: toasted in red, the member free again at once, nothing reloaded.
        m.h.server.rescript("flash", flash(false, "Not allowed"));
        QVERIFY(!await(m.screen->setStatusNow("11", "pending")));
        QCOMPARE(fieldsOf(m.writes().at(1)).section('&', 3, 3), QStringLiteral("status=pending"));
        QTRY_COMPARE(m.h.toastText(), QStringLiteral("Not allowed"));
        QVERIFY(!m.h.toastOk());
        QVERIFY(m.menu(11)->isEnabled());
        QCOMPARE(m.screen->settling(), QString());
        QCOMPARE(m.loads(), 2);
    }

    // Remove asks first, in red, naming the member; a cancel sends nothing.
    void removeAsksFirst()
    {
        Members m;
        QTRY_VERIFY(PageHarness::shown(m.card(11)));
        QPointer<QObject> dialog = m.call("act", QStringLiteral("11"), QStringLiteral("remove"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("text").toString(), QStringLiteral("Remove Asha Juma from this election?"));
        QVERIFY(dialog->property("danger").toBool());
        QCOMPARE(m.h.find("dialogConfirm")->property("text").toString(), QStringLiteral("Remove"));
        m.h.click(m.h.find("dialogCancel"));
        QTRY_VERIFY(!dialog || !dialog->property("visible").toBool());
        m.roundTrip();
        QVERIFY(m.writes().isEmpty());

        dialog = m.call("act", QStringLiteral("11"), QStringLiteral("remove"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        m.h.click(m.h.find("dialogConfirm"));
        QTRY_COMPARE(m.writes().size(), 1);
        QCOMPARE(fieldsOf(m.writes().at(0)), QStringLiteral("csrf_token=tok1&form_action=delete_member&member_id=11"));
        QTRY_COMPARE(m.loads(), 2);
    }

    // The add sheet: its refusal shows inside it with everything typed kept; it cannot be closed while
    // the add runs; "allow now" off leaves the field out; added, it closes and the list loads again.
    void addSheet()
    {
        Members m;
        m.h.click(m.h.find("addMember"));
        QTRY_VERIFY(PageHarness::shown(m.h.find("memberNameField")));
        QTRY_VERIFY(m.h.find("memberNameField")->hasActiveFocus());
        typeText(m.h.window.get(), "asha juma");
        QCOMPARE(m.h.find("memberNameField")->property("text").toString(), QStringLiteral("Asha Juma"));
        m.h.find("memberPhoneField")->forceActiveFocus();
        typeText(m.h.window.get(), " 0712 ");
        m.h.server.rescript("admin/members", Reply{200, "<html></html>", "text/html", 300});
        m.h.server.rescript("flash", flash(false, "Already a member"));
        m.h.click(m.h.find("addMemberSubmit"));
        QTRY_VERIFY(m.screen->busy());
        QTest::keyClick(m.h.window.get(), Qt::Key_Escape);
        QVERIFY(PageHarness::shown(m.h.find("addMemberSubmit")));
        QTRY_VERIFY(!m.screen->busy());
        QCOMPARE(fieldsOf(m.writes().at(0)),
                 QStringLiteral("csrf_token=tok1&form_action=add_member&name=Asha Juma&phone=0712&email=&allow_now=1"));
        QTRY_VERIFY(PageHarness::shown(m.h.find("addMemberError")));
        QCOMPARE(m.h.find("addMemberError")->property("text").toString(), QStringLiteral("Already a member"));
        QCOMPARE(m.h.find("memberPhoneField")->property("text").toString(), QStringLiteral(" 0712 "));
        QCOMPARE(m.loads(), 1);

        m.h.server.rescript("flash", flash(true, "Asha added"));
        m.h.click(m.h.find("allowNowSwitch"));
        m.h.click(m.h.find("addMemberSubmit"));
        QTRY_VERIFY(!PageHarness::shown(m.h.find("addMemberSubmit")));
        QCOMPARE(fieldsOf(m.writes().at(1)),
                 QStringLiteral("csrf_token=tok1&form_action=add_member&name=Asha Juma&phone=0712&email="));
        QTRY_COMPARE(m.h.toastText(), QStringLiteral("Asha added"));
        QTRY_COMPARE(m.loads(), 2);

        // Opened again: empty, without the old refusal; closed without adding, nothing loads.
        m.h.click(m.h.find("addMember"));
        QTRY_VERIFY(PageHarness::shown(m.h.find("memberNameField")));
        QCOMPARE(m.h.find("memberNameField")->property("text").toString(), QString());
        QVERIFY(!PageHarness::shown(m.h.find("addMemberError")));
        QTest::keyClick(m.h.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!PageHarness::shown(m.h.find("memberNameField")));
        m.roundTrip();
        QCOMPARE(m.loads(), 2);
        QCOMPARE(m.writes().size(), 2);
    }

    // The list as a file: the members the chip shows, with the room's code in the proposed name.
    void exportTheList()
    {
        Members m;
        QTRY_VERIFY(PageHarness::shown(m.h.find("exportAction")));
        m.screen->setFilter("pending");
        m.h.click(m.h.find("exportAction"));
        QTRY_COMPARE(m.h.fakes.files.saved.size(), 1);
        const auto &saved = m.h.fakes.files.saved.at(0);
        QVERIFY(saved.request.fileName.startsWith("Members-B7A2C9-"));
        QCOMPARE(saved.request.suffix, QStringLiteral("csv"));
        const QList<QByteArray> lines = saved.data.split('\n');
        QCOMPARE(lines.size(), 3); // header, Baraka, and the end of the last line
        QCOMPARE(lines.at(1), QByteArray("Baraka Said,,,Pending,No\r"));
        QTRY_COMPARE(m.h.toastText(), QStringLiteral("The member list is saved in /home/amina/Documents/results."));
    }
};

QTEST_MAIN(TestMembersPage)
#include "tst_members_page.moc"
