// The award's administration against the stand-in service: a nominee added with a photo from a fixture
// picture and a waiting one given a photo and approved, both seen with their photos by a guest; a voter
// added, found and reminded; at the door a valid ticket, the same ticket again, an unknown code, and a
// check while the service cannot be reached; a ticket's own page held up to the check-in's camera.
#include "picture_source.h"
#include "sandbox_process.h"
#include "sandbox_session.h"
#include "ui/organizer_screens/award_voters/award_voters_screen.h"
#include "ui/organizer_screens/checkin/checkin_screen.h"
#include "ui/organizer_screens/nominees/nominees_screen.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

#include <memory>

namespace {

// Sessions opened with this address act as the organizer; one opened without an address is the
// guest.
const QString organizer = QStringLiteral("sara@example.com");

// Waits for the screen's own work and for its loader, since rows and counts may still be old while
// a load is under way. False means that ten seconds were not enough.
template<typename S> bool settled(S *screen)
{
    return QTest::qWaitFor([&] { return !screen->busy() && screen->loader()->inFlight() == 0; }, 10000);
}

// Returns the first match, or an empty map when there is none; reading a field of that yields an
// empty value, so the caller's check fails instead of crashing.
QVariantMap rowNamed(const MapListModel *rows, const QString &name)
{
    for (const QVariantMap &row : rows->rows()) {
        if (row.value("name").toString() == name)
            return row;
    }
    return {};
}

// Returns only the bytes, whatever the status, and after ten seconds whatever has arrived. The
// reply is declared after the manager, so it is destroyed first.
QByteArray fetch(const QString &url)
{
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(QUrl(url))));
    QTest::qWaitFor([&] { return reply->isFinished(); }, 10000);
    return reply->readAll();
}

// The picture's bytes as they are on disk, to compare with what the service hands out. Empty if
// the file cannot be opened.
QByteArray fixture()
{
    QFile file(QStringLiteral(KELVORA_TEST_DATA "/organizer/nominee.png"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestAwardAdminFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxProcess> m_sandbox;

private slots:
    // Runs before each test, as cleanup() does after it. The tests rely on the service's starting
    // data, such as two waiting nominees or 3 of 40 guests in, so each needs a fresh process.
    void init()
    {
        m_sandbox = std::make_unique<SandboxProcess>();
        QVERIFY2(m_sandbox->isReady(), qPrintable(m_sandbox->errorString()));
    }
    void cleanup() { m_sandbox.reset(); }

    void nomineesWithPhotos()
    {
        SandboxSession session(m_sandbox->baseUrl(), organizer);
        auto *screen = session.loaded<NomineesScreen>("NomineesScreen {}");
        QVERIFY(!screen->categories().isEmpty());
        QCOMPARE(screen->pendingCount(), 2);
        const QString category = screen->categories().first().toMap().value("id").toString();

        // The fake picker hands out this path, so it must be set before a photo is picked.
        session.fakes.images.nextPath = QStringLiteral(KELVORA_TEST_DATA "/organizer/nominee.png");
        // Without a member the picture stays on the sheet for the nominee about to be added.
        // Further down the same call gets a member's id, and the photo goes to that nominee.
        QVERIFY(await(screen->pickPhotoNow(QVariant(), false)));
        QVERIFY(screen->sheetPhoto().endsWith("nominee.png"));
        QVERIFY(await(screen->addNow({{"firstName", "Asha"},
                                      {"lastName", "Picha"},
                                      {"code", screen->nextCode()},
                                      {"phone", "0713 555 111"},
                                      {"categories", QVariantList{category}},
                                      {"sms", true}})));
        QVERIFY(settled(screen));
        const QVariantMap added = rowNamed(screen->rows(), "Asha Picha");
        // A nominee added by the organizer is approved at once and never joins the waiting ones,
        // which is why the count below goes from 2 to 1.
        QCOMPARE(added.value("status").toString(), QStringLiteral("approved"));
        const QString addedPhoto = added.value("photo").toString();
        QCOMPARE(fetch(addedPhoto), fixture());
        // The number was typed with spaces and is looked up without them, so it also shows that
        // the message went to the plain number.
        QVERIFY(!m_sandbox->control("GET", "_sandbox/sms?phone=0713555111").value("text").toString().isEmpty());

        // A waiting nominee: a photo, then approved.
        const QString waiting = rowNamed(screen->rows(), "Mwanamuziki Mpya").value("memberId").toString();
        QVERIFY(!waiting.isEmpty());
        QVERIFY(await(screen->pickPhotoNow(waiting, false)));
        QVERIFY(settled(screen));
        QVERIFY(await(screen->writeNow("approve_nominee", waiting)));
        // The approval is followed by a load; the count and the row are read only after it.
        QVERIFY(settled(screen));
        QCOMPARE(screen->pendingCount(), 1);
        const QVariantMap approved = rowNamed(screen->rows(), "Mwanamuziki Mpya");
        QCOMPARE(approved.value("status").toString(), QStringLiteral("approved"));

        // A file that is no picture is refused by the service too, and nothing changes.
        // (The program checks first; here the service is asked directly.)
        QTemporaryDir dir;
        // The name ends in .png on purpose, so that only the content can tell that it is no
        // picture.
        QFile fake(dir.filePath("fake.png"));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write("not a picture");
        // Closing writes the buffered text out; the upload opens the file again by its path.
        fake.close();
        // Carries the screen's valid token and a real member, so the refusal can only be about the
        // file.
        const Params fields{{"action", "set_photo"}, {"member_id", waiting}, {"csrf_token", screen->csrf()}};
        bool refused = false;
        try {
            await(session.state->api().upload(fields, dir.filePath("fake.png")));
        } catch (const ApiException &error) {
            // 415 is the HTTP status for an unsupported media type. Another failure leaves the
            // flag false, and the test fails.
            refused = error.status == 415;
        }
        QVERIFY(refused);

        // A guest sees both with their photos on the award.
        SandboxSession guest(m_sandbox->baseUrl());
        const Params code{{"code", "4CC1EF"}};
        const QJsonObject found = await(guest.state->api().get("find", code));
        // The code only finds the award; its content is asked for by id, and parameters are text,
        // so the number is converted.
        const Params id{{"id", QString::number(found.value("id").toInteger())}};
        const QJsonObject award = await(guest.state->api().get("award", id)).value("award").toObject();
        QHash<QString, QString> photos;
        // Nominees are listed under their categories. One that stands in several is simply
        // inserted again under the same name.
        for (const QJsonValue &cat : award.value("categories").toArray()) {
            for (const QJsonValue &n : cat.toObject().value("nominees").toArray())
                photos.insert(n.toObject().value("name").toString(), n.toObject().value("photo").toString());
        }
        QCOMPARE(photos.value("Asha Picha"), addedPhoto);
        QVERIFY(!photos.value("Mwanamuziki Mpya").isEmpty());
        QCOMPARE(fetch(photos.value("Mwanamuziki Mpya")), fixture());
        // The screen is deleted by hand while the session it works with is still alive.
        delete screen;
    }

    void votersAddedAndReminded()
    {
        SandboxSession session(m_sandbox->baseUrl(), organizer);
        auto *screen = session.loaded<AwardVotersScreen>("AwardVotersScreen {}");
        QVERIFY(screen->rows()->count() > 0);
        // Kept to compare with later, so the test depends on the change and not on how many voters
        // the service starts with.
        const int reminders = screen->remindCount();
        QVERIFY(reminders > 0);

        QVERIFY(await(screen->addNow("Neema Kura", "0713 999 888", "", true)));
        QVERIFY(settled(screen));
        QVERIFY(!rowNamed(screen->rows(), "Neema Kura").isEmpty());
        QCOMPARE(screen->remindCount(), reminders + 1);
        const QString invite = m_sandbox->control("GET", "_sandbox/sms?phone=0713999888").value("text").toString();
        QVERIFY(!invite.isEmpty());
        // The same number again is refused inside the sheet.
        QVERIFY(!await(screen->addNow("Neema Tena", "0713999888", "", false)));
        // The number was written "0713 999 888" before and without spaces now: both spellings are
        // the same voter.
        QVERIFY(!screen->sheetError().isEmpty());

        // Extra spaces and small letters must still find "Neema Kura".
        screen->search()->setText(" neema kura ");
        screen->search()->submit();
        QVERIFY(QTest::qWaitFor([&] { return screen->rows()->count() == 1; }, 10000));
        QVERIFY(settled(screen));
        // The count follows the search, so the reminder to all that comes next goes to the one
        // voter found and not to the whole list.
        QCOMPARE(screen->remindCount(), 1);
        QVERIFY(await(screen->remindAllNow()));
        QVERIFY(settled(screen));
        const QString reminder = m_sandbox->control("GET", "_sandbox/sms?phone=0713999888").value("text").toString();
        // The service returns the latest message to the number; one that differs from the
        // invitation shows that a reminder was sent.
        QVERIFY(reminder != invite);
        QVERIFY(reminder.contains("4CC1EF", Qt::CaseInsensitive));
        delete screen;
    }

    void ticketsAtTheDoor()
    {
        SandboxSession session(m_sandbox->baseUrl(), organizer);
        auto *screen = session.loaded<CheckInScreen>("CheckInScreen {}");
        QCOMPARE(screen->body(), QStringLiteral("event"));
        QCOMPARE(screen->counter(), QStringLiteral("3 of 40 are in"));

        // Spaces and small letters are accepted: the recent list shows the code as TM25-0010,
        // whose nine characters are what left(9) compares.
        QCOMPARE(await(screen->checkNow(" tm25-0010 ")), QStringLiteral("valid"));
        QCOMPARE(screen->counter(), QStringLiteral("4 of 40 are in"));
        QCOMPARE(screen->recent().first().toMap().value("line").toString().left(9), QStringLiteral("TM25-0010"));
        QCOMPARE(await(screen->checkNow("TM25-0010")), QStringLiteral("used"));
        QCOMPARE(screen->answer().value("heading").toString(), QStringLiteral("Already used"));
        QCOMPARE(await(screen->checkNow("NOPE-0000")), QStringLiteral("invalid"));
        QCOMPARE(screen->answer().value("heading").toString(), QStringLiteral("Not valid"));

        // The service cannot be reached: not "not valid", and the ticket stays unused.
        QVERIFY(m_sandbox->injectFault({{"match", "padmin/tickets"}, {"cut", "silent"}}).value("success").toBool());
        // The fault hits this one check. The next try with the same ticket is valid, which it
        // could not be if the first had used the ticket up.
        QCOMPARE(await(screen->checkNow("TM25-0011")), QStringLiteral("unsure"));
        QCOMPARE(screen->answer().value("heading").toString(), QStringLiteral("Could not check, try again"));
        QCOMPARE(await(screen->checkNow("TM25-0011")), QStringLiteral("valid"));
        // Only valid checks count: 3 at the start, then TM25-0010 and TM25-0011 make 5, while the
        // used, invalid and unsure answers add nothing.
        QCOMPARE(screen->counter(), QStringLiteral("5 of 40 are in"));

        // A load shows what the service holds.
        screen->loader()->reload();
        QVERIFY(settled(screen));
        QCOMPARE(screen->counter(), QStringLiteral("5 of 40 are in"));
        QCOMPARE(screen->recent().first().toMap().value("line").toString(), QStringLiteral("TM25-0011 · Normal"));
        QVERIFY(!screen->recent().first().toMap().value("time").toString().isEmpty());
        delete screen;
    }

    // The stand-in's page of a ticket shows its QR code (the ticket's address); held up to the camera,
    // it is read and checked as the typed code would be. An unknown code has no page.
    void ticketPageAtTheCamera()
    {
        const QString address = m_sandbox->baseUrl().toString() + QStringLiteral("ticket/TM25-0020");
        const QString html = QString::fromUtf8(fetch(address));
        QVERIFY2(html.contains(QStringLiteral("TM25-0020")), qPrintable(html));
        // The drawing spans several lines, so the dot has to match line breaks too.
        const QRegularExpressionMatch svg =
            QRegularExpression(QStringLiteral("<svg.*</svg>"), QRegularExpression::DotMatchesEverythingOption)
                .match(html);
        QVERIFY(svg.hasMatch());
        QSvgRenderer renderer(svg.captured().toUtf8());
        QVERIFY(renderer.isValid());
        // Stands for a camera frame. The code is 280 wide and high and sits in the middle: (640 -
        // 280) / 2 = 180 and (480 - 280) / 2 = 100.
        QImage shown(640, 480, QImage::Format_RGB32);
        shown.fill(QColor(0x55, 0x4a, 0x44));
        QPainter painter(&shown);
        renderer.render(&painter, QRectF(180, 100, 280, 280));
        // The painter must let go of the image before it is passed on as a finished picture.
        painter.end();

        SandboxSession session(m_sandbox->baseUrl(), organizer);
        auto *screen = session.loaded<CheckInScreen>("CheckInScreen {}");
        // Turns null by itself when the source is destroyed, which the check after deleting the
        // screen uses to show that the camera does not outlive it.
        QPointer<PictureSource> camera;
        // Must be set before scan(), which is when the scanner asks for its source.
        screen->scanner()->setSourceMaker([&camera](QObject *parent) {
            camera = new PictureSource(parent);
            return camera.data();
        });
        screen->scan();
        QVERIFY(camera);
        camera->showImage(shown);
        // Reading the picture takes time, so the answer is waited for. The QR code holds the
        // ticket's whole address, and the code has to be taken out of it.
        QTRY_COMPARE_WITH_TIMEOUT(screen->answer().value("state").toString(), QStringLiteral("valid"), 10000);
        QCOMPARE(screen->recent().first().toMap().value("line").toString().left(9), QStringLiteral("TM25-0020"));
        delete screen;
        QVERIFY(camera.isNull());

        // Asked directly and not through fetch(), which returns the body alone, while here the
        // status is what counts.
        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> unknown(
            network.get(QNetworkRequest(QUrl(m_sandbox->baseUrl().toString() + QStringLiteral("ticket/NOPE-0000")))));
        QTRY_VERIFY(unknown->isFinished());
        QCOMPARE(unknown->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }
};

QTEST_MAIN(TestAwardAdminFlow)
#include "tst_award_admin_flow.moc"
