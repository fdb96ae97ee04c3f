// Links handed to the program open in the real interface: an award's link on the awards tab, a
// nominee's link with that nominee's vote sheet, a room's link through the vote tab's code lookup, and
// anything else only says that it opens nothing.
#include "interface_harness.h"
#include "shell_probe.h"
#include "ui/shell/app_ui.h"
#include "ui/shell/link_rules.h"
#include "ui/shell/shell.h"

#include <QAccessible>
#include <QFile>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlExpression>
#include <QTest>

using Reply = ScriptedServer::Reply;

namespace {

// A file that cannot be opened gives an empty array and no message. The failure then shows up
// later, as an award page that never gets its content.
QByteArray awardFixture(const char *name)
{
    QFile file(QStringLiteral(KELVORA_TEST_DATA "/awards/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// linksReplaceWhatTheLastOpened swaps the id by searching for the exact text "id":12, so the
// spelling without a space has to stay.
const QByteArray awardFound = "{\"success\":true,\"kind\":\"award\",\"id\":12,\"name\":\"Tuzo za Muziki\"}";
const QByteArray roomFound = "{\"success\":true,\"kind\":\"election\",\"id\":5,\"name\":\"Chama cha Walimu\"}";
const QByteArray unknownCode = "{\"success\":false,\"message\":\"No award or election has this code.\"}";
// Read by nomineeIn alone. It mixes in what the lookup has to step over: nominee 500 has no code,
// one category is a plain string, and nominee 504 has an empty code.
const QByteArray nominees = "{\"categories\":["
                            "{\"id\":31,\"nominees\":[{\"id\":500},{\"id\":501,\"code\":\"TM01\"},"
                            "{\"id\":502,\"code\":\"TM02\"}]},"
                            "\"not a category\","
                            "{\"id\":32,\"nominees\":[{\"id\":503,\"code\":\"XB01\"},{\"id\":504,\"code\":\"\"}]}]}";

// The top page of a tab's stack.
QQuickItem *topOf(const UiHarness &ui, int tab)
{
    // The search also covers stacks of tabs that are not in front. A stack that does not exist yet
    // gives null, which is why callers waiting for a page test the pointer before using it.
    const QList<QQuickItem *> stacks = allNamed(ui, QStringLiteral("tabStack%1").arg(tab));
    return stacks.isEmpty() ? nullptr : stacks.constFirst()->property("currentItem").value<QQuickItem *>();
}

QString toastText(const UiHarness &ui)
{
    // The text is read as a screen reader would get it, so these tests also fail if the toast is
    // not announced. No toast gives an empty string, which lets callers poll.
    QQuickItem *toast = ui.find(QStringLiteral("toast"));
    QAccessibleInterface *about = toast ? QAccessible::queryAccessibleInterface(toast) : nullptr;
    return about ? about->text(QAccessible::Name) : QString();
}

QString textOf(const UiHarness &ui, const char *name)
{
    // A missing item and an item with empty text both give an empty string, so this suits waiting
    // for a text but cannot prove that an item exists.
    QQuickItem *item = ui.find(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QString();
}

} // namespace

// Each test builds its own interface and scripted service. The order matters: script the answers,
// load the window, start the session, then hand over a link through the state and watch the shell,
// the pages and the requests the service received. Only the test of a link given at start sets the
// link before loading.
class TestLinks : public QObject
{
    Q_OBJECT

    static Shell *shellOf(const UiHarness &ui) { return qobject_cast<Shell *>(ui.rootObject("shell")); }

private slots:
    // Runs once before the tests; if it fails, QtTest runs none of them.
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    // "SERVICE/" stands for the scripted service's address.
    void linkOpensItsPage_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QByteArray>("find");
        QTest::addColumn<QByteArray>("award");
        // The code as the service must receive it, which may differ in case from the link's.
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("finds"); // the vote tab asks again what its code box was given
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("sheet");  // the vote sheet's heading; "" for no sheet
        QTest::addColumn<QString>("dialog"); // the members-only dialog's title; "" for none
        const QByteArray voting = awardFixture("award_voting.json");
        QByteArray noFreeVotes = voting;
        // The variant is made by text replacement. If the fixture spelled the field differently,
        // nothing would change, the vote sheet would open, and the row that expects none would
        // fail.
        noFreeVotes.replace("\"free_votes\":true", "\"free_votes\":false");

        // The link has the code in lower case, while the lookup must ask for 4CC1EF.
        QTest::newRow("award") << "kelvora://award/4cc1ef" << awardFound << voting << "4CC1EF" << 1 << 1
                               << "AwardScreenPage"
                               << ""
                               << "";
        // The nominee's code is matched without regard to case too: tm02 opens the sheet of the
        // nominee listed as TM02.
        QTest::newRow("nominee") << "kelvora://vote/4CC1EF?n=tm02" << awardFound << voting << "4CC1EF" << 1 << 1
                                 << "AwardScreenPage"
                                 << "Vote for Kijana Mdogo"
                                 << "";
        QTest::newRow("the service's nominee address")
            << "SERVICE/vote/4CC1EF?n=TM01" << awardFound << voting << "4CC1EF" << 1 << 1 << "AwardScreenPage"
            << "Vote for Jabali Sauti"
            << "";
        QTest::newRow("the service's award address on its site")
            << "https://vote.kelvora.example/vote/4CC1EF" << awardFound << voting << "4CC1EF" << 1 << 1
            << "AwardScreenPage"
            << ""
            << "";
        // An unknown nominee does not spoil the link: the award still opens, just without a sheet.
        QTest::newRow("a nominee the award does not have")
            << "kelvora://vote/4CC1EF?n=TM99" << awardFound << voting << "4CC1EF" << 1 << 1 << "AwardScreenPage"
            << ""
            << "";
        QTest::newRow("a nominee of an award that takes no votes in the program")
            << "kelvora://vote/4CC1EF?n=TM01" << awardFound << noFreeVotes << "4CC1EF" << 1 << 1 << "AwardScreenPage"
            << ""
            << "";
        // Here the vote tab does the lookup itself, so the award page opens on tab 2, not on tab
        // 1, and one request is enough.
        QTest::newRow("room of an award")
            << "kelvora://room/4CC1EF" << awardFound << voting << "4CC1EF" << 1 << 2 << "AwardScreenPage"
            << ""
            << "";
        QTest::newRow("room of a members' election")
            << "kelvora://room/B7A2C9" << roomFound << QByteArray() << "B7A2C9" << 1 << 2 << "VoteScreenPage"
            << ""
            << "Chama cha Walimu";
        // The kind in the answer decides, not the kind of link. The first lookup finds an
        // election, the code is passed to the vote tab, and that tab looks it up again, which
        // makes two requests and ends on tab 2.
        QTest::newRow("award link with a members' election's code")
            << "kelvora://award/B7A2C9" << roomFound << QByteArray() << "B7A2C9" << 2 << 2 << "VoteScreenPage"
            << ""
            << "Chama cha Walimu";
    }
    void linkOpensItsPage()
    {
        QFETCH(QString, link);
        QFETCH(QByteArray, find);
        QFETCH(QByteArray, award);
        QFETCH(QString, code);
        QFETCH(int, finds);
        QFETCH(int, tab);
        QFETCH(QString, page);
        QFETCH(QString, sheet);
        QFETCH(QString, dialog);
        UiHarness ui;
        ui.scriptGuest();
        ui.server.script(QStringLiteral("find"), Reply::json(find));
        // Rows without an award leave this action unscripted, since their page must not ask for
        // it.
        if (!award.isEmpty())
            ui.server.script(QStringLiteral("award"), Reply::json(award));
        if (page == QLatin1String("VoteScreenPage"))
            ui.server.script(QStringLiteral("home"), Reply::json("{\"success\":true,\"open\":[]}"));
        QVERIFY(ui.load(1280, 800));
        ui.start();
        // The link is handed over only when the shell is up, so these rows test a running program.
        // A link that arrives earlier has its own test below.
        QTRY_VERIFY(ui.find("homePage"));

        if (page == QLatin1String("VoteScreenPage")) {
            // Something typed in the vote tab's code box first (which ends the box's binding to the code).
            shellOf(ui)->setCurrent(2);
            QQuickItem *field = nullptr;
            QTRY_VERIFY((field = ui.find(QStringLiteral("codeField"))));
            // The assignment is done in script because that is what ends a QML binding.
            QQmlExpression typed(qmlContext(field), field, QStringLiteral("text = 'AB'"));
            typed.evaluate();
            QVERIFY(!typed.hasError());
            // Back to the first tab, so that the tab change checked below can only come from the
            // link.
            shellOf(ui)->setCurrent(0);
        }
        // The service's port is known only at run time, hence the placeholder. It includes the
        // slash, so the base address has to end in one. Links without the placeholder pass
        // unchanged.
        ui.state->setLinkRequest(link.replace(QStringLiteral("SERVICE/"), ui.server.baseUrl().toString()));
        QTRY_COMPARE(shellOf(ui)->current(), tab);
        // The stack may have no current page for a moment, so the pointer is tested first on each
        // try.
        QTRY_VERIFY(topOf(ui, tab) && topOf(ui, tab)->objectName() == page);
        if (page == QLatin1String("AwardScreenPage")) {
            // 12 is the id in the lookup's answer, which shows that the page was opened from that
            // answer and not from the code.
            QCOMPARE(topOf(ui, tab)->property("awardId").toString(), QStringLiteral("12"));
            // Waiting for the name means the award's answer has arrived. Without this wait the
            // check for no sheet further down could pass simply by being early.
            QTRY_VERIFY(ui.find("awardName"));
        }
        if (page == QLatin1String("VoteScreenPage")) {
            // The code box shows the code looked up, not what was typed before.
            QTRY_COMPARE(textOf(ui, "codeField"), code);
        }
        // An empty column leaves the dialog unchecked, unlike the sheet, whose absence is
        // verified.
        if (!dialog.isEmpty())
            QTRY_COMPARE(textOf(ui, "dialogTitle"), dialog);
        if (!sheet.isEmpty()) {
            QTRY_COMPARE(textOf(ui, "voteHeading"), sheet);
        } else {
            // A sheet opens with the award's answer, which is in by now where there is an award (its name
            // shows).
            QVERIFY(!ui.find("voteHeading"));
        }
        const QList<ScriptedServer::Request> asked = ui.server.requestsFor(QStringLiteral("find"));
        QCOMPARE(asked.size(), finds);
        for (const ScriptedServer::Request &request : asked)
            QCOMPARE(request.query(QStringLiteral("code")), code);
        // The comparison serves as the expected count: one request when the award page opens, none
        // when the vote page does.
        QCOMPARE(ui.server.requestsFor(QStringLiteral("award")).size(), page == QLatin1String("AwardScreenPage"));
    }

    // A link that opens nothing says so, and so does a code the service does not know; nothing moves.
    void linkThatOpensNothingSaysSo_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("finds");
        const QString nothing = QStringLiteral("This link does not open anything in Kelvora.");
        // A malformed code is refused without a request, hence no finds.
        QTest::newRow("a bad code") << "kelvora://award/4CC1EG" << nothing << 0;
        QTest::newRow("another host") << "https://vote.evil.example/vote/4CC1EF" << nothing << 0;
        // The encoded slash must not be decoded into a separator, or the link would read as a
        // valid award link.
        QTest::newRow("an encoded slash") << "kelvora://award%2F4CC1EF" << nothing << 0;
        // The code is well formed, so the service is asked once and its own message is shown in
        // place of the general one.
        QTest::newRow("a code nobody has") << "kelvora://award/ABCDEF"
                                           << "No award or election has this code." << 1;
    }
    void linkThatOpensNothingSaysSo()
    {
        QFETCH(QString, link);
        QFETCH(QString, toast);
        QFETCH(int, finds);
        UiHarness ui;
        ui.scriptGuest();
        ui.server.script(QStringLiteral("find"), Reply::json(unknownCode, 404));
        QVERIFY(ui.load(420, 860));
        ui.start();
        QTRY_VERIFY(ui.find("homePage"));
        ui.state->setLinkRequest(link);
        // The toast marks the end of the handling, so the counts and the tab are checked only
        // after it.
        QTRY_COMPARE(toastText(ui), toast);
        QCOMPARE(ui.server.requestsFor(QStringLiteral("find")).size(), finds);
        QCOMPARE(shellOf(ui)->current(), 0);
        // A link that opened nothing is still used up; otherwise it would stay in the state as if
        // waiting.
        QCOMPARE(ui.state->linkRequest(), QString());
    }

    // A link given at start waits for the interface and then opens, for a guest too; the second link
    // handed over later opens as well.
    void linkGivenAtStartOpensOnceTheInterfaceIsUp()
    {
        UiHarness ui;
        ui.scriptGuest();
        ui.server.script(QStringLiteral("find"), Reply::json(awardFound));
        ui.server.script(QStringLiteral("award"), Reply::json(awardFixture("award_voting.json")));
        ui.state->setLinkRequest(QStringLiteral("kelvora://vote/4CC1EF?n=TM01"));
        QVERIFY(ui.load(420, 860));
        // Not before the session runs: there is no shell to take it yet, the link waits, and nothing was
        // asked.
        QVERIFY(!ui.find("narrowShell"));
        QCOMPARE(ui.state->linkRequest(), QStringLiteral("kelvora://vote/4CC1EF?n=TM01"));
        QVERIFY(ui.server.requestsFor(QStringLiteral("find")).isEmpty());
        ui.start();
        // The heading needs the whole chain to have run: the lookup, the award page, its answer
        // and the sheet.
        QTRY_COMPARE(textOf(ui, "voteHeading"), QStringLiteral("Vote for Jabali Sauti"));
        QCOMPARE(shellOf(ui)->current(), 1);
        // The link opened without a login.
        QCOMPARE(ui.state->type(), QStringLiteral("guest"));
    }

    // Each link replaces what the one before it opened: 200 nominees' links, between two awards, leave the
    // tab's first page, one award page and one vote sheet.
    void linksReplaceWhatTheLastOpened()
    {
        UiHarness ui;
        ui.scriptGuest();
        ui.server.script(QStringLiteral("award"), Reply::json(awardFixture("award_voting.json")));
        QVERIFY(ui.load(420, 860));
        ui.start();
        QTRY_VERIFY(ui.find("homePage"));
        // Counts only headings that are on screen. allNamed also returns hidden ones, such as
        // those of a sheet that has closed but still exists.
        const auto sheets = [&] {
            int open = 0;
            for (QQuickItem *heading : allNamed(ui, QStringLiteral("voteHeading")))
                open += shown(heading);
            return open;
        };
        for (int i = 0; i < 200; ++i) {
            // The award changes with i % 3 and the nominee with i % 2. Steps 1 and 2 stay on award
            // 12 and change only the nominee, while step 3 moves to award 13, so both kinds of
            // replacement occur.
            const QByteArray awardId = i % 3 == 0 ? "13" : "12";
            QByteArray found = awardFound;
            // The replacement works on a fresh copy, so the text "id":12 is there to be found in
            // each round. It must be scripted before the link is set, since the link starts the
            // lookup.
            ui.server.script(QStringLiteral("find"), Reply::json(found.replace("\"id\":12", "\"id\":" + awardId)));
            const bool first = i % 2 == 0;
            ui.state->setLinkRequest(first ? QStringLiteral("kelvora://vote/4CC1EF?n=TM01")
                                           : QStringLiteral("kelvora://vote/4CC1EF?n=TM02"));
            // The heading differs from the one before in each round, so the wait below cannot be
            // satisfied by the previous sheet.
            const QString heading =
                first ? QStringLiteral("Vote for Jabali Sauti") : QStringLiteral("Vote for Kijana Mdogo");
            // Both conditions share one wait because the old sheet may still be on screen while
            // the new one opens. The round's number is printed on failure.
            QTRY_VERIFY2(textOf(ui, "voteHeading") == heading && sheets() == 1, qPrintable(QString::number(i)));
            QCOMPARE(topOf(ui, 1)->property("awardId").toByteArray(), awardId);
        }
        QQuickItem *stack = allNamed(ui, QStringLiteral("tabStack1")).value(0);
        // The tab's first page and one award page; a stack that grew with each link would be far
        // deeper.
        QCOMPARE(stack->property("depth").toInt(), 2);
        // Hidden pages are counted as well, so this also shows that replaced pages are destroyed
        // and not merely covered. It waits because that can happen a little later.
        QTRY_COMPARE(allNamed(ui, QStringLiteral("AwardScreenPage")).size(), 1);
        QTRY_COMPARE(allNamed(ui, QStringLiteral("voteHeading")).size(), 1);
        QCOMPARE(sheets(), 1);
    }

    void nomineeIn_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariant>("nomineeId"); // invalid: none
        QTest::addColumn<QVariant>("categoryId");
        QTest::newRow("first category") << "TM01" << QVariant(501) << QVariant(31);
        QTest::newRow("any case") << "tm02" << QVariant(502) << QVariant(31);
        QTest::newRow("second category") << "XB01" << QVariant(503) << QVariant(32);
        QTest::newRow("no such code") << "TM03" << QVariant() << QVariant();
        // Nominee 500 has no code and nominee 504 an empty one. A plain comparison would match an
        // empty search with either, so the lookup has to refuse it.
        QTest::newRow("empty code matches no nominee without one") << "" << QVariant() << QVariant();
    }
    void nomineeIn()
    {
        QFETCH(QString, code);
        QFETCH(QVariant, nomineeId);
        QFETCH(QVariant, categoryId);
        const QVariantMap award = QJsonDocument::fromJson(nominees).object().toVariantMap();
        const QVariantMap found = link_rules::nomineeIn(award, code);
        // No match is reported as an empty map, so the invalid ids of such a row are not compared.
        if (!nomineeId.isValid()) {
            QVERIFY(found.isEmpty());
            return;
        }
        // The result carries the nominee together with the category it was found in: TM01 gives
        // nominee 501 and category 31.
        QCOMPARE(found.value("nominee").toMap().value("id").toInt(), nomineeId.toInt());
        QCOMPARE(found.value("category").toMap().value("id").toInt(), categoryId.toInt());
    }
};

// These tests open real windows, so this main creates a GUI application.
QTEST_MAIN(TestLinks)
#include "tst_links.moc"
