// The home tab: what the "home" answer turns into, and the page at both sizes with and without open
// items, and where its cards lead.
#include "page_harness.h"
#include "ui/common/loader.h"
#include "ui/home_screen/home_screen.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>

using Reply = ScriptedServer::Reply;

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/home_screen/HomePage.qml");
// The order and the ids matter to the tests below: the award with id 12 is the first card, the
// decision with id 7 the second. The decision has no organization and no end time, so the cards
// are also built from an entry lacking those fields.
const QByteArray twoOpen =
    "{\"success\":true,\"voting_now\":["
    "{\"kind\":\"award\",\"id\":12,\"title\":\"Tuzo za Muziki 2026\",\"organization\":\"Bongo Awards\","
    "\"count\":1520,\"ends_at\":\"2030-01-01 10:00:00\"},"
    "{\"kind\":\"decision\",\"id\":7,\"title\":\"Tuwe na mkutano wa mtandaoni?\",\"count\":18}]}";

// Returns -1 when there is no grid, so a page that has not loaded is not taken for one with no
// cards. The Repeater is itself a child item of the grid and is left out: two cards make three
// children and a count of 2.
int cardCount(PageHarness &h)
{
    QQuickItem *grid = h.find("liveCards");
    if (!grid)
        return -1;
    int n = 0;
    for (QQuickItem *child : grid->childItems())
        n += child->inherits("QQuickRepeater") ? 0 : 1;
    return n;
}

} // namespace

class TestHomeScreen : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the other slots; if it fails, QTest skips them all.
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    void openItemsOfTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("absent") << QByteArray("{\"success\":true}") << QStringList();
        QTest::newRow("null") << QByteArray("{\"success\":true,\"voting_now\":null}") << QStringList();
        QTest::newRow("not a list") << QByteArray("{\"success\":true,\"voting_now\":{\"title\":\"x\"}}")
                                    << QStringList();
        // The number and the null are dropped and "B" stays ahead of "A", so the list is filtered
        // but not sorted.
        QTest::newRow("in the service's order, objects only")
            << QByteArray("{\"success\":true,\"voting_now\":[{\"title\":\"B\"},3,null,{\"title\":\"A\"}]}")
            << QStringList{"B", "A"};
    }
    void openItemsOfTheAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, titles);
        const QVariantList items = HomeScreen::votingNow(QJsonDocument::fromJson(answer).object());
        QStringList got;
        for (const QVariant &item : items)
            got.append(item.toMap().value("title").toString());
        QCOMPARE(got, titles);
    }

    void loadsHomeWithoutParameters()
    {
        PageHarness h;
        h.server.script("home", Reply::json(twoOpen));
        HomeScreen screen;
        screen.setState(h.state.get());
        // The spy is attached before the load begins, so the signal of the first answer is counted
        // too.
        QSignalSpy items(&screen, &HomeScreen::itemsChanged);
        screen.loader()->begin();
        QTRY_VERIFY(!screen.loader()->loading());
        QCOMPARE(screen.items().size(), 2);
        QCOMPARE(items.size(), 1);

        // A reload that brings the same list leaves the cards as they are; a different one replaces them.
        screen.loader()->reload();
        // The request count shows that the reload reached the service, and the wait below that its
        // answer has been handled. Only then does an unchanged signal count mean that the same
        // list was recognised.
        QTRY_COMPARE(h.server.requestsFor("home").size(), 2);
        QTRY_VERIFY(!screen.loader()->reloading());
        QCOMPARE(items.size(), 1);
        h.server.script("home", Reply::json("{\"success\":true,\"voting_now\":[]}"));
        screen.loader()->reload();
        QTRY_COMPARE(items.size(), 2);
        QCOMPARE(screen.items(), QVariantList());
        const auto request = h.server.requestsFor("home").at(0);
        QCOMPARE(request.method, QByteArray("GET"));
        // The whole query is compared, so any added parameter would fail here.
        QCOMPARE(request.rawQuery, QByteArray("action=home"));
    }

    void nothingOpen()
    {
        PageHarness h;
        h.server.script("home", Reply::json("{\"success\":true}"));
        QVERIFY(h.open(pageUrl));
        // The hero appears with the loaded content, so once it is shown the remaining checks need
        // no waiting.
        QTRY_VERIFY(PageHarness::shown(h.find("hero")));
        QVERIFY(PageHarness::shown(h.find("nothingOpen")));
        // The expected count is 0, not -1: the grid exists even when nothing is open.
        QCOMPARE(cardCount(h), 0);
        const QStringList texts = h.visibleTexts();
        // The texts are looked up by key in the state, so the check holds whatever language is in
        // use; a failure prints the missing key.
        for (const char *key : {"tagline", "sms_note", "voting_now", "nothing_open", "powered_by"})
            QVERIFY2(texts.contains(h.state->t(key, {})), key);
    }

    void narrowAndWide()
    {
        PageHarness h;
        h.server.script("home", Reply::json(twoOpen));
        QVERIFY(h.open(pageUrl, 420, 860));
        QTRY_VERIFY(PageHarness::shown(h.find("hero")));
        QCOMPARE(cardCount(h), 2);
        QVERIFY(!PageHarness::shown(h.find("nothingOpen")));
        QQuickItem *page = h.page();
        QCOMPARE(page->property("wide").toBool(), false);
        QCOMPARE(page->property("title").toString(), QString()); // the mark and the name instead
        QCOMPARE(h.find("tagline")->property("font").value<QFont>().pixelSize(), 19);
        QCOMPARE(h.find("liveCards")->property("columns").toInt(), 1);

        // Widening the window changes the title bar and the banner without a new request.
        h.window->resize(1280, 800);
        QTRY_COMPARE(page->property("wide").toBool(), true);
        QCOMPARE(page->property("title").toString(), QStringLiteral("Mwanzo"));
        QTRY_COMPARE(h.find("tagline")->property("font").value<QFont>().pixelSize(), 30);
        QTRY_COMPARE(h.find("liveCards")->property("columns").toInt(), 3);
        // Still the single request from opening the page: the new layout is made from the items
        // already loaded.
        QCOMPARE(h.server.requestsFor("home").size(), 1);
    }

    void cardsOpenTheAwardOrTheDecision()
    {
        PageHarness h;
        h.server.script("home", Reply::json(twoOpen));
        QVERIFY(h.open(pageUrl, 1280, 800));
        QTRY_COMPARE(cardCount(h), 2);
        QList<QQuickItem *> cards;
        for (QQuickItem *child : h.find("liveCards")->childItems()) {
            if (!child->inherits("QQuickRepeater"))
                cards.append(child);
        }
        // Three columns: the decision sits beside the award once the grid has laid them out.
        QTRY_VERIFY(cards.at(1)->x() > 0);
        h.click(cards.at(1));
        // The home page is at depth 2, so the page a card opens makes it 3, and going back returns
        // it to 2.
        QTRY_COMPARE(h.depth(), 3);
        QCOMPARE(h.top()->objectName(), QStringLiteral("DecisionScreenPage"));
        QCOMPARE(h.top()->property("decisionId").toString(), QStringLiteral("7"));
        // A reload of the home that brings another list makes its cards anew; the page a card opened
        // stays whole.
        QPointer<QQuickItem> decision = h.top();
        h.server.script("home", Reply::json("{\"success\":true,\"voting_now\":[]}"));
        // h.page() is still the home page here, although the decision page lies on top of it, so
        // its HomeScreen can be reloaded from below.
        h.page()->findChild<HomeScreen *>()->loader()->reload();
        QTRY_COMPARE(cardCount(h), 0);
        // The QPointer would be null had the page been destroyed together with the card that
        // opened it.
        QVERIFY(decision);
        QCOMPARE(decision->property("decisionId").toString(), QStringLiteral("7"));
        QCOMPARE(decision->property("title").toString(), QStringLiteral("Uamuzi"));
        h.server.script("home", Reply::json(twoOpen));
        h.page()->findChild<HomeScreen *>()->loader()->reload();
        QTRY_COMPARE(cardCount(h), 2);
        // The old pointers belong to cards the empty list removed, so they are collected again
        // before they are used.
        cards.clear();
        for (QQuickItem *child : h.find("liveCards")->childItems()) {
            if (!child->inherits("QQuickRepeater"))
                cards.append(child);
        }
        h.back();
        QTRY_COMPARE(h.depth(), 2);
        // The transition back has to be over before keys are sent, so that they reach the home
        // page.
        QVERIFY(h.settled());
        // The cards are reached with Tab and opened with Enter.
        QStringList order;
        // Stops as soon as the first card has the focus, and after three presses at the latest.
        // Two are expected; if the card is never reached, three names are gathered and the
        // comparison below fails instead of the loop running on.
        for (int i = 0; i < 3 && !cards.at(0)->hasActiveFocus(); ++i) {
            QTest::keyClick(h.window.get(), Qt::Key_Tab);
            order.append(PageHarness::accessibleName(h.window->activeFocusItem()));
        }
        QCOMPARE(order, (QStringList{"Rudi", "Tuzo za Muziki 2026"})); // the title bar's back, then the cards
        QCOMPARE(PageHarness::accessibleName(cards.at(0)), QStringLiteral("Tuzo za Muziki 2026"));
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QTRY_COMPARE(h.depth(), 3);
        QCOMPARE(h.top()->objectName(), QStringLiteral("AwardScreenPage"));
        QCOMPARE(h.top()->property("awardId").toString(), QStringLiteral("12"));
    }

    void failureShowsRetry()
    {
        PageHarness h;
        h.server.script("home", Reply::json("{\"success\":false,\"message\":\"Seva ina tatizo.\"}", 500));
        QVERIFY(h.open(pageUrl));
        QTRY_VERIFY(PageHarness::shown(h.find("errorPanel")));
        QVERIFY(h.visibleTexts().contains(QStringLiteral("Seva ina tatizo.")));
        // The hero must not exist at all, which is stricter than being hidden: after a failed
        // first load only the error panel takes the content's place.
        QVERIFY(!h.find("hero"));
    }
};

QTEST_MAIN(TestHomeScreen)
#include "tst_home_screen.moc"
