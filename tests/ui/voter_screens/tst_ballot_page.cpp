// The ballot and results pages as the member sees them, offscreen.
#include "member_harness.h"
#include "page_harness.h"
#include "round_trip.h"

#include "ui/common/loader.h"
#include "ui/voter_screens/voter_home.h"

#include <QAccessible>
#include <QJsonArray>
#include <QPointer>
#include <QQuickItem>

using namespace members_test;

namespace {

// QJsonObject::value() returns a copy, so the changed room has to be put back into the ballot. The
// ballot itself is taken by value, and the caller's object stays as it was.
QJsonObject withPhase(QJsonObject ballot, const QString &phase)
{
    QJsonObject room = ballot.value("room").toObject();
    room.insert("phase", phase);
    ballot.insert("room", room);
    return ballot;
}

// Opens the ballot page on a given ballot and waits until it can be clicked: window exposed,
// answer loaded, movement settled. A wait that fails only warns, because QVERIFY in a constructor
// would return from the constructor and not from the test; the test's own checks then fail. The
// window is owned here, page and home are plain pointers and null when not found.
struct BallotPage
{
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *page = nullptr;
    VoterHome *home = nullptr;

    // Tall enough for the whole ballot, so that every card can be clicked without scrolling.
    BallotPage(Harness &h, const QJsonObject &ballot, QSize size = {420, 1600})
    {
        // Scripted before the page is shown, so that its first request already gets this ballot. A
        // second BallotPage on the same harness replaces the answer in the same way.
        h.server.script("ballot", json(ballot));
        window = h.show("VoterHomePage {}", size);
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not shown");
        page = find(window.get(), "VoterHomePage");
        home = page ? page->property("screen").value<VoterHome *>() : nullptr;
        // home is tested first because the lambda uses it without a check of its own.
        if (!home || !QTest::qWaitFor([&] { return home->loader()->hasResult(); }, 5000))
            qWarning("the ballot page did not load");
        if (!PageHarness::waitSettled(window.get()))
            qWarning("the ballot page did not settle");
    }

    QQuickItem *item(const QString &name) { return find(window.get(), name); }
};

// An item without an accessible interface gives an empty name, so a comparison fails instead of
// the test crashing.
QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QAccessible::Role accessibleRole(QQuickItem *item)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface ? iface->role() : QAccessible::NoRole;
}

// False also when there is no accessible interface at all, so a test for "not checked" should
// stand beside one that finds the item's role or a checked neighbour.
bool accessibleChecked(QQuickItem *item)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
    return iface && iface->state().checked;
}

} // namespace

class TestBallotPage : public QObject
{
    Q_OBJECT

private slots:
    void showsTheBallot()
    {
        Harness h;
        BallotPage p(h, fixture("ballot"), {420, 860});
        QVERIFY(p.item("meetingBanner"));
        QVERIFY(p.item("decision_9"));
        QVERIFY(p.item("changeVotes"));
        QVERIFY(!p.item("noPositions"));
        QVERIFY(p.item("submitVotes"));
        const QStringList shown = texts(p.window->contentItem());
        QVERIFY(shown.contains("Mkutano Mkuu"));
        QVERIFY(shown.contains("Meeting on now"));
        QVERIFY(shown.contains("Mchango upandishwe?"));
        QVERIFY(shown.contains("Katibu"));

        // The stored choice is marked, with the thicker brand-coloured border.
        QQuickItem *stored = p.item("candidate_52");
        QQuickItem *other = p.item("candidate_51");
        QVERIFY(stored && other);
        QVERIFY(stored->property("checked").toBool());
        QVERIFY(!other->property("checked").toBool());
        auto *storedBack = stored->property("background").value<QQuickItem *>();
        auto *otherBack = other->property("background").value<QQuickItem *>();
        // The border is an object of its own inside the background, so its width is read in two
        // steps.
        QCOMPARE(storedBack->property("border").value<QObject *>()->property("width").toReal(), 2.0);
        QCOMPARE(otherBack->property("border").value<QObject *>()->property("width").toReal(), 1.0);
        QCOMPARE(storedBack->property("border").value<QObject *>()->property("color").value<QColor>(),
                 QColor("#6C63FF"));

        // Each choice is a radio button named by the candidate and the position.
        QCOMPARE(accessibleRole(stored), QAccessible::RadioButton);
        QVERIFY(accessibleChecked(stored));
        QVERIFY(!accessibleChecked(other));
        // The name holds the position too, since a candidate's name alone would not tell a screen
        // reader user what the choice is for.
        QCOMPARE(accessibleName(stored), QStringLiteral("Zuhura Kimaro, Mwenyekiti"));
        QCOMPARE(accessibleName(p.item("submitVotes")), QStringLiteral("Submit my votes"));
        QCOMPARE(accessibleName(find(p.window.get(), "resultsAction")), QStringLiteral("Results"));
    }

    // A click picks; the arrow keys move the choice round its position; Tab enters a group at its choice.
    void pickingByMouseAndKeyboard()
    {
        Harness h;
        BallotPage p(h, fixture("ballot"));
        click(p.item("candidate_72"));
        // Choices are kept by position id as text: position 7 has the candidates 71 to 73, and
        // position 5 has 51 and 52.
        QCOMPARE(p.home->shownChoices().value("7").toLongLong(), 72);
        QVERIFY(p.item("candidate_72")->property("checked").toBool());

        p.item("candidate_72")->forceActiveFocus(Qt::TabFocusReason);
        // The arrows move choice and focus together and go round at the ends: Down leads from 72
        // to 73 and from there to 71, and Up from 71 back to 73.
        QTest::keyClick(p.window.get(), Qt::Key_Down);
        QCOMPARE(p.home->shownChoices().value("7").toLongLong(), 73);
        QVERIFY(p.item("candidate_73")->hasActiveFocus());
        QTest::keyClick(p.window.get(), Qt::Key_Down);
        QCOMPARE(p.home->shownChoices().value("7").toLongLong(), 71);
        QTest::keyClick(p.window.get(), Qt::Key_Up);
        QCOMPARE(p.home->shownChoices().value("7").toLongLong(), 73);
        // The other position keeps its choice.
        QCOMPARE(p.home->shownChoices().value("5").toLongLong(), 52);

        // Only the chosen card of a group is a Tab stop.
        QCOMPARE(p.item("candidate_73")->property("focusPolicy").toInt(), int(Qt::StrongFocus));
        QCOMPARE(p.item("candidate_71")->property("focusPolicy").toInt(), int(Qt::ClickFocus));
    }

    void submitFromThePage()
    {
        Harness h;
        BallotPage p(h, fixture("ballot"));
        // Position 5 has its stored choice but position 7 has none yet, so the page itself stops
        // the submission: no request goes out and a toast says why.
        click(p.item("submitVotes"));
        QVERIFY(h.server.requestsFor("voter/submit_vote").isEmpty());
        QQuickItem *toast = find(p.window.get(), "toast");
        QVERIFY(toast);
        QVERIFY(texts(toast).contains("Choose one candidate for each position."));

        click(p.item("candidate_71"));
        Reply slow = Reply::json("{\"success\":true,\"message\":\"Votes saved\"}");
        // Holds the answer back long enough to see the button disabled while the votes are being
        // sent.
        slow.delayMs = 300;
        h.server.script("voter/submit_vote", slow);
        click(p.item("submitVotes"));
        QTRY_VERIFY(p.home->busy());
        QVERIFY(!p.item("submitVotes")->isEnabled());
        QTRY_VERIFY(!p.home->busy());
        QCOMPARE(h.server.requestsFor("voter/submit_vote").size(), 1);
        QTRY_VERIFY(texts(find(p.window.get(), "toast")).contains("Votes saved"));
    }

    void readOnlyOutsideVoting()
    {
        Harness h;
        BallotPage p(h, withPhase(fixture("ballot"), "ended"));
        QVERIFY(!p.item("submitVotes"));
        QVERIFY(!p.item("changeVotes"));
        QQuickItem *card = p.item("candidate_51");
        QVERIFY(!card->isEnabled());
        // The card is disabled, so the click must leave the stored choice 52 in place.
        click(card);
        QCOMPARE(p.home->shownChoices().value("5").toLongLong(), 52);
    }

    void emptyBallot()
    {
        Harness h;
        QJsonObject ballot = fixture("ballot");
        // A position without any candidates still appears on the ballot, with a note in their
        // place.
        ballot.insert("positions", QJsonArray{QJsonObject{{"id", 3}, {"name", "Mjumbe"}}});
        // A null meeting takes the banner away, and an empty list of decisions also takes away
        // their heading.
        ballot.insert("meeting", QJsonValue());
        ballot.insert("decisions", QJsonArray());
        BallotPage p(h, ballot);
        QVERIFY(!p.item("meetingBanner"));
        QVERIFY(!p.item("decision_9"));
        QVERIFY(texts(p.window->contentItem()).contains("No candidates yet."));
        QVERIFY(!texts(p.window->contentItem()).contains("Decisions that need your vote"));

        ballot.insert("positions", QJsonArray());
        BallotPage none(h, ballot);
        QVERIFY(none.item("noPositions"));
        QVERIFY(!none.item("submitVotes"));
    }

    // Tab (and the arrow keys within a position) bring the focused card into sight: the page scrolls
    // down the ballot to the submit button.
    void keyboardFocusIsScrolledIntoSight()
    {
        Harness h;
        // The window is far lower than in the other tests, so that the ballot does not fit and has
        // to scroll.
        BallotPage p(h, fixture("ballot"), {420, 420});
        p.page->forceActiveFocus();
        QStringList reached;
        qreal furthest = 0;
        // At most twelve Tabs: if the button is never reached, the loop still ends, and the check
        // after it prints the names that were visited.
        for (int i = 0; i < 12 && !reached.contains(QStringLiteral("Submit my votes")); ++i) {
            QTest::keyClick(p.window.get(), Qt::Key_Tab);
            QQuickItem *focus = p.window->activeFocusItem();
            // Looks for the nearest flickable around the focused item. Items outside one do not
            // scroll, so they are passed over.
            QQuickItem *view = focus ? focus->parentItem() : nullptr;
            while (view && !view->inherits("QQuickFlickable"))
                view = view->parentItem();
            if (!view)
                continue;
            reached.append(accessibleName(focus));
            // In the coordinates of the view, 0 to its height is the part in sight, so the whole
            // item must lie between the two.
            const QRectF seen = focus->mapRectToItem(view, focus->boundingRect());
            QVERIFY2(seen.top() >= 0 && seen.bottom() <= view->height(), qPrintable(reached.last()));
            furthest = std::max(furthest, view->property("contentY").toReal());
        }
        QVERIFY2(reached.contains(QStringLiteral("Submit my votes")), qPrintable(reached.join(", ")));
        // Shows that the page did scroll; had everything fitted, the checks in the loop would have
        // passed without it.
        QVERIFY(furthest > 0);
    }

    // The meeting and a decision open on the stack; coming back loads the ballot again. The results
    // open from the title bar without a reload.
    void openedPagesReloadOnReturn()
    {
        Harness h;
        h.server.script("decision", json(fixture("decision")));
        h.server.script("my_meeting", json(fixture("meeting")));
        h.server.script("results", json(fixture("results")));
        BallotPage p(h, fixture("ballot"));
        QQuickItem *stack = find(p.window.get(), "stack");

        click(p.item("decision_9"));
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QTRY_VERIFY(find(p.window.get(), "DecisionScreenPage"));
        QCOMPARE(find(p.window.get(), "DecisionScreenPage")->property("decisionId").toString(), QStringLiteral("9"));
        evaluate(stack, "pop()");
        // One request came from opening the page and the second from coming back to it.
        QTRY_COMPARE(h.server.requestsFor("ballot").size(), 2);
        QTRY_VERIFY(p.home->loader()->hasResult());

        // The stack is busy while a transition runs, so the next click waits until the ballot is
        // at rest.
        QTRY_VERIFY(!stack->property("busy").toBool());
        click(p.item("meetingBanner"));
        QTRY_VERIFY(find(p.window.get(), "MemberMeetingScreenPage"));
        evaluate(stack, "pop()");
        QTRY_COMPARE(h.server.requestsFor("ballot").size(), 3);

        QTRY_VERIFY(!stack->property("busy").toBool());
        click(find(p.window.get(), "resultsAction"));
        QTRY_VERIFY(find(p.window.get(), "ResultsScreenPage"));
        QTRY_VERIFY(find(p.window.get(), "ResultsScreenPage") && h.server.requestsFor("results").size() == 1);
        // A QPointer turns null when its object is destroyed, so the poll below waits for the
        // page's real end and not just for its leaving the stack.
        QPointer<QObject> results = find(p.window.get(), "ResultsScreenPage");
        evaluate(stack, "pop()");
        // Gone, and the loop has turned since (a reload would have gone out then): nothing was asked for.
        QTRY_VERIFY(!results);
        QCoreApplication::processEvents();
        roundTrip(*h.state, h.server);
        // Still three: the opening and the returns from the decision and the meeting.
        QCOMPARE(h.server.requestsFor("ballot").size(), 3);

        // The whole stack goes (a logout) while a decision is open: nothing reloads a ballot that is gone.
        QVERIFY(QMetaObject::invokeMethod(p.page, "openDecision", Q_ARG(QVariant, QVariant(QStringLiteral("9")))));
        QTRY_VERIFY(find(p.window.get(), "DecisionScreenPage"));
        QPointer<QObject> decision = find(p.window.get(), "DecisionScreenPage");
        // Takes the ballot page away together with the decision above it, so the end of the
        // decision must not be taken for a return to the ballot.
        evaluate(stack, "clear()");
        QTRY_VERIFY(!decision);
        QCoreApplication::processEvents();
        roundTrip(*h.state, h.server);
        QCOMPARE(h.server.requestsFor("ballot").size(), 3);
    }

    void resultsPage()
    {
        Harness h;
        QJsonObject hidden = fixture("results");
        // The answer still holds the positions; the flag alone must keep them off the page, as the
        // check for the position's name shows.
        hidden.insert("visible", false);
        h.server.script("results", json(hidden));
        auto window = h.show("ResultsScreenPage {}");
        QTRY_VERIFY(find(window.get(), "resultsOff"));
        QVERIFY(!texts(window->contentItem()).contains("Mwenyekiti"));

        h.server.script("results", json(fixture("results")));
        // A second page is opened because the answer has changed: it makes its own request and
        // gets the visible results.
        auto shown = h.show("ResultsScreenPage {}");
        QTRY_VERIFY(texts(shown->contentItem()).contains("Mwenyekiti"));
        QVERIFY(!find(shown.get(), "resultsOff"));
        QVERIFY(texts(shown->contentItem()).contains("No candidates yet."));
        QVERIFY(texts(shown->contentItem()).contains("50% · 4 votes"));
    }
};

QTEST_MAIN(TestBallotPage)
#include "tst_ballot_page.moc"
