// The pasted list against a scripted service, opened from the members screen as the organizer opens it:
// the text sent with its line breaks made "\n", the check and its preview, the preview that always
// belongs to the text in the field, the add, and the member list loaded again whenever an add ends.
#include "members_fixture.h"

#include "ui/organizer_screens/members/paste_screen.h"

using namespace members_test;

namespace {

const QByteArray preview =
    "{\"success\":true,\"counts\":{\"ready\":2,\"exists\":1,\"repeated\":0,\"problem\":1,\"admin\":null,"
    "\"limit\":0},\"limit\":\"Your plan takes 50 members.\",\"rows\":["
    "{\"status\":\"ready\",\"name\":\"Asha\",\"phone\":\"0712345678\",\"problem\":null},"
    "{\"status\":\"ready\",\"name\":\"Baraka\",\"phone\":\"0754123456\"},"
    "{\"status\":\"exists\",\"name\":\"Neema\",\"phone\":\"0754222333\",\"problem\":\"Already a member.\"},"
    "{\"status\":\"problem\",\"name\":\"Juma\",\"phone\":\"12\",\"problem\":\"Not a number.\"}]}";
const QByteArray noneReady = "{\"success\":true,\"counts\":{\"ready\":0,\"problem\":1},\"rows\":["
                             "{\"status\":\"problem\",\"name\":\"Juma\",\"phone\":\"12\"}]}";

struct Paste : Members
{
    PasteScreen *paste = nullptr;
    QQuickItem *page = nullptr;

    Paste()
    {
        h.server.rescript("admin/members", Reply::json(preview));
        QTRY_VERIFY_WITH_TIMEOUT(PageHarness::shown(h.find("pasteAction")), 5000);
        h.click(h.find("pasteAction"));
        QTRY_VERIFY_WITH_TIMEOUT(h.top() && h.top()->objectName() == QLatin1String("PasteScreenPage"), 5000);
        page = h.top();
        paste = page->property("screen").value<PasteScreen *>();
        QVERIFY(h.settled());
    }

    void type(const QString &text)
    {
        h.find("pasteText")->forceActiveFocus();
        typeText(h.window.get(), text);
    }
    QList<ScriptedServer::Request> posts() const { return h.server.requestsFor("admin/members"); }
    QString textSent(int i) const
    {
        for (const auto &[name, value] : ScriptedServer::Request::decodePairs(posts().at(i).body)) {
            if (name == QLatin1String("text"))
                return value;
        }
        return {};
    }
};

} // namespace

class TestPastePage : public QObject
{
    Q_OBJECT

private slots:
    // Opened with the list's form token; the check is off for spaces and line breaks alone; the check
    // sends the text as typed and shows the pills (only those above 0, in order), the plan's note and
    // the rows; "Add 2" sends the same text.
    void checkThenAdd()
    {
        Paste p;
        QCOMPARE(p.paste->csrf(), QStringLiteral("tok1"));
        QVERIFY(!p.h.find("checkList")->isEnabled());
        p.type("  \n ");
        QVERIFY(!p.h.find("checkList")->isEnabled());
        p.type("Asha 0712345678\n");
        QTRY_VERIFY(p.h.find("checkList")->isEnabled());
        p.h.click(p.h.find("checkList"));
        QTRY_VERIFY(p.paste->hasPreview());
        QCOMPARE(fieldsOf(p.posts().at(0)),
                 QStringLiteral("csrf_token=tok1&action=paste_preview&text=  \n Asha 0712345678\n"));
        QTRY_VERIFY(PageHarness::shown(p.h.find("pillReady")));
        QVERIFY(!PageHarness::shown(p.h.find("checkList")));
        QCOMPARE(PageHarness::accessibleName(p.h.find("pillReady")), QStringLiteral("2 ready"));
        QCOMPARE(PageHarness::accessibleName(p.h.find("pill_exists")), QStringLiteral("Already in 1"));
        QCOMPARE(PageHarness::accessibleName(p.h.find("pill_problem")), QStringLiteral("With a problem 1"));
        QVERIFY(!p.h.find("pill_admin") && !p.h.find("pill_limit") && !p.h.find("pill_repeated"));
        QTRY_VERIFY(p.h.find("pill_exists")->x() < p.h.find("pill_problem")->x());
        QCOMPARE(p.h.find("pasteLimit")->property("text").toString(), QStringLiteral("Your plan takes 50 members."));
        const QStringList texts = p.h.visibleTexts();
        QVERIFY(texts.contains("Asha  0712345678"));
        QVERIFY(texts.contains("Juma  12") && texts.contains("Not a number."));
        QCOMPARE(PageHarness::accessibleName(p.h.find("addList")), QStringLiteral("Add 2"));

        p.h.server.rescript("admin/members", Reply::json("{\"success\":true,\"message\":\"2 members added.\"}"));
        p.h.click(p.h.find("addList"));
        QTRY_COMPARE(p.posts().size(), 2);
        QCOMPARE(fieldsOf(p.posts().at(1)),
                 QStringLiteral("csrf_token=tok1&action=paste_add&text=  \n Asha 0712345678\n"));
        // Added: the page goes, the list loads again.
        QTRY_COMPARE(p.h.top(), p.h.page());
        QTRY_COMPARE(p.h.toastText(), QStringLiteral("2 members added."));
        QTRY_COMPARE(p.loads(), 2);
    }

    // Any change of the text drops the preview, typed or from the clipboard (whose CRLF and paragraph
    // separators become "\n"); a check's answer for an older text is not shown, and "add" is never
    // offered for it.
    void previewBelongsToTheText()
    {
        Paste p;
        p.type("Asha 0712345678");
        p.h.click(p.h.find("checkList"));
        QTRY_VERIFY(PageHarness::shown(p.h.find("addList")));
        p.type("9");
        QVERIFY(!p.paste->hasPreview());
        QTRY_VERIFY(!PageHarness::shown(p.h.find("addList")));
        QTRY_VERIFY(PageHarness::shown(p.h.find("checkList")));

        // The check's answer comes after the text changed: dropped.
        p.h.server.rescript("admin/members", Reply{200, preview, "application/json", 400});
        p.h.click(p.h.find("checkList"));
        QTRY_VERIFY(p.paste->busy());
        p.h.fakes.clipboard.held = QStringLiteral("Asha\t0712345678\r\nBaraka") + QChar(0x2029) + "0754123456";
        p.paste->fillFromClipboard();
        QCOMPARE(p.h.find("pasteText")->property("text").toString(),
                 QStringLiteral("Asha\t0712345678\nBaraka\n0754123456"));
        QTRY_VERIFY(!p.paste->busy());
        QVERIFY(!p.paste->hasPreview());
        QVERIFY(!await(p.paste->addNow()));
        QCOMPARE(p.posts().size(), 2);

        // Checked again, the new text goes and is the one added.
        p.h.server.rescript("admin/members", Reply::json(preview));
        p.h.click(p.h.find("checkList"));
        QTRY_VERIFY(p.paste->hasPreview());
        QCOMPARE(p.textSent(2), QStringLiteral("Asha\t0712345678\nBaraka\n0754123456"));
        p.h.server.rescript("admin/members", Reply::json("{\"success\":true,\"message\":\"Done\"}"));
        QVERIFY(await(p.paste->addNow()));
        QCOMPARE(p.textSent(3), QStringLiteral("Asha\t0712345678\nBaraka\n0754123456"));
    }

    // A check with nobody ready: "Add 0", off. A refused check or add: toasted, the preview as it was.
    void nobodyReadyAndRefusals()
    {
        Paste p;
        p.h.server.rescript("admin/members", Reply::json(noneReady));
        p.type("Juma 12");
        p.h.click(p.h.find("checkList"));
        QTRY_VERIFY(PageHarness::shown(p.h.find("addList")));
        QCOMPARE(PageHarness::accessibleName(p.h.find("addList")), QStringLiteral("Add 0"));
        QVERIFY(!p.h.find("addList")->isEnabled());
        QVERIFY(!p.h.find("pasteLimit")->isVisible());

        p.type("3");
        p.h.server.rescript("admin/members", Reply::json("{\"success\":false,\"message\":\"Token expired\"}", 403));
        p.h.click(p.h.find("checkList"));
        QTRY_COMPARE(p.h.toastText(), QStringLiteral("Token expired"));
        QVERIFY(!p.paste->hasPreview());
        QVERIFY(p.h.find("checkList")->isEnabled());
        QCOMPARE(p.h.top(), p.page);
    }

    // Going back without adding: the member list does not load again.
    void backWithoutAdding()
    {
        Paste p;
        p.type("Asha 0712345678");
        p.h.click(p.h.find("checkList"));
        QTRY_VERIFY(p.paste->hasPreview());
        p.h.back();
        QTRY_COMPARE(p.h.top(), p.h.page());
        p.roundTrip();
        QCOMPARE(p.loads(), 1);
    }

    // Left while its add runs: when the add ends, the member list loads again, whatever its outcome
    // (the service may have added them although the answer never came), so they are shown and not
    // added twice.
    void leftWhileAdding_data()
    {
        QTest::addColumn<bool>("cut");
        QTest::newRow("added") << false;
        QTest::newRow("no answer") << true;
    }
    void leftWhileAdding()
    {
        QFETCH(bool, cut);
        Paste p;
        p.type("Asha 0712345678");
        p.h.click(p.h.find("checkList"));
        QTRY_VERIFY(p.paste->hasPreview());
        Reply slow = Reply::json("{\"success\":true,\"message\":\"1 member added.\"}");
        slow.delayMs = 1500;
        slow.cut = cut;
        p.h.server.rescript("admin/members", slow);
        p.h.click(p.h.find("addList"));
        QTRY_VERIFY(p.paste->busy());
        p.h.back();
        QTRY_COMPARE(p.h.top(), p.h.page());
        QCOMPARE(p.loads(), 1);
        QTRY_COMPARE(p.loads(), 2);
    }
};

QTEST_MAIN(TestPastePage)
#include "tst_paste_page.moc"
