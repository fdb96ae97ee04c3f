// The Awards tab and the award page as the user sees them: search on submit, the chips, ranked cards,
// archived cards, the narrow list and the wide grid; the award header, categories, vote buttons,
// sharing and the campaign poster; long lists that make only the cards in sight, reloads that keep the
// cards, and the keyboard through a long award.
#include "awards_fixtures.h"
#include "interface_harness.h"
#include "page_harness.h"
#include "ui/awards_screens/award_screen.h"
#include "ui/awards_screens/awards_screen.h"
#include "ui/common/loader.h"
#include "ui/shell/shell.h"

#include <QPointer>
#include <QQmlContext>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QUrlQuery>

using Reply = ScriptedServer::Reply;

namespace {

const QString listPage = QStringLiteral("qrc:/Kelvora/ui/awards_screens/AwardsScreenPage.qml");
const QString awardPage = QStringLiteral("qrc:/Kelvora/ui/awards_screens/AwardScreenPage.qml");

// Every item of a type with a name, shown or not, in creation order.
QList<QQuickItem *> all(PageHarness &h, const QString &name)
{
    return h.all(name);
}

QList<QQuickItem *> shownOnly(const QList<QQuickItem *> &items)
{
    QList<QQuickItem *> out;
    for (QQuickItem *item : items) {
        if (PageHarness::shown(item))
            out.append(item);
    }
    return out;
}

// The scrolling view the item sits in, or null.
QQuickItem *scrollerOf(QQuickItem *item)
{
    QQuickItem *view = item ? item->parentItem() : nullptr;
    while (view && !view->inherits("QQuickFlickable"))
        view = view->parentItem();
    return view;
}

// The cards that exist in the list view (rows scrolled away are deleted first).
QList<QQuickItem *> madeCards(PageHarness &h, const QString &view, const QString &card)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return h.all(card, h.find(view));
}

// Whether the item is seen whole inside the view.
bool inView(QQuickItem *item, QQuickItem *view)
{
    const QRectF area = item->mapRectToItem(view, item->boundingRect());
    return area.top() >= -0.5 && area.bottom() <= view->height() + 0.5;
}

// How many of the items show at least in part inside the view.
int inSight(const QList<QQuickItem *> &items, QQuickItem *view)
{
    int seen = 0;
    for (QQuickItem *item : items) {
        const QRectF area = item->mapRectToItem(view, item->boundingRect());
        if (item->isVisible() && area.bottom() > 0 && area.top() < view->height())
            ++seen;
    }
    return seen;
}

// The nominee whose card holds the item (the item itself, or one of its buttons); "" for none.
QString nomineeOf(QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (item->objectName() == "nomineeCard")
            return item->property("nominee").toMap().value("name").toString();
    }
    return {};
}

QQuickItem *awardCard(PageHarness &h, const QString &id)
{
    for (QQuickItem *card : h.all("awardCard")) {
        if (card->property("info").toMap().value("id") == id && PageHarness::shown(card))
            return card;
    }
    return nullptr;
}

} // namespace

class TestAwardsPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    void searchOnSubmitOnly()
    {
        PageHarness h;
        h.server.script("awards", Reply::json("{\"success\":true,\"awards\":[]}"));
        QVERIFY(h.open(listPage));
        QTRY_COMPARE(h.server.requestsFor("awards").size(), 1);
        QQuickItem *search = h.find("searchField");
        search->forceActiveFocus();
        typeText(h.window.get(), "  muziki  ");
        // Typing waits for no pause and sends nothing: no timer runs, no load is on its way.
        auto *screen = h.page()->property("screen").value<AwardsScreen *>();
        QCOMPARE(screen->search()->pause(), 0);
        QVERIFY(!screen->search()->waiting());
        QCOMPARE(screen->loader()->inFlight(), 0);
        QCOMPARE(h.server.requestsFor("awards").size(), 1);
        QCOMPARE(screen->searchText(), QStringLiteral("  muziki  "));
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QTRY_COMPARE(h.server.requestsFor("awards").size(), 2);
        QCOMPARE(h.server.requestsFor("awards").at(1).query("q"), QString("muziki"));
        QCOMPARE(PageHarness::accessibleName(search), h.state->t("search_awards"));
        QTRY_VERIFY(PageHarness::shown(h.find("noAwards")));
        QVERIFY(h.visibleTexts().contains(h.state->t("no_awards")));
    }

    void chipsInOrder()
    {
        PageHarness h;
        h.state->setLang("en");
        h.server.script("awards", Reply::json("{\"success\":true,\"awards\":[]}"));
        QVERIFY(h.open(listPage));
        const QStringList keys{"all", "voting", "upcoming", "results", "top"};
        QStringList labels;
        double x = -1;
        for (const QString &key : keys) {
            QQuickItem *chip = nullptr;
            QTRY_VERIFY(chip = h.find("chip_" + key));
            const double at = chip->mapToScene({0, 0}).x();
            QVERIFY2(at > x, qPrintable(key));
            x = at;
            labels.append(PageHarness::accessibleName(chip));
            QCOMPARE(chip->property("iconName").toString().isEmpty(), key != "top");
            QCOMPARE(chip->property("selected").toBool(), key == "all");
        }
        QCOMPARE(labels, (QStringList{"All", "Voting now", "Upcoming", "Results", "Top awards"}));
    }

    void topRanksTheCards_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("grid");
        QTest::newRow("narrow list") << 420 << false;
        QTest::newRow("wide grid") << 1280 << true;
    }
    void topRanksTheCards()
    {
        QFETCH(int, width);
        QFETCH(bool, grid);
        PageHarness h;
        h.state->setLang("en");
        h.server.script("awards", Reply::json(awardsFixture("awards_top.json")));
        QVERIFY(h.open(listPage, width, 860));
        QTRY_VERIFY(h.find("awardList") && PageHarness::shown(h.find("awardList")));
        const int columns = h.page()->property("screen").value<AwardsScreen *>()->columns();
        QVERIFY2(grid ? columns > 1 : columns == 1, qPrintable(QString::number(columns)));
        QCOMPARE(shownOnly(all(h, "rankBadge")).size(), 0);
        QTRY_VERIFY(shownOnly(all(h, "phasePill")).size() >= 4);

        // The chips scroll sideways in a narrow window.
        QMetaObject::invokeMethod(h.find("phaseChips"), "positionViewAtEnd");
        h.click(h.find("chip_top"));
        QTRY_COMPARE(h.server.requestsFor("awards").size(), 2);
        QCOMPARE(h.server.requestsFor("awards").at(1).query("phase"), QString("top"));
        QTRY_VERIFY(h.find("awardList") && shownOnly(all(h, "rankBadge")).size() >= 4);
        const QList<QQuickItem *> badges = shownOnly(all(h, "rankBadge"));
        QStringList texts;
        for (QQuickItem *badge : badges)
            texts.append(PageHarness::accessibleName(badge));
        QVERIFY(texts.startsWith("#1"));
        QVERIFY(texts.contains("#4"));
        // Gold, silver and bronze gradients, then lavender.
        QVERIFY(badges.at(0)->property("from").value<QColor>() != badges.at(0)->property("to").value<QColor>());
        QCOMPARE(badges.at(3)->property("from").value<QColor>(), badges.at(3)->property("to").value<QColor>());
        QCOMPARE(shownOnly(all(h, "phasePill")).size(), 0);
        QVERIFY(h.visibleTexts().contains("900 people voted"));

        // Leaving "top" removes both.
        QMetaObject::invokeMethod(h.find("phaseChips"), "positionViewAtBeginning");
        h.click(h.find("chip_all"));
        QTRY_COMPARE(h.server.requestsFor("awards").size(), 3);
        QTRY_VERIFY(h.find("awardList") && shownOnly(all(h, "phasePill")).size() >= 4);
        QCOMPARE(shownOnly(all(h, "rankBadge")).size(), 0);
    }

    // In the narrow list and in the wide grid: an archived card is inert, the others open their award.
    void archivedCardsLeadNowhere_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow list") << 420;
        QTest::newRow("wide grid") << 1280;
    }
    void archivedCardsLeadNowhere()
    {
        QFETCH(int, width);
        PageHarness h;
        h.server.script("awards", Reply::json(awardsFixture("awards_top.json")));
        h.server.script("award", Reply::json(awardsFixture("award_voting.json")));
        QVERIFY(h.open(listPage, width, 1400));
        QTRY_COMPARE(shownOnly(all(h, "chevron")).size(), 4);
        QVERIFY(h.settled());
        QQuickItem *archived = awardCard(h, "18");
        QVERIFY(archived);
        QVERIFY(!archived->property("activeFocusOnTab").toBool());
        h.click(archived);
        QCOMPARE(h.depth(), 2);

        h.click(awardCard(h, "12"));
        QTRY_COMPARE(h.depth(), 3);
        QCOMPARE(h.top()->property("awardId").toString(), QString("12"));
        QTRY_VERIFY(h.server.requestsFor("award").size() == 1);
        QCOMPARE(h.server.requestsFor("award").at(0).query("id"), QString("12"));
    }

    // A screen reader's press action opens an award from its card, and a nominee's campaign poster from
    // the nominee's card.
    void cardsAnswerThePressAction()
    {
        PageHarness h;
        h.server.script("awards", Reply::json(awardsFixture("awards_top.json")));
        h.server.script("award", Reply::json(awardsFixture("award_voting.json")));
        QVERIFY(h.open(listPage, 420, 1400));
        QTRY_VERIFY(shownOnly(all(h, "chevron")).size() == 4);
        QQuickItem *awardCard = nullptr;
        for (QQuickItem *card : h.items()) {
            if (card->property("tappable").isValid() && card->property("info").toMap().value("id") == "12")
                awardCard = card;
        }
        QVERIFY(PageHarness::pressAction(awardCard));
        QTRY_COMPARE(h.depth(), 3);
        QCOMPARE(h.top()->property("awardId").toString(), QString("12"));
        QTRY_VERIFY(h.find("awardName", h.top()));
        QVERIFY(h.settled());

        QQuickItem *nomineeCard = h.all("posterButton", h.top()).at(0)->parentItem()->parentItem();
        QVERIFY(PageHarness::pressAction(nomineeCard));
        QTRY_COMPARE(h.depth(), 4);
        QCOMPARE(h.top()->property("kind").toString(), QString("campaign"));
    }

    void awardPageWhileVoting()
    {
        PageHarness h;
        h.state->setLang("en");
        h.server.script("award", Reply::json(awardsFixture("award_voting.json")));
        QVERIFY(h.open(awardPage, 1280, 800, {{"awardId", "12"}}));
        QTRY_VERIFY(h.find("awardName"));
        QTRY_COMPARE(shownOnly(all(h, "voteButton")).size(), 2);
        const QStringList texts = h.visibleTexts();
        QVERIFY(texts.contains("Tuzo za Muziki Tanzania 2025"));
        QVERIFY(texts.contains("Voting closes: Mar 20, 2026 6:00 PM"));
        QVERIFY(!PageHarness::shown(h.find("liveResultsOff")));
        QVERIFY(texts.contains("1,520 votes"));
        QVERIFY(texts.contains("No candidates yet."));
        // The pills sit under the name, above the date line.
        QQuickItem *code = h.find("codePill");
        QVERIFY(PageHarness::shown(code));
        QCOMPARE(PageHarness::accessibleName(code), QString("Code 4CC1EF"));
        QQuickItem *dateLine = h.find("dateLine");
        QVERIFY(code->mapToScene(QPointF(0, code->height())).y() <= dateLine->mapToScene(QPointF(0, 0)).y());
        QVERIFY(code->mapToScene(QPointF(0, 0)).y() >= h.find("awardName")->mapToScene(QPointF(0, 0)).y());
        QCOMPARE(shownOnly(all(h, "voteButton")).size(), 2);
        QCOMPARE(shownOnly(all(h, "posterButton")).size(), 2);
        QCOMPARE(PageHarness::accessibleName(all(h, "posterButton").at(0)), QString("Campaign poster"));

        // Share: the WhatsApp link with the name, a line break and the link.
        h.click(h.find("shareAward"));
        QCOMPARE(h.fakes.urls.opened.size(), 1);
        const QUrl opened = h.fakes.urls.opened.at(0);
        QCOMPARE(opened.host(), QString("wa.me"));
        QVERIFY(opened.toString(QUrl::FullyEncoded)
                    .contains("Tuzo%20za%20Muziki%20Tanzania%202025%0Ahttps%3A%2F%2Fkura.example.tz%2Fa%2F4CC1EF"));

        // The campaign poster from the megaphone, and from the card itself.
        h.click(all(h, "posterButton").at(0));
        QTRY_COMPARE(h.depth(), 3);
        QCOMPARE(h.top()->property("kind").toString(), QString("campaign"));
        QCOMPARE(h.top()->property("link").toString(), QString("https://kura.example.tz/a/4CC1EF?n=TM01"));
        QCOMPARE(h.top()->property("category").toString(), QString("Msanii Bora wa Kiume"));
    }

    void awardPageWithoutProgramVotes()
    {
        PageHarness h;
        h.state->setLang("en");
        h.server.script("award", Reply::json(awardsFixture("award_paid.json")));
        QVERIFY(h.open(awardPage, 420, 860, {{"awardId", "14"}}));
        QTRY_VERIFY(h.find("awardName"));
        QVERIFY(PageHarness::shown(h.find("liveResultsOff")));
        QCOMPARE(shownOnly(all(h, "voteButton")).size(), 0);
        QCOMPARE(shownOnly(all(h, "posterButton")).size(), 1);
        QVERIFY(shownOnly(all(h, "votes")).isEmpty());
        // A tap on the card opens the campaign poster; the nominee has no link, so the award's stands in.
        QQuickItem *card = all(h, "posterButton").at(0)->parentItem()->parentItem();
        h.click(card);
        QTRY_COMPARE(h.depth(), 3);
        QCOMPARE(h.top()->property("link").toString(), QString("https://kura.example.tz/a/C0FFEE"));
        QCOMPARE(h.top()->property("code").toString(), QString());
    }

    void awardLoadFailureOffersRetry()
    {
        PageHarness h;
        h.server.script("award", Reply::json("{\"success\":false,\"message\":\"Award not found.\"}", 404));
        QVERIFY(h.open(awardPage, 420, 860, {{"awardId", "99"}}));
        QTRY_VERIFY(h.visibleTexts().contains("Award not found."));
        h.server.script("award", Reply::json(awardsFixture("award_paid.json")));
        QQuickItem *retry = nullptr;
        for (QQuickItem *item : h.find("errorPanel")->findChildren<QQuickItem *>()) {
            if (item->inherits("QQuickAbstractButton"))
                retry = item;
        }
        QCOMPARE(PageHarness::accessibleName(retry), h.state->t("retry"));
        h.click(retry);
        QTRY_VERIFY(h.find("awardName"));
    }

    // Tab brings every control it reaches into sight, so that Space never opens the vote sheet for a
    // nominee the person cannot see.
    void keyboardFocusIsScrolledIntoSight()
    {
        PageHarness h;
        h.state->setLang("en");
        h.server.script("award", Reply::json(awardsFixture("award_voting.json")));
        QVERIFY(h.open(awardPage, 420, 400, {{"awardId", "12"}}));
        QTRY_VERIFY(h.find("awardName"));
        // The card grid places its tiles on the next frame.
        QVERIFY(PageHarness::waitSettled(h.window.get()));
        h.page()->forceActiveFocus();
        QStringList reached;
        qreal furthest = 0;
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(h.window.get(), Qt::Key_Tab);
            QQuickItem *focus = h.window->activeFocusItem();
            QQuickItem *view = scrollerOf(focus);
            if (!view)
                continue;
            reached.append(PageHarness::accessibleName(focus));
            const QRectF seen = focus->mapRectToItem(view, focus->boundingRect());
            QVERIFY2(seen.top() >= 0 && seen.bottom() <= view->height(), qPrintable(reached.last()));
            furthest = std::max(furthest, view->property("contentY").toReal());
        }
        // The last vote button lies below the fold of this window: reaching it scrolled the page.
        QVERIFY2(reached.contains("Vote"), qPrintable(reached.join(", ")));
        QVERIFY(furthest > 0);
    }

    // The notice after a vote takes the focus, so a keyboard user reaches "Make a poster" before it goes;
    // Escape dismisses it and leaves the page open, with the focus back on the page; Enter makes the poster.
    void voteNoticeTakesTheFocusAndEscapeDismissesIt()
    {
        UiHarness ui;
        ui.scriptGuest();
        ui.server.script("award", Reply::json(awardsFixture("award_voting.json")));
        QVERIFY(ui.load(1280, 800));
        ui.start();
        qobject_cast<Shell *>(ui.rootObject("shell"))->setCurrent(1);
        QTRY_VERIFY(ui.find("tabStack1"));
        QQuickItem *stack = ui.find("tabStack1");
        QQmlExpression push(qmlContext(stack), stack,
                            QStringLiteral("push(\"%1\", { awardId: \"12\" })").arg(awardPage));
        push.evaluate();
        QVERIFY2(!push.hasError(), qPrintable(push.error().toString()));
        QTRY_VERIFY(ui.find("awardName"));
        QTRY_VERIFY(!stack->property("busy").toBool());
        QQuickItem *page = ui.find("AwardScreenPage");
        auto *screen = page->property("screen").value<AwardScreen *>();
        ui.window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(ui.window));

        const QVariantMap award = screen->loader()->result().toMap();
        screen->voteEnded(QString(), award, QStringLiteral("Msanii Bora wa Kiume"),
                          {{"id", 501}, {"name", "Jabali Sauti"}});
        QTRY_VERIFY(ui.find("voteNotice"));
        QQuickItem *makePoster = ui.find("posterMake");
        QTRY_COMPARE(ui.window->activeFocusItem(), makePoster);
        QVERIFY(makePoster->property("visualFocus").toBool());

        QTest::keyClick(ui.window, Qt::Key_Escape);
        QVERIFY(!screen->noticeShown());
        QVERIFY(!ui.find("voteNotice"));
        QTRY_VERIFY(!stack->property("busy").toBool());
        QCOMPARE(stack->property("depth").toInt(), 2);
        QVERIFY(PageHarness::shown(page));
        QVERIFY(ui.window->activeFocusItem() && page->isAncestorOf(ui.window->activeFocusItem()));

        // Shown again, Enter takes the offer: the voted poster opens.
        screen->voteEnded(QString(), award, QStringLiteral("Msanii Bora wa Kiume"),
                          {{"id", 501}, {"name", "Jabali Sauti"}});
        QTRY_VERIFY(ui.find("posterMake"));
        QTRY_COMPARE(ui.window->activeFocusItem(), ui.find("posterMake"));
        QTest::keyClick(ui.window, Qt::Key_Return);
        QTRY_COMPARE(stack->property("depth").toInt(), 3);
        QCOMPARE(stack->property("currentItem").value<QQuickItem *>()->property("kind").toString(),
                 QStringLiteral("voted"));
    }

    // Hundreds of awards or nominees: only the cards in sight (and at most as many more) are made, down to
    // the last.
    void longListsMakeOnlyTheCardsInSight_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("card");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("total");
        const QByteArray awards = manyAwards(400), nominees = manyNominees(4, 100);
        QTest::newRow("awards, narrow") << listPage << awards << "awardCard" << 420 << 400;
        QTest::newRow("awards, wide") << listPage << awards << "awardCard" << 1280 << 400;
        QTest::newRow("nominees, narrow") << awardPage << nominees << "nomineeCard" << 420 << 400;
        QTest::newRow("nominees, wide") << awardPage << nominees << "nomineeCard" << 1280 << 400;
    }
    void longListsMakeOnlyTheCardsInSight()
    {
        QFETCH(QString, page);
        QFETCH(QByteArray, answer);
        QFETCH(QString, card);
        QFETCH(int, width);
        QFETCH(int, total);
        const bool awards = page == listPage;
        const QString view = awards ? "awardList" : "awardRows";
        PageHarness h;
        h.server.script(awards ? "awards" : "award", Reply::json(answer));
        QVERIFY(h.open(page, width, 800, awards ? QVariantMap() : QVariantMap{{"awardId", "12"}}));
        QTRY_VERIFY(h.find(view) && !madeCards(h, view, card).isEmpty());
        const QList<QQuickItem *> first = madeCards(h, view, card);
        QVERIFY2(first.size() <= 2 * inSight(first, h.find(view)), qPrintable(QString::number(first.size())));
        QVERIFY(PageHarness::shown(first.at(0)));

        // At the end of the list: the last card is there, and still only a few.
        QMetaObject::invokeMethod(h.find(view), "positionViewAtEnd");
        const QString last = awards ? QString("Tuzo %1").arg(total) : QString("Nominee 4-100");
        QTRY_VERIFY([&] {
            for (QQuickItem *item : madeCards(h, view, card)) {
                const QVariantMap data = item->property(awards ? "info" : "nominee").toMap();
                if (data.value("name") == last && inView(item, h.find(view)))
                    return true;
            }
            return false;
        }());
        const QList<QQuickItem *> atEnd = madeCards(h, view, card);
        QVERIFY2(atEnd.size() <= 2 * inSight(atEnd, h.find(view)), qPrintable(QString::number(atEnd.size())));
    }

    // A reload that brings the same rows keeps every card; one that changes a nominee's votes updates its
    // card in place (a keyboard user who voted keeps the focus on it).
    void reloadsKeepTheCards_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 420;
        QTest::newRow("wide") << 1280;
    }
    void reloadsKeepTheCards()
    {
        QFETCH(int, width);
        PageHarness h;
        h.state->setLang("en");
        h.server.script("award", Reply::json(manyNominees(2, 6, 7)));
        QVERIFY(h.open(awardPage, width, 1400, {{"awardId", "12"}}));
        auto *screen = h.page()->property("screen").value<AwardScreen *>();
        QTRY_COMPARE(madeCards(h, "awardRows", "nomineeCard").size(), 12);
        QList<QPointer<QQuickItem>> before;
        for (QQuickItem *item : madeCards(h, "awardRows", "nomineeCard"))
            before.append(item);
        QQuickItem *first = before.at(0);
        QCOMPARE(nomineeOf(first), QString("Nominee 1-1"));
        first->forceActiveFocus();

        const auto reloaded = [&](int loads) {
            screen->loader()->reload();
            return QTest::qWaitFor(
                [&] { return h.server.requestsFor("award").size() == loads && !screen->loader()->reloading(); });
        };
        // What the view is told of the rows: nothing for the same award, one row for one nominee's votes.
        QSignalSpy changes(screen->rows(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserts(screen->rows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removals(screen->rows(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(screen->rows(), &QAbstractItemModel::rowsMoved);
        QVERIFY(reloaded(2));
        QCOMPARE(madeCards(h, "awardRows", "nomineeCard").size(), 12);
        for (const QPointer<QQuickItem> &card : before)
            QVERIFY(card && madeCards(h, "awardRows", "nomineeCard").contains(card.data()));
        QCOMPARE(changes.size() + inserts.size() + removals.size() + moves.size(), 0);

        h.server.script("award", Reply::json(manyNominees(2, 6, 8)));
        QVERIFY(reloaded(3));
        for (const QPointer<QQuickItem> &card : before)
            QVERIFY(card && madeCards(h, "awardRows", "nomineeCard").contains(card.data()));
        QCOMPARE(inserts.size() + removals.size() + moves.size(), 0);
        QCOMPARE(changes.size(), 1);
        const QModelIndex changed = changes.at(0).at(0).value<QModelIndex>();
        QCOMPARE(changes.at(0).at(1).value<QModelIndex>(), changed);
        const QVariantList cells = screen->rows()->get(changed.row()).value("cells").toList();
        QCOMPARE(cells.value(0).toMap().value("nominee").toMap().value("name").toString(), QString("Nominee 1-1"));
        QCOMPARE(first->findChild<QQuickItem *>("votes")->property("text").toString(), QString("8 votes"));
        QVERIFY(first->hasActiveFocus());
    }

    void awardsReloadKeepsTheCards()
    {
        PageHarness h;
        h.server.script("awards", Reply::json(awardsFixture("awards_top.json")));
        QVERIFY(h.open(listPage, 1280, 800));
        QTRY_VERIFY(madeCards(h, "awardList", "awardCard").size() >= 5);
        const QList<QQuickItem *> made = madeCards(h, "awardList", "awardCard");
        QList<QPointer<QQuickItem>> before(made.begin(), made.end());
        auto *screen = h.page()->property("screen").value<AwardsScreen *>();
        screen->loader()->reload();
        QTRY_VERIFY(h.server.requestsFor("awards").size() == 2 && !screen->loader()->reloading());
        QCOMPARE(madeCards(h, "awardList", "awardCard").size(), made.size());
        for (const QPointer<QQuickItem> &card : before)
            QVERIFY(card && madeCards(h, "awardList", "awardCard").contains(card.data()));
    }

    // Tab goes through every nominee of a long award in order, each card scrolled into sight, and
    // Shift+Tab goes back through them all.
    void keyboardThroughALongAward_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 420;
        QTest::newRow("wide") << 1280;
    }
    void keyboardThroughALongAward()
    {
        QFETCH(int, width);
        PageHarness h;
        h.server.script("award", Reply::json(manyNominees(3, 15)));
        QVERIFY(h.open(awardPage, width, 700, {{"awardId", "12"}}));
        QQuickItem *share = nullptr;
        QTRY_VERIFY((share = h.find("shareAward")) && PageHarness::shown(share));
        QVERIFY(h.settled());
        QQuickItem *view = h.find("awardRows");
        share->forceActiveFocus();

        QStringList expected;
        for (int c = 1; c <= 3; ++c) {
            for (int n = 1; n <= 15; ++n)
                expected.append(QString("Nominee %1-%2").arg(c).arg(n));
        }
        // Each card takes the focus, then its poster and vote buttons; the walk ends where the focus
        // leaves the cards.
        QStringList outOfSight;
        const auto walk = [&](Qt::KeyboardModifiers modifiers) {
            QStringList reached;
            for (int i = 0; i < 3 * expected.size() + 10; ++i) {
                QTest::keyClick(h.window.get(), Qt::Key_Tab, modifiers);
                QQuickItem *focus = h.window->activeFocusItem();
                const QString name = nomineeOf(focus);
                if (name.isEmpty())
                    break;
                if (!inView(focus, view))
                    outOfSight.append(name);
                if (reached.isEmpty() || reached.last() != name)
                    reached.append(name);
            }
            return reached;
        };
        QCOMPARE(walk(Qt::NoModifier), expected);
        std::reverse(expected.begin(), expected.end());
        QCOMPARE(walk(Qt::ShiftModifier), expected);
        QCOMPARE(h.window->activeFocusItem(), share);
        QCOMPARE(outOfSight, QStringList());
    }
};

QTEST_MAIN(TestAwardsPages)
#include "tst_awards_pages.moc"
