// The decision page offscreen: the SMS steps typed and pressed as a user would, the member's one press,
// an upcoming decision and sharing.
#include "member_harness.h"
#include "page_harness.h"

#include "ui/common/loader.h"
#include "ui/decision_screen/decision_screen.h"

using namespace members_test;

namespace {

// Takes the stored decision answer and replaces just the given members of its inner "decision"
// object, so a test names what differs and keeps the rest.
QJsonObject decisionWith(const QJsonObject &changes)
{
    QJsonObject answer = fixture("decision");
    QJsonObject decision = answer.value("decision").toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it)
        decision.insert(it.key(), it.value());
    // toObject() returned a copy, so the changed object has to be put back; otherwise the answer
    // would go out unchanged.
    answer.insert("decision", decision);
    return answer;
}

// Opens the page on one scripted answer and waits until it has loaded and settled. Failures here
// only print a warning and the test carries on, so look for these warnings first when a later
// check fails.
struct DecisionPage
{
    std::unique_ptr<QQuickWindow> window;
    DecisionScreen *screen = nullptr;

    DecisionPage(Harness &h, const QJsonObject &answer, QSize size = {420, 1600})
    {
        // Scripted before the page is shown, because the page fetches its decision by itself once
        // it exists.
        h.server.script("decision", json(answer));
        window = h.show("DecisionScreenPage { decisionId: \"88\" }", size);
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not shown");
        QQuickItem *page = find(window.get(), "DecisionScreenPage");
        screen = page ? page->property("screen").value<DecisionScreen *>() : nullptr;
        if (!screen || !QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 5000))
            qWarning("the decision page did not load");
        if (!PageHarness::waitSettled(window.get()))
            qWarning("the decision page did not settle");
    }
    // Gives null when the page has no such item, which is how the tests check that a step or pill
    // is absent.
    QQuickItem *item(const QString &name) { return find(window.get(), name); }
};

// Sends real key events, which go to whichever item has focus, so the field is focused first.
// toLatin1() limits the text to Latin-1 characters.
void type(QQuickWindow *window, QQuickItem *field, const QString &text)
{
    field->forceActiveFocus();
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace

class TestDecisionPage : public QObject
{
    Q_OBJECT

private slots:
    void publicAnswerBySms()
    {
        Harness h;
        DecisionPage p(h, fixture("decision"));
        QVERIFY(p.item("answerForm"));
        QVERIFY(p.item("phoneStep"));
        QVERIFY(!p.item("codeStep"));
        QVERIFY(!p.item("memberVote"));
        QVERIFY(p.item("tie") == nullptr);
        QVERIFY(texts(p.item("audiencePill")).contains("Anyone can vote"));

        // Without a chosen answer the press only says so.
        click(p.item("sendCode"));
        QTRY_VERIFY(p.item("notice"));
        QVERIFY(texts(p.item("notice")).contains("Choose one of the answers."));

        click(p.item("option_2"));
        QVERIFY(p.item("option_2")->property("checked").toBool());
        QQuickItem *phone = p.item("phoneField");
        // The phone field starts out filled in, so it is cleared before typing; otherwise the new
        // digits would join the old ones.
        QCOMPARE(phone->property("text").toString(), QStringLiteral("0712345678"));
        evaluate(phone, "clear()");
        type(p.window.get(), phone, "0755000111");
        QCOMPARE(p.screen->phone(), QStringLiteral("0755000111"));
        // done is false: the code was sent but no vote is recorded yet, so the page moves from the
        // phone step to the code step.
        h.server.script("decision", Reply::json("{\"success\":true,\"done\":false,\"message\":\"Code sent\"}"));
        QTest::keyClick(p.window.get(), Qt::Key_Return);
        QTRY_VERIFY(p.item("codeStep"));
        QVERIFY(!p.item("phoneStep"));
        QVERIFY(texts(p.item("notice")).contains("Code sent"));

        // Two replies are used in this order: the first accepts the code, the second answers the
        // reload that follows and carries my_vote 2, from which the page shows Arusha.
        h.server.script("decision", Reply::json("{\"success\":true,\"done\":true,\"message\":\"Thank you\"}"));
        h.server.script("decision", json(decisionWith({{"my_vote", 2}})));
        QQuickItem *code = p.item("codeField");
        // The page itself moves focus to the code field; waiting for that checks it before type()
        // forces the focus.
        QTRY_VERIFY(code->hasActiveFocus());
        // Seven digits are typed and the field keeps six, 123456.
        type(p.window.get(), code, "1234567");
        QCOMPARE(p.screen->code(), QStringLiteral("123456"));
        click(p.item("confirmCode"));
        QTRY_VERIFY(p.item("myVote"));
        QVERIFY(texts(p.item("myVote")).contains("Your vote has been recorded: Arusha"));
        QVERIFY(!p.item("answerForm"));
        // The form and its notice are gone by now, so the thanks appear in a toast.
        QTRY_VERIFY(texts(find(p.window.get(), "toast")).contains("Thank you"));
    }

    // In a window too short for the whole form, the service's message under it is scrolled into view.
    void messageUnderTheFormIsScrolledIntoView()
    {
        Harness h;
        DecisionPage p(h, fixture("decision"), {420, 640});
        click(p.item("option_2"));
        h.server.script("decision", Reply::json("{\"success\":true,\"done\":false,\"message\":\"Code sent\"}"));
        QQuickItem *send = p.item("sendCode");
        // Pressed by keyboard because in a window 640 high the button may lie outside the visible
        // part, where a mouse click would miss it.
        send->forceActiveFocus();
        QTest::keyClick(p.window.get(), Qt::Key_Space);
        QTRY_VERIFY(p.item("codeStep"));
        QQuickItem *notice = p.item("notice");
        QVERIFY(notice);
        // The notice's rectangle is mapped to window coordinates and must fit entirely inside. The
        // check is retried because scrolling may take a moment.
        QTRY_VERIFY(p.window->contentItem()->boundingRect().contains(notice->mapRectToScene(notice->boundingRect())));
    }

    // A logged-in member votes with one press: no phone step, and the reply already has done set
    // to true.
    void memberAnswer()
    {
        Harness h;
        DecisionPage p(h,
                       decisionWith({{"logged_in_member", true}, {"audience", "members"}, {"results_visible", false}}));
        QVERIFY(p.item("memberVote"));
        QVERIFY(!p.item("phoneStep"));
        QVERIFY(texts(p.item("audiencePill")).contains("Members only"));
        QVERIFY(texts(p.item("resultsNote")).contains("Results will be shown when voting closes."));

        // The arrow keys move through the answers.
        click(p.item("option_1"));
        QTest::keyClick(p.window.get(), Qt::Key_Down);
        QCOMPARE(p.screen->selected().value_or(0), 2);
        QVERIFY(p.item("option_2")->hasActiveFocus());
        h.server.script("decision", Reply::json("{\"success\":true,\"done\":true,\"message\":\"Recorded\"}"));
        click(p.item("memberVote"));
        QTRY_VERIFY(!p.screen->busy());
        // Request 0 loaded the page, so request 1 is the vote. The action is its fourth pair; a
        // parameter added before it would shift the index.
        QCOMPARE(ScriptedServer::Request::decodePairs(h.server.requests().at(1).body).at(3),
                 (QPair<QString, QString>("action", "member")));
    }

    void upcomingAndClosed()
    {
        Harness h;
        DecisionPage upcoming(h, decisionWith({{"state", "upcoming"}, {"results_visible", false}}));
        QVERIFY(!upcoming.item("answerForm"));
        QVERIFY(upcoming.item("opensPill"));
        QVERIFY(!upcoming.item("timeLeftPill"));
        QVERIFY(texts(upcoming.item("statePill")).contains("Not started"));

        // The same stored decision that showed no tie while open shows one once closed. Both pages
        // share the harness, but item() searches its own window, so they do not mix.
        DecisionPage tie(h, decisionWith({{"state", "closed"}}));
        QVERIFY(tie.item("tie"));
        QVERIFY(!tie.item("answerForm"));
        QVERIFY(texts(tie.window->contentItem()).contains("Final result"));
    }

    void share()
    {
        Harness h;
        DecisionPage p(h, fixture("decision"));
        click(p.item("share"));
        // The fake records the address instead of opening it. Checking the count first also guards
        // at(0), since a failed QCOMPARE leaves the test.
        QCOMPARE(h.fakes.urls.opened.size(), 1);
        QVERIFY(h.fakes.urls.opened.at(0).toString().startsWith("https://wa.me/?text="));
    }
};

QTEST_MAIN(TestDecisionPage)
#include "tst_decision_page.moc"
