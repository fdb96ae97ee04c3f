// The poster screen: the picture rendered offscreen at 1080 by 1920, its QR code read back to the full
// link, the shared file, a failed share, WhatsApp, and pictures that do not load.
#include "page_harness.h"
#include "ui/common/qr_code.h"
#include "ui/common/toasts.h"
#include "ui/poster_screen/poster_items.h"
#include "ui/poster_screen/poster_screen.h"
#include "wait.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <QBuffer>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QUrlQuery>

#include <ZXing/ReadBarcode.h>

using Reply = ScriptedServer::Reply;

namespace {

const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/poster_screen/PosterScreenPage.qml");
// The & in the query is deliberate: the link must come through whole both in the QR code and
// inside the text parameter of the WhatsApp address, where an unescaped & would end the parameter
// early.
const QString campaignLink = QStringLiteral("https://kura.example.tz/a/4CC1EF/search?n=TM01&ref=poster");

// Makes a picture of one colour in memory. The buffer writes straight into the byte array, which
// therefore holds the whole PNG when it is returned.
QByteArray png(const QColor &colour, QSize size = {300, 300})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The bytes are labelled image/png whatever they hold, which lets a test serve data that claims to
// be a picture and cannot be decoded. The delay holds back the answer in milliseconds.
Reply image(const QByteArray &bytes, int delayMs = 0)
{
    Reply reply{200, bytes, "image/png", delayMs};
    return reply;
}

// The text of the QR code in the picture, or "" when none can be read.
QString readQr(const QImage &picture)
{
    // The reader is told to expect one brightness byte per pixel, so the picture has to be
    // converted first.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // The view only points at the pixels of the grey image, which must stay alive until the code
    // is read. The row length is passed because QImage pads its rows to a multiple of four bytes.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdWString(result.text()) : QString();
}

// The arguments the page is opened with. Only the campaign kind gets the link with a query; an
// empty photo or logo stands for none.
QVariantMap args(const QString &kind, const QString &photo, const QString &logo)
{
    return {{"kind", kind},
            {"award", "Tuzo za Muziki Tanzania 2025"},
            {"category", "Msanii Bora wa Kiume"},
            {"name", "Jabali Sauti"},
            {"link", kind == "campaign" ? campaignLink : QString("https://kura.example.tz/a/4CC1EF")},
            {"logo", logo},
            {"photo", photo},
            {"code", "TM01"}};
}

} // namespace

class TestPosterPicture : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the bundled fonts are registered before
    // any page lays out its text.
    void initTestCase()
    {
        for (const QString &font : QDir(":/assets/fonts").entryList({"*.ttf"}))
            QFontDatabase::addApplicationFont(":/assets/fonts/" + font);
    }

    // The kind decides the start of the file name, the badge and the wording of the shared text.
    // The file name ends in the nominee's name, lower-cased and hyphenated. The short link is the
    // link without its scheme, its query kept.
    void sharedPicture_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("shortLink");
        QTest::addColumn<QString>("text");
        QTest::newRow("campaign") << "campaign"
                                  << "kelvora-nipigie-kura-jabali-sauti.png"
                                  << "Nominee code TM01"
                                  << "kura.example.tz/a/4CC1EF/search?n=TM01&ref=poster"
                                  << "Vote for Jabali Sauti in Tuzo za Muziki Tanzania 2025: " + campaignLink;
        QTest::newRow("voted") << "voted"
                               << "kelvora-nimepiga-kura-jabali-sauti.png"
                               << "Vote for them too!"
                               << "kura.example.tz/a/4CC1EF"
                               << "I voted for Jabali Sauti in Tuzo za Muziki Tanzania 2025. Vote for them too: "
                                  "https://kura.example.tz/a/4CC1EF";
    }
    void sharedPicture()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QString, badge);
        QFETCH(QString, shortLink);
        QFETCH(QString, text);
        PageHarness h;
        h.state->setLang("en");
        const QString base = h.server.baseUrl().toString();
        // The delay keeps the photo out long enough for the checks of the waiting state below. The
        // logo is answered without one, so it is the photo that holds up readiness.
        h.server.script("media/photo.png", image(png(QColor("#2E8B57")), 300));
        h.server.script("media/logo.png", image(png(QColor("#FFB300"), {200, 120})));
        QVERIFY(h.open(pageUrl, 420, 860, args(kind, base + "media/photo.png", base + "media/logo.png")));
        auto *screen = h.page()->property("screen").value<PosterScreen *>();
        QQuickItem *share = h.find("sharePicture");
        QQuickItem *whatsApp = h.find("shareWhatsApp");

        // Until the pictures are in, only WhatsApp works.
        QVERIFY(!screen->ready());
        QVERIFY(!share->isEnabled());
        QVERIFY(whatsApp->isEnabled());
        QTRY_VERIFY(screen->ready());
        QVERIFY(share->isEnabled());
        QVERIFY(PageHarness::shown(h.find("posterPhoto")));
        QVERIFY(!PageHarness::shown(h.find("posterInitials")));
        QVERIFY(PageHarness::shown(h.find("posterLogo")));
        QCOMPARE(h.find("posterBadge")->isVisible(), true);
        QCOMPARE(screen->badge(), badge);
        QCOMPARE(h.find("posterShortLink")->property("text").toString(), shortLink);
        QCOMPARE(PageHarness::accessibleName(share), QString("Share picture"));

        h.click(share);
        // The picture is made and handed over after the click has returned, so the test waits for
        // the fake sharer to receive it before reading the first entry.
        QTRY_COMPARE(h.fakes.sharer.shared.size(), 1);
        QTRY_VERIFY(!screen->busy());
        const FakeSharer::Shared shared = h.fakes.sharer.shared.at(0);
        QCOMPARE(shared.fileName, file);
        QCOMPARE(shared.mimeType, QString("image/png"));
        QCOMPARE(shared.text, text);
        QVERIFY(shared.data.startsWith("\x89PNG"));
        const QImage picture = QImage::fromData(shared.data, "PNG");
        // The shared picture keeps its full size although the window is only 420 by 860.
        QCOMPARE(picture.size(), QSize(1080, 1920));
        // The QR code holds the full link, not the short one.
        QCOMPARE(readQr(picture), kind == "campaign" ? campaignLink : QString("https://kura.example.tz/a/4CC1EF"));
        // A share that works is silent; only a failure raises a toast.
        QVERIFY(!h.toastShown());

        // No quiet zone: the finder pattern's dark corner sits on the code's first pixel, in navy, with
        // the panel's white just outside it.
        QQuickItem *qr = h.find("posterQr");
        // The corner is mapped into the picture item's own coordinates and then used as a pixel
        // position in the shared image. That works because one unit of the item is one pixel of
        // the image.
        const QPointF corner = qr->mapToItem(h.find("posterPicture"), QPointF(0, 0));
        // Two pixels in is still within the first module: at a width of 200, a code of 33 modules
        // has about 6 pixels for each.
        const QColor inside = picture.pixelColor(corner.toPoint() + QPoint(2, 2));
        const QColor outside = picture.pixelColor(corner.toPoint() + QPoint(-4, 2));
        QCOMPARE(inside, QColor("#1A1A2E"));
        QCOMPARE(outside, QColor(Qt::white));
        QCOMPARE(qr->width(), 200.0);

        h.click(whatsApp);
        QCOMPARE(h.fakes.urls.opened.size(), 1);
        // The text is compared fully decoded, so its spaces, line and link must survive the
        // escaping in the address.
        QCOMPARE(QUrlQuery(h.fakes.urls.opened.at(0)).queryItemValue("text", QUrl::FullyDecoded), text);
    }

    // Two ways to fail: an error status, and a good status whose bytes are no picture. Neither may
    // block the poster or raise a toast.
    void picturesThatDoNotLoad()
    {
        PageHarness h;
        const QString base = h.server.baseUrl().toString();
        h.server.script("media/gone.png", Reply::json("{\"success\":false}", 404));
        h.server.script("media/broken.png", image("not a picture"));
        QVERIFY(h.open(pageUrl, 420, 860, args("campaign", base + "media/gone.png", base + "media/broken.png")));
        auto *screen = h.page()->property("screen").value<PosterScreen *>();
        // Ready means that loading has finished, not that it succeeded, so the share button does
        // not wait for ever on a missing picture.
        QTRY_VERIFY(screen->ready());
        QVERIFY(!PageHarness::shown(h.find("posterPhoto")));
        QVERIFY(PageHarness::shown(h.find("posterInitials")));
        QVERIFY(!PageHarness::shown(h.find("posterLogo")));
        // The initials stand in for the photo and come from the name, here "Jabali Sauti".
        QCOMPARE(screen->initials(), QString("JS"));
        QVERIFY(!h.toastShown());
    }

    // A file path and a resource path are treated like missing pictures: the screen becomes ready
    // with the initials and without a logo.
    void onlyWebAddressesAreFetched()
    {
        PageHarness h;
        QVERIFY(h.open(pageUrl, 420, 860, args("voted", "file:///etc/hostname", "qrc:/assets/img/mark.png")));
        auto *screen = h.page()->property("screen").value<PosterScreen *>();
        QTRY_VERIFY(screen->ready());
        QVERIFY(PageHarness::shown(h.find("posterInitials")));
        QVERIFY(!PageHarness::shown(h.find("posterLogo")));
    }

    // Calls the fetch directly, without a page. The server holds its answer for 2000 ms and the
    // limit is 300 ms, so returning in under 1500 ms with a null image shows that the limit ended
    // the wait and not the answer.
    void slowPicturesGiveUp()
    {
        const QImage none = QImage();
        ScriptedServer server;
        server.script("media/slow.png", image(png(Qt::red), 2000));
        QElapsedTimer clock;
        clock.start();
        QImage got = await(PosterScreen::fetchImage(server.baseUrl().toString() + "media/slow.png", 300));
        QVERIFY(got.isNull());
        QVERIFY(clock.elapsed() < 1500);
        server.script("media/fast.png", image(png(Qt::red, {40, 30})));
        // The same call with time to spare returns the picture at its own size.
        got = await(PosterScreen::fetchImage(server.baseUrl().toString() + "media/fast.png", 3000));
        QCOMPARE(got.size(), QSize(40, 30));
    }

    void failedShareIsAToast()
    {
        PageHarness h;
        h.state->setLang("en");
        // The fake sharer refuses the picture, so the failure comes at the last step, after the
        // poster was ready.
        h.fakes.sharer.fail = true;
        QVERIFY(h.open(pageUrl, 420, 860, args("campaign", "", "")));
        auto *screen = h.page()->property("screen").value<PosterScreen *>();
        QTRY_VERIFY(screen->ready());
        h.click(h.find("sharePicture"));
        QTRY_VERIFY(h.toastShown());
        QCOMPARE(h.toastText(), QString("The poster could not be made. Please try again."));
        QVERIFY(!h.toastOk());
        // Busy has to end after a failure too, or the button would stay disabled and the user
        // could not try again as the toast asks.
        QTRY_VERIFY(!screen->busy());
        QVERIFY(h.find("sharePicture")->isEnabled());
    }

    void pictureNotOnScreenFails()
    {
        PageHarness h;
        QVERIFY(h.open(pageUrl, 420, 860, args("campaign", "", "")));
        auto *screen = h.page()->property("screen").value<PosterScreen *>();
        QTRY_VERIFY(screen->ready());
        // The spy is connected before the call, so the signal is caught even if it is sent before
        // sharePicture returns.
        QSignalSpy done(screen, &PosterScreen::shared);
        screen->sharePicture(nullptr);
        QTRY_COMPARE(done.size(), 1);
        // The signal's first argument tells whether the share worked. With no item to draw, it is
        // false, nothing reaches the sharer, and the user still gets an error toast.
        QCOMPARE(done.at(0).at(0).toBool(), false);
        QCOMPARE(h.fakes.sharer.shared.size(), 0);
        QTRY_VERIFY(h.toastShown() && !h.toastOk());
    }

    void nameSizeOnThePicture()
    {
        PageHarness h;
        QVariantMap longName = args("campaign", "", "");
        longName["name"] = "Bendi ya Msondo Mpya Sana"; // 25 characters
        QVERIFY(h.open(pageUrl, 420, 860, longName));
        QTRY_VERIFY(h.page()->property("screen").value<PosterScreen *>()->ready());
        // The size is read from the item inside the picture, so it is in the units of the
        // 1080-wide poster and not of the smaller preview.
        QCOMPARE(h.find("posterName")->property("font").value<QFont>().pixelSize(), 64);
    }

    // The preview's mask leaves the picture alone, covers its corners and shades them like the shadow
    // around it, so the corners do not show as bare background beside the shadow.
    void previewMaskShadesTheCornersOnly()
    {
        // The mask is painted straight into an image, with no window. With a margin of 12, its box
        // runs from 12 to 188 across and from 12 to 288 down.
        CornerMask mask;
        mask.setSize({200, 300});
        mask.setMargin(12);
        mask.setRadius(18);
        mask.setColor(Qt::white);
        mask.setShadow(QColor(0, 0, 0, 60));
        QImage image(200, 300, QImage::Format_ARGB32);
        image.fill(Qt::red); // the picture
        {
            // The painter has its own block so that it has finished with the image before any
            // pixel is read.
            QPainter painter(&image);
            mask.paint(&painter);
        }
        const QColor centre = image.pixelColor(100, 150);
        // The arc of this corner is centred at (30, 270) with radius 18. The pixel (13, 286) lies
        // about 23 away from that centre, so the mask must cover it.
        const QColor corner = image.pixelColor(13, 300 - 14); // inside the box, outside its rounded corner
        const QColor below = image.pixelColor(100, 300 - 8);  // in the margin under the box
        QCOMPARE(centre, QColor(Qt::red));
        // Equal channels mean that none of the red picture shows through, and a value below 255
        // means that the white cover has been darkened by the shadow.
        QVERIFY2(corner.red() < 255 && corner.green() == corner.red() && corner.blue() == corner.red(),
                 qPrintable(corner.name()));
        QVERIFY2(below.green() < 255 && below.green() == below.blue(), qPrintable(below.name()));
    }

    // Size counts the modules along one side, which is 17 plus 4 for each version. Level L leaves
    // the most room for data, so a link fits in fewer and larger modules.
    void qrIsTheSmallestVersionAtLevelL()
    {
        // 21 modules (version 1) hold 17 bytes at level L; one more byte needs version 2 (25 modules).
        QCOMPARE(qr::encode(QString(17, 'a')).size, 21);
        QCOMPARE(qr::encode(QString(18, 'a')).size, 25);
        // An empty text gives size 0, meaning no code at all, instead of a code that holds
        // nothing.
        QCOMPARE(qr::encode(QString()).size, 0);
    }
};

// Unlike a core-only main, this one starts a GUI application, which the fonts and the Qt Quick
// pages need.
QTEST_MAIN(TestPosterPicture)
#include "tst_poster_picture.moc"
