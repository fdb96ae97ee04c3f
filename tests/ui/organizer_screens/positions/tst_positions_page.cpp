// The positions screen as the organizer uses it, offscreen, against a scripted service: the list, each
// write with its question, the ready-made lists, and the rule that a write in progress blocks the next.
#include "form_posts.h"
#include "page_harness.h"
#include "wait.h"

#include "ui/common/loader.h"
#include "ui/organizer_screens/positions/positions_screen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

using Reply = ScriptedServer::Reply;

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/positions/PositionsScreenPage.qml");

const QByteArray membersAccount = "{\"type\":\"admin\",\"id\":5,\"room\":{\"type\":\"private\",\"code\":\"B7A2C9\"}}";
const QByteArray awardAccount = "{\"type\":\"admin\",\"id\":6,\"room\":{\"type\":\"public\",\"code\":\"4CC1EF\"}}";

const QByteArray twoPositions =
    "{\"success\":true,\"csrf\":\"tok1\",\"templates\":[{\"title\":\"SACCOS\",\"description\":\"Board\","
    "\"icon\":\"fa-piggy-bank\",\"names\":[\"Chair\",\"Secretary\",\"Treasurer\",\"Member\"]}],"
    "\"positions\":[{\"id\":7,\"name\":\"Chair\",\"approved\":3,\"pending\":2,\"active\":true},"
    "{\"id\":8,\"name\":\"Song\",\"approved\":0,\"pending\":null,\"active\":false,\"description\":\"Hits\"}]}";
const QByteArray nothingYet =
    "{\"success\":true,\"csrf\":\"tok2\",\"templates\":[{\"title\":\"SACCOS\",\"description\":\"Board\","
    "\"icon\":\"fa-piggy-bank\",\"names\":[\"Chair\",\"Secretary\",\"Treasurer\"]},"
    "{\"title\":\"Club\",\"description\":\"\",\"icon\":\"fa-futbol\",\"names\":null}],\"positions\":null}";
const QByteArray bare = "{\"success\":true,\"csrf\":\"tok3\",\"templates\":null,\"positions\":[]}";

struct Positions
{
    PageHarness h;
    PositionsScreen *screen = nullptr;

    Positions(const QByteArray &account, const QByteArray &answer, int width = 420, int height = 860)
    {
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("me", Reply::json("{\"success\":true,\"account\":" + account + ",\"csrf\":\"c0\"}"));
        await(h.state->refresh());
        h.server.script("positions", Reply::json(answer));
        h.server.script("admin/edit_positions", Reply{200, "<html></html>", "text/html"});
        h.server.script("padmin/categories", Reply::json("{\"success\":true,\"message\":\"Done\"}"));
        h.server.script("flash", flash(true, "Saved it"));
        if (!h.open(pageUrl, width, height))
            qWarning("the positions page did not open");
        screen = h.page() ? h.page()->property("screen").value<PositionsScreen *>() : nullptr;
        if (!screen || !QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 5000))
            qWarning("the positions did not load");
    }

    int loads() const { return int(h.server.requestsFor("positions").size()); }
    QList<ScriptedServer::Request> writes(const QString &path) const { return h.server.requestsFor(path); }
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

class TestPositionsPage : public QObject
{
    Q_OBJECT

private slots:
    // The list: numbers, names, each line as its fields say; the title and add button by room kind.
    void listShowsEachPosition()
    {
        Positions p(membersAccount, twoPositions);
        QCOMPARE(p.h.page()->property("title").toString(), QStringLiteral("Positions"));
        QTRY_VERIFY(PageHarness::shown(p.h.find("position_7")));
        const QStringList texts = p.h.visibleTexts();
        QVERIFY(texts.contains("Chair"));
        QVERIFY(texts.contains("3 candidates · 2 waiting"));
        QVERIFY(texts.contains("0 candidates · Hidden"));
        QVERIFY(texts.contains("1") && texts.contains("2"));
        QCOMPARE(PageHarness::accessibleName(p.h.find("addPosition")), QStringLiteral("Add position"));

        Positions award(awardAccount, bare);
        QCOMPARE(award.h.page()->property("title").toString(), QStringLiteral("Categories"));
        QTRY_VERIFY(PageHarness::shown(award.h.find("noPositions")));
        QVERIFY(award.h.visibleTexts().contains("No categories yet. Add the first one."));
        QCOMPARE(PageHarness::accessibleName(award.h.find("addPosition")), QStringLiteral("Add category"));
        // Without ready-made lists the title bar's action does nothing.
        QVERIFY(!award.call("openPicker"));
    }

    // Adding asks for the name; a cancel or an empty answer sends nothing; a name is sent with the last
    // load's form token, the service's text is toasted and the list loads again.
    void addAsksThenSends()
    {
        Positions p(membersAccount, twoPositions);
        p.h.click(p.h.find("addPosition"));
        QTRY_VERIFY(p.h.find("askTextField") && PageHarness::shown(p.h.find("askTextField")));
        QTest::keyClick(p.h.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!PageHarness::shown(p.h.find("askTextField")));

        p.h.click(p.h.find("addPosition"));
        QTRY_VERIFY(PageHarness::shown(p.h.find("askTextField")));
        for (const char key : QByteArrayLiteral("  Treasurer  "))
            QTest::keyClick(p.h.window.get(), key);
        p.h.click(p.h.find("dialogSave"));
        QTRY_COMPARE(p.writes("admin/edit_positions").size(), 1);
        QCOMPARE(fieldsOf(p.writes("admin/edit_positions").at(0)),
                 QStringLiteral("csrf_token=tok1&add_position=1&position_name=Treasurer"));
        QTRY_COMPARE(p.h.toastText(), QStringLiteral("Saved it"));
        QTRY_COMPARE(p.loads(), 2);

        // Only spaces: nothing goes.
        await(p.screen->addNow(QStringLiteral("   ")));
        QCOMPARE(p.writes("admin/edit_positions").size(), 1);
    }

    // Rename keeps what it must and sends nothing for the same name; delete asks first, in red, and a
    // refusal leaves the list as it was.
    void renameAndDelete()
    {
        Positions p(awardAccount, twoPositions);
        QVERIFY(!await(p.screen->renameNow("8", "Song")));
        QVERIFY(!await(p.screen->renameNow("8", "")));
        QVERIFY(p.writes("padmin/categories").isEmpty());
        QVERIFY(await(p.screen->renameNow("8", "Best Song")));
        QCOMPARE(fieldsOf(p.writes("padmin/categories").at(0)),
                 QStringLiteral("csrf_token=tok1&action=edit_category&category_id=8&name=Best Song"
                                "&description=Hits&status=inactive"));
        QTRY_COMPARE(p.loads(), 2);

        // The menu's delete asks; cancelling sends nothing.
        QObject *dialog = p.call("remove", QStringLiteral("7"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("text").toString(),
                 QStringLiteral("Delete \"Chair\"? Its candidates and votes are removed too."));
        QVERIFY(dialog->property("danger").toBool());
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog || !dialog->property("visible").toBool());
        QCOMPARE(p.writes("padmin/categories").size(), 1);

        p.h.server.rescript("padmin/categories", Reply::json("{\"success\":false,\"message\":\"Has votes\"}", 409));
        dialog = p.call("remove", QStringLiteral("7"));
        QTRY_VERIFY(dialog->property("opened").toBool());
        p.h.click(p.h.find("dialogConfirm"));
        QTRY_COMPARE(p.writes("padmin/categories").size(), 2);
        QCOMPARE(fieldsOf(p.writes("padmin/categories").at(1)),
                 QStringLiteral("csrf_token=tok1&action=delete_category&category_id=7"));
        QTRY_COMPARE(p.h.toastText(), QStringLiteral("Has votes"));
        QVERIFY(!p.h.toastOk());
        QVERIFY(!p.screen->busy());
        QCOMPARE(p.loads(), 2);
    }

    // With nothing yet, the ready-made lists are the body: a pick opens its sheet with every name ticked;
    // the names left ticked are posted in order, numbered without gaps. While that post runs, a second
    // pick and the add button do nothing, so a double click never adds a list twice.
    void templateFromTheBody()
    {
        Positions p(membersAccount, nothingYet);
        QTRY_VERIFY(PageHarness::shown(p.h.find("template_0")));
        QCOMPARE(p.h.visibleTexts().contains("Club"), true);
        p.h.click(p.h.find("template_1"));
        QTRY_VERIFY(PageHarness::shown(p.h.find("templateAdd")));
        // A list without names: no rows and a disabled "Add 0".
        QVERIFY(!p.h.find("templateAdd")->isEnabled());
        QCOMPARE(PageHarness::accessibleName(p.h.find("templateAdd")), QStringLiteral("Add 0"));
        QTest::keyClick(p.h.window.get(), Qt::Key_Escape);
        QTRY_VERIFY(!PageHarness::shown(p.h.find("templateAdd")));
        QVERIFY(p.writes("admin/edit_positions").isEmpty());

        p.h.server.rescript("admin/edit_positions", Reply{200, "<html></html>", "text/html", 400});
        p.h.click(p.h.find("template_0"));
        QTRY_VERIFY(PageHarness::shown(p.h.find("tick_1")));
        QCOMPARE(PageHarness::accessibleName(p.h.find("templateAdd")), QStringLiteral("Add 3"));
        p.h.click(p.h.find("tick_1"));
        QCOMPARE(PageHarness::accessibleName(p.h.find("templateAdd")), QStringLiteral("Add 2"));
        p.h.click(p.h.find("templateAdd"));
        QTRY_VERIFY(p.screen->busy());
        QTRY_VERIFY(!p.h.find("template_0")->isEnabled());
        QVERIFY(!p.h.find("addPosition")->isEnabled());
        QVERIFY(!p.call("applyTemplate", QVariantMap{{"names", QStringList{"X"}}}));
        await(p.screen->applyTemplateNow({QStringLiteral("Chair")}));
        QTRY_VERIFY(!p.screen->busy());
        QCOMPARE(p.writes("admin/edit_positions").size(), 1);
        QCOMPARE(fieldsOf(p.writes("admin/edit_positions").at(0)),
                 QStringLiteral("csrf_token=tok2&template_action=apply_names&names[0]=Chair&names[1]=Treasurer"));
        QTRY_COMPARE(p.loads(), 2);
    }

    // With positions, the ready-made lists are reached only from the title bar: the picker closes on a
    // pick and the list's sheet follows.
    void templateFromThePicker()
    {
        Positions p(membersAccount, twoPositions, 1280, 800);
        QVERIFY(!PageHarness::shown(p.h.find("template_0")));
        QObject *picker = p.call("openPicker");
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        // Three cards a row from a width of 520.
        QCOMPARE(p.h.find("pickerGrid")->property("columns").toInt(), 3);
        // The sheet is as tall as its cards (they lie inside it, and inside the window).
        QQuickItem *card = p.h.find("template_0");
        QTRY_VERIFY(p.h.window->contentItem()->boundingRect().contains(card->mapRectToScene(card->boundingRect())));
        // Four names: the first three and "...".
        QCOMPARE(p.h.find("templateNames", card)->property("text").toString(),
                 QStringLiteral("Chair, Secretary, Treasurer..."));
        p.h.click(card);
        QTRY_VERIFY(!picker->property("visible").toBool());
        QTRY_VERIFY(PageHarness::shown(p.h.find("templateAdd")));
        QCOMPARE(PageHarness::accessibleName(p.h.find("templateAdd")), QStringLiteral("Add 4"));
        QCOMPARE(p.h.find("templateSheetTitle")->property("text").toString(), QStringLiteral("SACCOS"));
    }
};

QTEST_MAIN(TestPositionsPage)
#include "tst_positions_page.moc"
