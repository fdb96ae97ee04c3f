// The nominees screen against a scripted service: the chips and the list, approving all with its
// question, the menus, "add a category first" only when the award is known to have none, photos (the
// multipart upload, a file that is no picture, a broken picker, a large photo made small) and the add
// sheet that stays while its post runs.
#include "form_posts.h"
#include "page_harness.h"
#include "wait.h"

#include "ui/common/loader.h"
#include "ui/organizer_screens/nominees/nominees_screen.h"

#include <QImage>
#include <QTemporaryDir>

using Reply = ScriptedServer::Reply;

namespace {

// The page is opened by its resource path, and its "screen" property then leads to the C++ object
// behind it.
const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/nominees/NomineesScreenPage.qml");
// Pasted as it stands into the "me" answer as the value of "account", so it has to stay a complete
// JSON object.
const QByteArray awardAccount = "{\"type\":\"admin\",\"id\":6,\"room\":{\"type\":\"public\",\"code\":\"4CC1EF\"}}";

// The counts are not derived from the rows: "rejected" is 1234 with one rejected nominee listed,
// which puts a thousands separator on the chip. Artist has no nominee, so the empty-category text
// appears. Two tests edit a copy by replacing exact pieces of this text; if the spacing or order
// here changes, the replacement finds nothing and leaves the copy as it was.
const QByteArray twoCategories =
    "{\"success\":true,\"csrf\":\"tok1\",\"next_code\":\"TM12\","
    "\"counts\":{\"all\":3,\"pending\":1,\"approved\":1,\"rejected\":1234},"
    "\"categories\":[{\"id\":7,\"name\":\"Song\"},{\"id\":3,\"name\":\"Artist\"}],"
    "\"nominees\":[{\"id\":12,\"name\":\"Asha Juma\",\"status\":\"pending\",\"code\":\"TM1\",\"categories\":[7]},"
    "{\"id\":13,\"name\":\"Baraka\",\"status\":\"approved\",\"votes\":4500,\"code\":\"TM2\",\"categories\":[7],"
    "\"photo\":\"http://127.0.0.1:1/media/x.png\"},"
    "{\"id\":14,\"name\":\"Chausiku\",\"status\":\"rejected\",\"code\":\"TM3\",\"categories\":[7]}]}";
// A successful answer with an empty list: this is how the award is known to have no category,
// unlike a failed load, which says nothing about it.
const QByteArray noCategories = "{\"success\":true,\"csrf\":\"tok2\",\"counts\":{},\"categories\":[],\"nominees\":[]}";

// One part of an upload. An empty fileName marks a plain field, which is how textParts tells
// fields from the file.
struct Part
{
    QString name, fileName;
    QByteArray data;
};

// The parts of a multipart body, in order.
QList<Part> partsOf(const ScriptedServer::Request &request)
{
    // The boundary is taken as everything after "boundary=" (9 characters), so it must be unquoted
    // and the last parameter of the header. In the body each boundary line carries two more dashes
    // in front.
    const QByteArray type = request.header("content-type");
    const QByteArray boundary = "--" + type.mid(type.indexOf("boundary=") + 9);
    QList<Part> out;
    const QList<QByteArray> pieces = request.body.split('\n');
    qsizetype pos = request.body.indexOf(boundary);
    while (pos >= 0) {
        pos += boundary.size();
        // Two dashes straight after a boundary mark the end of the body; anything else there
        // starts another part.
        if (request.body.mid(pos, 2) == "--")
            break;
        // A blank line ends the part's headers, and the line break before the next boundary
        // belongs to the boundary, not to the data. Searching for both together keeps line breaks
        // inside a picture's bytes intact.
        const qsizetype headEnd = request.body.indexOf("\r\n\r\n", pos);
        const qsizetype next = request.body.indexOf("\r\n" + boundary, headEnd);
        const QString head = QString::fromUtf8(request.body.mid(pos, headEnd - pos));
        Part part;
        const auto param = [&](const QString &key) {
            // The leading space matters: without it, looking for name=" would also match the end
            // of filename=". The value starts after the space, the key, the equals sign and the
            // quote, hence key size plus 3: 7 characters on for "name".
            const qsizetype at = head.indexOf(QLatin1Char(' ') + key + QStringLiteral("=\""));
            if (at < 0)
                return QString();
            const qsizetype from = at + key.size() + 3;
            return head.mid(from, head.indexOf(QLatin1Char('"'), from) - from);
        };
        part.name = param(QStringLiteral("name"));
        part.fileName = param(QStringLiteral("filename"));
        part.data = request.body.mid(headEnd + 4, next - headEnd - 4);
        out.append(part);
        // Skips the line break only, so that pos stands on the next boundary, as the top of the
        // loop expects.
        pos = next + 2;
    }
    Q_UNUSED(pieces);
    return out;
}

// Joins the plain fields as name=value with "&" in the order they were sent, so one comparison
// checks names, values and order. Values are not escaped.
QString textParts(const QList<Part> &parts)
{
    QStringList out;
    for (const Part &p : parts) {
        if (p.fileName.isEmpty())
            out << p.name + QLatin1Char('=') + QString::fromUtf8(p.data);
    }
    return out.join(QLatin1Char('&'));
}

// Signs in, opens the page and waits for its first load. Each test builds its own, so request
// counts start from zero and include that first load.
struct Nominees
{
    PageHarness h;
    NomineesScreen *screen = nullptr;

    explicit Nominees(const Reply &answer, int width = 420, int height = 860)
    {
        // The tests compare English wording, so the language is fixed before anything is
        // requested.
        h.state->api().setLang(QStringLiteral("en"));
        // The token here, "c0", differs from the list's "tok1", so the posts compared below show
        // that the list's token is the one sent.
        h.server.script("me", Reply::json("{\"success\":true,\"account\":" + awardAccount + ",\"csrf\":\"c0\"}"));
        await(h.state->refresh());
        // Both answers are scripted before the page opens, because opening it already loads the
        // list.
        h.server.script("nominees", answer);
        h.server.script("padmin/nominees", Reply::json("{\"success\":true,\"message\":\"Done\"}"));
        if (!h.open(pageUrl, width, height))
            qWarning("the nominees page did not open");
        screen = h.page() ? h.page()->property("screen").value<NomineesScreen *>() : nullptr;
        // Waits for the load to end, not to succeed: a test may pass a failing answer and still
        // get a usable screen. Problems here only warn, so the test's own checks are what fail.
        if (!screen || !QTest::qWaitFor([&] { return !screen->loader()->loading(); }, 5000))
            qWarning("the nominees did not load");
    }

    int loads() const { return int(h.server.requestsFor("nominees").size()); }
    QList<ScriptedServer::Request> writes() const { return h.server.requestsFor("padmin/nominees"); }
    // Calls a function of the QML page, whose arguments and result travel as QVariant. An invalid
    // arg means the function is called with none. The result is null when the function returns no
    // object, which the tests use to see that no sheet was opened.
    QObject *call(const char *function, const QVariant &arg = {}) const
    {
        QVariant out;
        if (arg.isValid())
            QMetaObject::invokeMethod(h.page(), function, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, arg));
        else
            QMetaObject::invokeMethod(h.page(), function, Q_RETURN_ARG(QVariant, out));
        return out.value<QObject *>();
    }
    // The row id joins nominee and category, as in "n12@7" for nominee 12 under category 7. The
    // card must exist on the page, since it is read without a check.
    QStringList menuOf(const QString &rowId) const
    {
        QStringList keys;
        const QQuickItem *card = h.find(QStringLiteral("nominee_") + rowId);
        for (const QVariant &entry : card->property("menu").toList())
            keys << entry.toMap().value("key").toString();
        return keys;
    }
};

} // namespace

class TestNomineesPage : public QObject
{
    Q_OBJECT

private slots:
    // The chips with their counts, the approve-all button, the list by category and the menus; a chip
    // filters without a load.
    void chipsListAndMenus()
    {
        Nominees n(Reply::json(twoCategories));
        QTRY_VERIFY(PageHarness::shown(n.h.find("nominee_n12@7")));
        QStringList chips;
        for (const QVariant &chip : n.screen->chips())
            chips << chip.toMap().value("label").toString();
        QCOMPARE(chips, (QStringList{"All (3)", "Waiting (1)", "Approved (1)", "Rejected (1,234)"}));
        QVERIFY(PageHarness::shown(n.h.find("approveAll")));
        QCOMPARE(PageHarness::accessibleName(n.h.find("approveAll")), QStringLiteral("Approve all waiting (1)"));
        const QStringList texts = n.h.visibleTexts();
        QVERIFY(texts.contains("Song") && texts.contains("Artist") && texts.contains("No nominees here yet."));
        QVERIFY(texts.contains("4,500 votes") && texts.contains("#TM2"));
        // The menu follows the status: a waiting nominee can be approved or rejected, a decided
        // one only moved to the other state. Only nominee 13 has a photo, so only that menu offers
        // to change it.
        QCOMPARE(n.menuOf("n12@7"), (QStringList{"approve", "reject", "photo_add", "delete"}));
        QCOMPARE(n.menuOf("n13@7"), (QStringList{"reject", "photo_change", "delete"}));
        QCOMPARE(n.menuOf("n14@7"), (QStringList{"approve", "photo_add", "delete"}));
        QVERIFY(PageHarness::shown(n.h.find("approveTick", n.h.find("nominee_n12@7"))));
        QVERIFY(!PageHarness::shown(n.h.find("approveTick", n.h.find("nominee_n13@7"))));

        n.h.click(n.h.find("chip_pending"));
        // One nominee is waiting, so a count of 2 means the model holds a category row beside the
        // nominee's. Artist, with nobody waiting, drops out.
        QTRY_COMPARE(n.screen->rows()->count(), 2);
        QVERIFY(!n.h.visibleTexts().contains("Artist"));
        QCOMPARE(n.loads(), 1);
    }

    // Approve all asks with the number written plainly; reject asks in red; approve goes at once with the
    // id as a whole number, and the list loads again.
    void writesAskFirst()
    {
        // A copy, so the shared answer stays as it is for the other tests. 1200 has four digits on
        // purpose: the question must write "1200", where a chip would write "1,200".
        QByteArray many = twoCategories;
        many.replace("\"pending\":1,", "\"pending\":1200,");
        Nominees n(Reply::json(many));
        QObject *dialog = n.call("approveAll");
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("heading").toString(), QStringLiteral("Approve all waiting (1200)"));
        QVERIFY(dialog->property("text").toString().startsWith("Approve the 1200 waiting nominees?"));
        QVERIFY(!dialog->property("danger").toBool());
        n.h.click(n.h.find("dialogConfirm"));
        QTRY_COMPARE(n.writes().size(), 1);
        QCOMPARE(fieldsOf(n.writes().at(0)), QStringLiteral("action=approve_all_pending&csrf_token=tok1"));
        QTRY_COMPARE(n.loads(), 2);
        // The next steps need the first write and its reload finished, or they would meet a busy
        // screen.
        QTRY_VERIFY(!n.screen->busy());

        // Passed as a double, the way QML hands numbers over.
        dialog = n.call("reject", 12.0);
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("text").toString(),
                 QStringLiteral("Reject Asha Juma? They will not show on the award."));
        QVERIFY(dialog->property("danger").toBool());
        QMetaObject::invokeMethod(dialog, "close");
        QTRY_VERIFY(!dialog || !dialog->property("visible").toBool());
        // Closing the question without confirming sends nothing: the one write is still the
        // earlier approval.
        QCOMPARE(n.writes().size(), 1);

        n.h.click(n.h.find("approveTick", n.h.find("nominee_n12@7")));
        QTRY_COMPARE(n.writes().size(), 2);
        QCOMPARE(fieldsOf(n.writes().at(1)), QStringLiteral("action=approve_nominee&member_id=12&csrf_token=tok1"));
        QTRY_COMPARE(n.h.toastText(), QStringLiteral("Done"));
    }

    // "Add a category first" is said only once the award is known to have none: not after a failed load.
    void addCategoryFirstOnlyWhenKnown()
    {
        Nominees n(Reply::json("{\"success\":false,\"message\":\"Down\"}", 500));
        QVERIFY(!n.screen->noCategories());
        QVERIFY(!n.h.find("addNominee")->isEnabled());
        QVERIFY(!n.call("add"));
        // A failed load may show a toast of its own, so only this particular wording is ruled out.
        QVERIFY(!n.h.toastShown() || n.h.toastText() != QStringLiteral("Add a category first, then its nominees."));

        n.h.server.rescript("nominees", Reply::json(noCategories));
        n.screen->loader()->retry();
        QTRY_VERIFY(PageHarness::shown(n.h.find("addCategoryFirst")));
        // Here the button is on, yet pressing it gives the explanation instead of a sheet, so the
        // organizer learns what to do first.
        QVERIFY(n.h.find("addNominee")->isEnabled());
        QVERIFY(!n.call("add"));
        QTRY_COMPARE(n.h.toastText(), QStringLiteral("Add a category first, then its nominees."));
    }

    // A nominee's photo: the picked picture goes as the upload's file part with its name, after the
    // fields in order; a file that is no picture and a picker that breaks are told, and nothing goes; a
    // large photo goes scaled down.
    void photoUpload()
    {
        Nominees n(Reply::json(twoCategories));
        QTemporaryDir dir;
        const QString fixture = QStringLiteral(KELVORA_TEST_DATA "/organizer/nominee.png");
        n.h.fakes.images.nextPath = fixture;
        n.call("photo", 13.0);
        QTRY_COMPARE(n.writes().size(), 1);
        // The picker was opened exactly once, and with false.
        QCOMPARE(n.h.fakes.images.asked, QList<bool>{false});
        QVERIFY(n.writes().at(0).header("content-type").startsWith("multipart/form-data; boundary="));
        QList<Part> parts = partsOf(n.writes().at(0));
        QCOMPARE(textParts(parts), QStringLiteral("action=set_photo&member_id=13&csrf_token=tok1"));
        QCOMPARE(parts.last().name, QStringLiteral("profile_image"));
        QCOMPARE(parts.last().fileName, QStringLiteral("nominee.png"));
        QFile original(fixture);
        QVERIFY(original.open(QIODevice::ReadOnly));
        // A picture that is small enough goes byte for byte, not encoded again.
        QCOMPARE(parts.last().data, original.readAll());
        QTRY_COMPARE(n.loads(), 2);
        QTRY_VERIFY(!n.screen->busy());

        // Named .png but holding text, so the refusal has to come from the content and not from
        // the file's ending.
        const QString notPicture = dir.filePath("notes.png");
        QFile text(notPicture);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("these are not pixels");
        text.close();
        n.h.fakes.images.nextPath = notPicture;
        QVERIFY(!await(n.screen->pickPhotoNow(13, false)));
        QCOMPARE(n.h.toastText(), QStringLiteral("That file is not a picture. Choose a photo (PNG or JPEG)."));
        // Never created, so reading it fails before there is any content to judge.
        n.h.fakes.images.nextPath = dir.filePath("gone.jpg");
        QVERIFY(!await(n.screen->pickPhotoNow(13, false)));
        QCOMPARE(n.h.toastText(), QStringLiteral("That file could not be read."));
        n.h.fakes.images.breaks = true;
        QVERIFY(!await(n.screen->pickPhotoNow(13, false)));
        QCOMPARE(n.h.toastText(), QStringLiteral("The photos could not be opened. Try again."));
        QVERIFY(!n.screen->busy());
        // Still only the first upload: none of the three failures reached the service.
        QCOMPARE(n.writes().size(), 1);

        n.h.fakes.images.breaks = false;
        QImage large(4000, 2000, QImage::Format_RGB32);
        large.fill(Qt::darkCyan);
        QVERIFY(large.save(dir.filePath("camera.jpg"), "JPEG", 95));
        n.h.fakes.images.nextPath = dir.filePath("camera.jpg");
        QVERIFY(await(n.screen->pickPhotoNow(13, false)));
        parts = partsOf(n.writes().at(1));
        QCOMPARE(parts.last().fileName, QStringLiteral("camera.jpg"));
        const QImage sent = QImage::fromData(parts.last().data);
        // Scaled to 1600 on the long side with its shape kept: 1600 / 4000 = 0.4, and 2000 × 0.4 =
        // 800.
        QCOMPARE(sent.size(), QSize(1600, 800));
    }

    // The add sheet: the code proposed, the one category ticked, nothing sent without a category, a
    // refusal shown inside; while the post runs the sheet cannot be dismissed; it closes once added.
    void addSheet()
    {
        QByteArray one = twoCategories;
        // Leaves Song as the only category, which is the case where the sheet ticks it beforehand.
        one.replace(",{\"id\":3,\"name\":\"Artist\"}", "");
        Nominees n(Reply::json(one));
        QObject *sheet = n.call("add");
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->property("opened").toBool());
        QCOMPARE(n.h.find("nomineeCode")->property("text").toString(), QStringLiteral("TM12"));
        QVERIFY(n.h.find("category_7")->property("selected").toBool());

        // The category starts ticked, so this click clears it; the same click further down ticks
        // it again.
        n.h.click(n.h.find("category_7"));
        n.h.click(n.h.find("addNomineeButton"));
        QTRY_COMPARE(n.h.find("sheetError")->property("text").toString(),
                     QStringLiteral("Choose at least one category."));
        QCOMPARE(n.writes().size(), 0);

        n.h.click(n.h.find("category_7"));
        n.h.find("firstName")->setProperty("text", "Asha");
        n.h.find("lastName")->setProperty("text", "Juma");
        n.h.server.rescript("padmin/nominees", Reply::json("{\"success\":false,\"message\":\"Code taken\"}", 409));
        n.h.click(n.h.find("addNomineeButton"));
        QTRY_COMPARE(n.h.find("sheetError")->property("text").toString(), QStringLiteral("Code taken"));
        QVERIFY(sheet->property("opened").toBool());
        // A refusal changes nothing on the service side, so the list is not loaded again.
        QCOMPARE(n.loads(), 1);

        Reply slow = Reply::json("{\"success\":true,\"message\":\"Asha added\"}");
        // The delay leaves time to press Escape and look at the sheet while the post is still
        // running.
        slow.delayMs = 400;
        n.h.server.rescript("padmin/nominees", slow);
        n.h.click(n.h.find("addNomineeButton"));
        QTRY_VERIFY(n.screen->busy());
        QTest::keyClick(n.h.window.get(), Qt::Key_Escape);
        QVERIFY(sheet->property("visible").toBool());
        QVERIFY(!n.h.find("addNomineeButton")->isEnabled());
        QTRY_VERIFY(!sheet->property("visible").toBool());
        // The refused post and the accepted one; the attempt without a category never left the
        // sheet.
        QCOMPARE(n.writes().size(), 2);
        // The names were typed once, before the refusal, so this also shows that the sheet kept
        // them. Empty phone and email are sent as empty fields, and each category goes under its
        // own index.
        QCOMPARE(fieldsOf(n.writes().at(1)),
                 QStringLiteral("action=add_nominee&csrf_token=tok1&first_name=Asha&last_name=Juma&nominee_code=TM12&"
                                "phone=&email=&categories[0]=7"));
        QTRY_COMPARE(n.h.toastText(), QStringLiteral("Asha added"));
        QTRY_COMPARE(n.loads(), 2);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file, not in a
// header.
QTEST_MAIN(TestNomineesPage)
#include "tst_nominees_page.moc"
