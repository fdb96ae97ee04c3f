// The organizer's decisions: what each write sends (and the audience of a members' room), the cards,
// the shared text, and the list and the new decision's page against a scripted service.
#include "form_posts.h"
#include "page_harness.h"
#include "wait.h"

#include "ui/common/loader.h"
#include "ui/organizer_screens/decisions/new_decision_screen.h"
#include "ui/organizer_screens/decisions/org_decisions_rules.h"
#include "ui/organizer_screens/decisions/org_decisions_screen.h"

#include <QJsonDocument>
#include <QUrlQuery>

using Reply = ScriptedServer::Reply;

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/decisions/OrgDecisionsScreenPage.qml");
// The private room's name, Chama, comes back as the first field of the exported CSV rows.
const QByteArray membersAccount =
    "{\"type\":\"admin\",\"id\":5,\"room\":{\"type\":\"private\",\"code\":\"B7A2C9\",\"name\":\"Chama\"}}";
const QByteArray awardAccount = "{\"type\":\"admin\",\"id\":6,\"room\":{\"type\":\"public\",\"code\":\"4CC1EF\"}}";

// The fixture varies what the tests need to tell apart. Decision 12 is open, has a link and a
// total of 1234 to show digit grouping. Decision 13 is closed with a leader, has no link, and its
// question starts with "=" to exercise the formula handling of the export. The token tok1 differs
// from the c0 of the account answer, so a posted token shows which answer it came from.
const QByteArray twoDecisions =
    "{\"success\":true,\"csrf\":\"tok1\",\"decisions\":["
    "{\"id\":12,\"question\":\"Raise dues?\",\"state\":\"open\",\"total\":1234,\"audience\":\"members\","
    "\"options\":[{\"label\":\"Yes\",\"percent\":60,\"votes\":740},{\"label\":\"No\",\"percent\":40,\"votes\":494}],"
    "\"leader\":null,\"link\":\"https://vote.example/decision?d=12\"},"
    "{\"id\":13,\"question\":\"=Trip to Moshi\",\"state\":\"closed\",\"total\":3,\"audience\":\"public\","
    "\"options\":[{\"label\":\"Yes\",\"percent\":66.7,\"votes\":2},{\"label\":\"No\",\"percent\":33.3,\"votes\":1}],"
    "\"leader\":\"Yes\",\"link\":null}]}";

// Malformed JSON yields an empty object instead of an error, so a typing slip in a literal shows
// up only as missing values.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Signs an account in, scripts the service's answers and opens the list page on them. When the
// constructor returns normally the first load is complete, so a test can act on the cards and
// count further loads from 1.
struct Decisions
{
    PageHarness h;
    OrgDecisionsScreen *screen = nullptr;

    Decisions(const QByteArray &account, const QByteArray &answer)
    {
        // The language is fixed before anything loads because the tests compare English texts.
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("me", Reply::json("{\"success\":true,\"account\":" + account + ",\"csrf\":\"c0\"}"));
        // The account has to be in before the page opens, since the room's type decides the write
        // path and the audience.
        await(h.state->refresh());
        h.server.script("decisions", Reply::json(answer));
        // Both write paths answer with plain HTML that says nothing of the outcome; success or
        // refusal and the toast's text come from the flash answer.
        h.server.script("admin/decisions", Reply{200, "<html></html>", "text/html"});
        h.server.script("padmin/decisions", Reply{200, "<html></html>", "text/html"});
        h.server.script("flash", flash(true, "Done."));
        if (!h.open(pageUrl))
            qWarning("the decisions page did not open");
        screen = h.page() ? h.page()->property("screen").value<OrgDecisionsScreen *>() : nullptr;
        // The null check comes first because screen stays null when the page did not open. The
        // wait of up to 5000 ms runs the event loop until the loader holds a result.
        if (!screen || !QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 5000))
            qWarning("the decisions did not load");
    }

    // Includes the load made on opening: 1 after construction, 2 after one write that reloads.
    int loads() const { return int(h.server.requestsFor("decisions").size()); }
    // Calls a function of the QML page and returns the object it gives back, such as a dialog or a
    // pushed page. QML functions take and return QVariant, hence the wrapped argument and result.
    // An invalid arg means a call without arguments; the result is null when the call fails or
    // returns something that is not an object.
    QObject *call(const char *function, const QVariant &arg = {}) const
    {
        QVariant out;
        if (arg.isValid())
            QMetaObject::invokeMethod(h.page(), function, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, arg));
        else
            QMetaObject::invokeMethod(h.page(), function, Q_RETURN_ARG(QVariant, out));
        return out.value<QObject *>();
    }
};

} // namespace

// Qt Test runs the private slots in order and feeds each row of a _data slot to the slot of the
// same name. The page tests build their own Decisions, so no scripted answer or request count
// carries over between them.
class TestOrgDecisions : public QObject
{
    Q_OBJECT

private slots:
    void createSendsWhatWasTyped_data()
    {
        QTest::addColumn<bool>("publicRoom");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("audience");
        // The first two rows show that a public room passes the choice on as it is. The third
        // feeds "public" to a members' room and expects "members", so the room's type overrides
        // what was chosen.
        QTest::newRow("public room, anyone") << true << "public"
                                             << "padmin/decisions"
                                             << "public";
        QTest::newRow("public room, voters only") << true << "members"
                                                  << "padmin/decisions"
                                                  << "members";
        // A members' room offers no choice: its decisions are never open to anyone with a phone.
        QTest::newRow("members' room, first choice left") << false << "public"
                                                          << "admin/decisions"
                                                          << "members";
    }
    void createSendsWhatWasTyped()
    {
        QFETCH(bool, publicRoom);
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        QFETCH(QString, audience);
        // The input is untidy on purpose. Question and details lose their outer spaces and line
        // break, while the options keep their inner spaces and blank line exactly as typed. The
        // closing time 14:07:45 goes out as 14:07, without its seconds.
        const org_decisions_rules::NewDecision typed{
            "  Raise dues?  ", " Why\n", "Yes\n No \n\nAbstain", QDateTime({2026, 3, 5}, {14, 7, 45}), chosen, "after"};
        const auto write = org_decisions_rules::create(publicRoom, publicRoom ? "padmin" : "admin", "tok", typed);
        QCOMPARE(write.path, path);
        // A decision with no opening time still sends opens_at, as an empty value, instead of
        // leaving the field out.
        QCOMPARE(write.fields, (Params{{"csrf_token", "tok"},
                                       {"action", "create"},
                                       {"question", "Raise dues?"},
                                       {"details", "Why"},
                                       {"options", "Yes\n No \n\nAbstain"},
                                       {"opens_at", ""},
                                       {"closes_at", "2026-03-05T14:07"},
                                       {"audience", audience},
                                       {"results", "after"}}));
    }

    void closeDeleteShareAndAnswers()
    {
        QCOMPARE(org_decisions_rules::close("admin", "t", "12").fields,
                 (Params{{"csrf_token", "t"}, {"action", "close"}, {"id", "12"}}));
        QCOMPARE(org_decisions_rules::remove("padmin", "t", "12").path, QStringLiteral("padmin/decisions"));
        QCOMPARE(org_decisions_rules::remove("padmin", "t", "12").fields,
                 (Params{{"csrf_token", "t"}, {"action", "delete"}, {"id", "12"}}));
        // The text is the question, a line break, then the link. A null link and an absent one
        // give the same result: the line break stays and nothing follows it.
        QCOMPARE(org_decisions_rules::shareText(object("{\"question\":\"Q?\",\"link\":\"https://v.example/d\"}")),
                 QStringLiteral("Q?\nhttps://v.example/d"));
        QCOMPARE(org_decisions_rules::shareText(object("{\"question\":\"Q?\",\"link\":null}")), QStringLiteral("Q?\n"));
        QCOMPARE(org_decisions_rules::shareText(object("{\"question\":\"Q?\"}")), QStringLiteral("Q?\n"));
        QCOMPARE(org_decisions_rules::defaultAnswers("en"), QStringLiteral("Yes\nNo\nAbstain"));
        QCOMPARE(org_decisions_rules::defaultAnswers("sw"), QStringLiteral("Ndiyo\nHapana\nSijaamua"));
    }

    // The winner is marked only on a closed decision, and only on the answer whose label is the leader's
    // exactly.
    void cardMarksTheWinner_data()
    {
        QTest::addColumn<QByteArray>("decision");
        QTest::addColumn<QList<bool>>("winners");
        // The answers are the same in each row, so only state and leader can change the outcome.
        const QByteArray options = "\"options\":[{\"label\":\"Yes\",\"votes\":2},{\"label\":\"No\",\"votes\":1}]";
        QTest::newRow("closed, leader") << "{\"state\":\"closed\",\"leader\":\"Yes\"," + options + "}"
                                        << QList<bool>{true, false};
        QTest::newRow("closed, other case")
            << "{\"state\":\"closed\",\"leader\":\"yes\"," + options + "}" << QList<bool>{false, false};
        QTest::newRow("closed, tie") << "{\"state\":\"closed\",\"leader\":null," + options + "}"
                                     << QList<bool>{false, false};
        QTest::newRow("open, leader given")
            << "{\"state\":\"open\",\"leader\":\"Yes\"," + options + "}" << QList<bool>{false, false};
    }
    void cardMarksTheWinner()
    {
        QFETCH(QByteArray, decision);
        QFETCH(QList<bool>, winners);
        // The translation function hands back the key, which keeps the card independent of any
        // language; only the winner flags are read here.
        const QVariantMap card =
            org_decisions_rules::card(object(decision), [](const QString &key, const QString &) { return key; });
        QList<bool> marked;
        // One flag is collected per answer, so the comparison also fails if the card drops or adds
        // an answer. A missing winner value would read as false.
        for (const QVariant &o : card.value("options").toList())
            marked << o.toMap().value("winner").toBool();
        QCOMPARE(marked, winners);
    }

    // The cards: state, count, audience, bars; a closed decision has no "close now".
    void listShowsEachDecision()
    {
        Decisions d(membersAccount, twoDecisions);
        QCOMPARE(d.h.page()->property("title").toString(), QStringLiteral("Decisions"));
        // The load has ended by now, but the cards may be built and laid out a little later, so
        // their appearance is waited for.
        QTRY_VERIFY(PageHarness::shown(d.h.find("decision_12")));
        QQuickItem *open = d.h.find("decision_12");
        // The lookup is limited to this card because the object names inside a card repeat from
        // one decision to the next.
        QCOMPARE(d.h.find("votesPill", open)->property("label").toString(), QStringLiteral("1,234 votes"));
        QCOMPARE(d.h.find("audiencePill", open)->property("label").toString(), QStringLiteral("Members only"));
        QVERIFY(PageHarness::shown(d.h.find("closeDecision", open)));
        QQuickItem *closed = d.h.find("decision_13");
        QCOMPARE(d.h.find("statePill", closed)->property("label").toString(), QStringLiteral("Voting closed"));
        QVERIFY(!PageHarness::shown(d.h.find("closeDecision", closed)));

        // The answer has no decisions field at all, and the page treats that as an empty list
        // rather than an error.
        Decisions none(awardAccount, "{\"success\":true,\"csrf\":\"t\"}");
        QTRY_VERIFY(PageHarness::shown(none.h.find("noDecisions")));
        QVERIFY(none.h.visibleTexts().contains("No decisions yet."));
    }

    // Closing asks without the red style, deleting with it; a cancel sends nothing; each write carries
    // the last load's token, is toasted and reloads the list.
    void closeAndDeleteAskFirst()
    {
        Decisions d(membersAccount, twoDecisions);
        // The page function only opens the question; the write is posted once the dialog is
        // confirmed.
        QObject *dialog = d.call("closeNow", QStringLiteral("12"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("text").toString(),
                 QStringLiteral("Close voting on this decision now? The result is then final."));
        QVERIFY(!dialog->property("danger").toBool());
        // Closing the dialog without confirming stands for the cancel, so no request may follow.
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog || !dialog->property("visible").toBool());
        QVERIFY(d.h.server.requestsFor("admin/decisions").isEmpty());

        dialog = d.call("closeNow", QStringLiteral("12"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        d.h.click(d.h.find("dialogConfirm"));
        QTRY_COMPARE(d.h.server.requestsFor("admin/decisions").size(), 1);
        // The token is tok1 from the decisions answer, not c0 from the sign-in.
        QCOMPARE(fieldsOf(d.h.server.requestsFor("admin/decisions").at(0)),
                 QStringLiteral("csrf_token=tok1&action=close&id=12"));
        // Two loads: the one on opening and the one after the accepted close.
        QTRY_COMPARE(d.loads(), 2);

        dialog = d.call("remove", QStringLiteral("13"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(dialog->property("danger").toBool());
        // The refusal must be scripted before the click, because the flash is fetched as part of
        // the write that the click starts.
        d.h.server.rescript("flash", flash(false, "Not allowed."));
        d.h.click(d.h.find("dialogConfirm"));
        QTRY_COMPARE(d.h.server.requestsFor("admin/decisions").size(), 2);
        QCOMPARE(fieldsOf(d.h.server.requestsFor("admin/decisions").at(1)),
                 QStringLiteral("csrf_token=tok1&action=delete&id=13"));
        QTRY_COMPARE(d.h.toastText(), QStringLiteral("Not allowed."));
        // The refused delete adds no load by the time its toast shows, so the count is still the
        // opening load plus the one after the close.
        QCOMPARE(d.loads(), 2);
        // An id the list does not hold sends nothing.
        QVERIFY(!await(d.screen->closeNow(QStringLiteral("99"))));
        // The count stays at the two earlier posts, the close and the refused delete, so closeNow
        // reported false without contacting the service.
        QCOMPARE(d.h.server.requestsFor("admin/decisions").size(), 2);
    }

    // Share: the question and its address on WhatsApp (an empty line without an address). Export: the
    // results file of the decision, its question as the position and a formula made harmless.
    void shareAndExport()
    {
        Decisions d(membersAccount, twoDecisions);
        // Decision 13 has a null link, which makes this the case where the shared text ends right
        // after its line break.
        d.screen->share(QStringLiteral("13"));
        // Sharing opens the address within the call, so it is checked at once; the export below
        // finishes later and is waited for.
        QCOMPARE(d.h.fakes.urls.opened.size(), 1);
        const QUrl sent = d.h.fakes.urls.opened.at(0);
        // Full decoding turns the percent-encoded "=" and line break back into characters that can
        // be compared.
        QCOMPARE(QUrlQuery(sent).queryItemValue("text", QUrl::FullyDecoded), QStringLiteral("=Trip to Moshi\n"));

        d.screen->exportAs(QStringLiteral("13"), QStringLiteral("csv"));
        QTRY_COMPARE(d.h.fakes.files.saved.size(), 1);
        const QByteArray csv = d.h.fakes.files.saved.at(0).data;
        // The file begins with the UTF-8 byte order mark, by which spreadsheet programs recognise
        // the encoding.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        // The apostrophe before "=" makes a spreadsheet read the question as text, not as a
        // formula. The last field is Yes on the leader's row and No on the other.
        QVERIFY2(csv.contains("Chama,'=Trip to Moshi,Yes,2,Yes\r\n"), csv.constData());
        QVERIFY(csv.contains("Chama,'=Trip to Moshi,No,1,No\r\n"));
        // The saved file can be seen before exporting() drops, so the first export is left to end
        // before the next one starts.
        QTRY_VERIFY(!d.screen->exporting());
        d.screen->exportAs(QStringLiteral("12"), QStringLiteral("pdf"));
        QTRY_COMPARE(d.h.fakes.files.saved.size(), 2);
        // A PDF file starts with the signature %PDF, which is enough to show that the format asked
        // for was produced.
        QVERIFY(d.h.fakes.files.saved.at(1).data.startsWith("%PDF"));
        QVERIFY(d.h.fakes.files.saved.at(1).request.fileName.endsWith(".pdf"));
    }

    // The new decision's page: the answers prefilled in the program's language, no audience choice in a
    // members' room; while the post runs the page cannot be left; a refusal keeps it open with what was
    // typed; a success closes it and the list loads again.
    void newDecisionPage()
    {
        Decisions d(membersAccount, twoDecisions);
        // The 300 ms delay keeps the post running long enough to observe the busy state and try
        // the back button.
        d.h.server.rescript("admin/decisions", Reply{200, "<html></html>", "text/html", 300});
        d.h.server.rescript("flash", flash(false, "Write the question."));
        QQuickItem *created = qobject_cast<QQuickItem *>(d.call("newDecision"));
        QVERIFY(created);
        QTRY_VERIFY(PageHarness::shown(d.h.find("createDecision")));
        auto *screen = created->property("screen").value<NewDecisionScreen *>();
        QCOMPARE(screen->property("answers").toString(), QStringLiteral("Yes\nNo\nAbstain"));
        QVERIFY(!PageHarness::shown(d.h.find("audienceChoice")));
        QVERIFY(PageHarness::shown(d.h.find("resultsChoice")));
        // Read once before posting, so the same value serves the default check and the expected
        // closes_at field below.
        const QDateTime closes = screen->closesAt();
        // The default closing time is three days ahead, 72 * 3600 = 259200 seconds. A difference
        // under 120 seconds is accepted, since time passes between setting the default and
        // checking it.
        QVERIFY(qAbs(QDateTime::currentDateTime().secsTo(closes) - 72 * 3600) < 120);

        // The question is still empty, and the page posts it anyway: the refusal comes from the
        // service.
        QMetaObject::invokeMethod(screen, "create");
        QTRY_VERIFY(screen->busy());
        // The title bar's back button cannot be pressed meanwhile (the shell's back keys are refused too).
        QQuickItem *back = d.h.find("backButton", created);
        // Checked while the delayed post is still running; the click on the disabled button must
        // then leave the new page on top.
        QVERIFY(!back->isEnabled());
        d.h.click(back);
        QCOMPARE(d.h.top(), created);
        QTRY_VERIFY(!screen->busy());
        QCOMPARE(d.h.toastText(), QStringLiteral("Write the question."));
        QVERIFY(PageHarness::shown(d.h.find("createDecision")));
        // This pins the defaults sent by an untouched page: no opening time, closing time cut to
        // the minute, live results, and the members audience that the room's type imposes.
        QCOMPARE(fieldsOf(d.h.server.requestsFor("admin/decisions").at(0)),
                 QStringLiteral("csrf_token=tok1&action=create&question=&details=&options=Yes\nNo\nAbstain"
                                "&opens_at=&closes_at=%1&audience=members&results=live")
                     .arg(closes.toString("yyyy-MM-ddTHH:mm")));

        // The same page is used again after the refusal, which shows that it can post a second
        // time without being reopened.
        screen->setProperty("question", "Raise dues?");
        d.h.server.rescript("flash", flash(true, "Decision created."));
        QMetaObject::invokeMethod(screen, "create");
        QTRY_COMPARE(d.h.toastText(), QStringLiteral("Decision created."));
        QTRY_COMPARE(d.h.top(), d.h.page());
        // The opening load and the one after the success make two, so the earlier refusal caused
        // no reload.
        QTRY_COMPARE(d.loads(), 2);
        QVERIFY(fieldsOf(d.h.server.requestsFor("admin/decisions").at(1)).contains("question=Raise dues?"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it for the test slots to be found.
QTEST_MAIN(TestOrgDecisions)
#include "tst_org_decisions.moc"
