// The check-in's camera without a camera: pictures from files go through the frame path the camera
// uses (a frame source, the scanner's pace and repeat rules, the reader on a worker thread), and what a
// QR code holds is sorted into a ticket, a link to open, or nothing known.
#include "picture_source.h"

#include "ui/organizer_screens/checkin/qr_reader.h"
#include "ui/organizer_screens/checkin/scan_rules.h"
#include "ui/organizer_screens/checkin/ticket_scanner.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using QVideoFormat = QVideoFrameFormat::PixelFormat;
Q_DECLARE_METATYPE(scan_rules::Kind)

namespace {

const QString posterLink = QStringLiteral("https://kura.example.tz/vote/4CC1EF?n=TM01");

// A scanner fed by a picture source, on a clock the test moves.
struct Door
{
    TicketScanner scanner;
    QPointer<PictureSource> source;
    qint64 now = 0;
    QSignalSpy texts{&scanner, &TicketScanner::textRead};

    explicit Door(bool noCamera = false)
    {
        scanner.setSourceMaker([this, noCamera](QObject *parent) {
            auto *made = new PictureSource(parent);
            made->noCamera = noCamera;
            source = made;
            return made;
        });
        scanner.setClock([this] { return now; });
    }

    // Shows a picture at `at` ms and waits until it has been read; false when it was not read.
    bool showAndRead(const QString &file, qint64 at)
    {
        now = at;
        const int before = scanner.reads();
        source->show(file);
        return QTest::qWaitFor([&] { return scanner.reads() > before; }, 5000);
    }

    QStringList read() const
    {
        QStringList out;
        for (const QList<QVariant> &signal : texts)
            out.append(signal.at(0).toString());
        return out;
    }
};

} // namespace

class TestTicketScanner : public QObject
{
    Q_OBJECT

private slots:
    // Each picture in each layout a camera may deliver.
    void readsPictures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("format");
        const QList<std::pair<QString, QString>> pictures = {
            {"ticket.png", "TM25-0009"},
            {"ticket-blurred.jpg", "TM25-0012"},
            {"ticket-rotated.png", "TM25-0015"},
            {"poster.png", posterLink},
            {"no-code.png", ""},
        };
        const QList<std::pair<const char *, QVideoFormat>> formats = {
            {"NV12", QVideoFrameFormat::Format_NV12},     {"YUYV", QVideoFrameFormat::Format_YUYV},
            {"BGRA", QVideoFrameFormat::Format_BGRA8888}, {"ARGB", QVideoFrameFormat::Format_ARGB8888},
            {"RGBX", QVideoFrameFormat::Format_RGBX8888},
        };
        for (const auto &[file, text] : pictures) {
            for (const auto &[name, format] : formats)
                QTest::addRow("%s %s", qPrintable(file), name) << file << text << int(format);
        }
    }
    void readsPictures()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QFETCH(int, format);
        const QImage picture(picturePath(file));
        QVERIFY2(!picture.isNull(), qPrintable(file));
        const QVideoFrame frame = frameOf(picture, QVideoFormat(format));
        QVERIFY(frame.isValid());
        QCOMPARE(qr_reader::read(frame), text);
    }

    void sortsWhatWasRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<scan_rules::Kind>("kind");
        QTest::addColumn<QString>("value");
        using K = scan_rules::Kind;
        QTest::newRow("bare code") << "TM25-0009" << K::Ticket << "TM25-0009";
        QTest::newRow("bare code, lower case, a line end") << "tm25-0009\n" << K::Ticket << "TM25-0009";
        QTest::newRow("ticket address") << "https://kura.example.tz/ticket/tm25-0020" << K::Ticket << "TM25-0020";
        QTest::newRow("ticket address, host in capitals")
            << "https://KURA.example.tz/ticket/TM25-0020" << K::Ticket << "TM25-0020";
        QTest::newRow("ticket address of another site")
            << "https://kura.example.com/ticket/TM25-0020" << K::Unknown << "";
        QTest::newRow("ticket address over http") << "http://kura.example.tz/ticket/TM25-0020" << K::Unknown << "";
        QTest::newRow("ticket address with a query")
            << "https://kura.example.tz/ticket/TM25-0020?x=1" << K::Unknown << "";
        QTest::newRow("ticket address, more path") << "https://kura.example.tz/ticket/TM25/0020" << K::Unknown << "";
        QTest::newRow("ticket address, encoded slash")
            << "https://kura.example.tz/ticket/TM25%2F0020" << K::Unknown << "";
        QTest::newRow("code too long") << QString(33, QLatin1Char('A')) << K::Unknown << "";
        QTest::newRow("longest code") << QString(32, QLatin1Char('a')) << K::Ticket << QString(32, QLatin1Char('A'));
        QTest::newRow("award's voting address")
            << "https://kura.example.tz/vote/4CC1EF" << K::Link << "https://kura.example.tz/vote/4CC1EF";
        QTest::newRow("nominee's voting address") << posterLink << K::Link << posterLink;
        QTest::newRow("the program's own link") << "kelvora://award/4CC1EF" << K::Link << "kelvora://award/4CC1EF";
        QTest::newRow("voting address of another site") << "https://evil.example/vote/4CC1EF" << K::Unknown << "";
        QTest::newRow("Wi-Fi code") << "WIFI:S:Ukumbi;T:WPA;P:karibu2025;;" << K::Unknown << "";
        QTest::newRow("words") << "Karibu sana" << K::Unknown << "";
        QTest::newRow("empty") << "" << K::Unknown << "";
    }
    void sortsWhatWasRead()
    {
        QFETCH(QString, text);
        QFETCH(scan_rules::Kind, kind);
        QFETCH(QString, value);
        const QList<QUrl> services{QUrl("http://127.0.0.1:4000/"), QUrl("https://kura.example.tz/")};
        const scan_rules::Read read = scan_rules::readOf(text, services);
        QCOMPARE(read.kind, kind);
        QCOMPARE(read.value, value);
    }

    // Pictures go through the scanner as the camera's do: the ticket's text, the poster's link, nothing
    // for a picture without a code.
    void handsOnWhatItReads()
    {
        Door door;
        door.scanner.start();
        QCOMPARE(door.scanner.status(), QStringLiteral("starting"));
        QVERIFY(door.source);
        QVERIFY(door.showAndRead("no-code.png", 0));
        QCOMPARE(door.scanner.status(), QStringLiteral("on"));
        QVERIFY(door.showAndRead("ticket-blurred.jpg", 1000));
        QVERIFY(door.showAndRead("poster.png", 2000));
        QCOMPARE(door.read(), QStringList({"TM25-0012", posterLink}));
    }

    // At most one picture in `readInterval`, and none while one is being read: the others are only shown.
    void readsAFewPicturesASecond()
    {
        Door door;
        QCOMPARE(door.scanner.readInterval(), 250);
        door.scanner.start();
        door.now = 0;
        door.source->show("ticket.png");
        // The first is still being read: dropped, however late it comes.
        door.now = 1000;
        door.source->show("poster.png");
        QTRY_COMPARE(door.scanner.reads(), 1);
        QVERIFY(door.showAndRead("ticket-rotated.png", 1500));
        // Too soon after the last reading started.
        door.now = 1500 + 249;
        door.source->show("poster.png");
        QVERIFY(door.showAndRead("ticket-blurred.jpg", 1500 + 250));
        QCOMPARE(door.scanner.reads(), 3);
        QCOMPARE(door.read(), QStringList({"TM25-0009", "TM25-0015", "TM25-0012"}));
    }

    // A code in sight is handed on once; again only after it was out of sight for the repeat window.
    void repeatWindow()
    {
        Door door;
        QCOMPARE(door.scanner.repeatWindow(), 3000);
        door.scanner.start();
        QVERIFY(door.showAndRead("ticket.png", 0));
        QVERIFY(door.showAndRead("ticket.png", 2000));
        // 4.5 s after it was first read, but seen 2.5 s ago: still in sight.
        QVERIFY(door.showAndRead("ticket.png", 4500));
        QVERIFY(door.showAndRead("ticket-rotated.png", 5000));
        QCOMPARE(door.read(), QStringList({"TM25-0009", "TM25-0015"}));
        // Out of sight for 3 s: read again (the service then says it is used).
        QVERIFY(door.showAndRead("ticket.png", 7500));
        QCOMPARE(door.read(), QStringList({"TM25-0009", "TM25-0015", "TM25-0009"}));
        // Turning the camera off and on forgets what was seen.
        door.scanner.stop();
        door.scanner.start();
        QVERIFY(door.showAndRead("ticket.png", 7600));
        QCOMPARE(door.read().size(), 4);
    }

    // While a check runs nothing is handed on; a ticket still in sight is not checked again after it.
    void pausedWhileChecking()
    {
        Door door;
        door.scanner.start();
        QVERIFY(door.showAndRead("ticket.png", 0));
        door.scanner.setPaused(true);
        QVERIFY(door.showAndRead("ticket-rotated.png", 1000));
        QVERIFY(door.showAndRead("ticket.png", 2500));
        QVERIFY(door.showAndRead("ticket.png", 5000));
        door.scanner.setPaused(false);
        QCOMPARE(door.read(), QStringList({"TM25-0009"}));
        // Seen during the check at 5 s: still in sight at 7 s.
        QVERIFY(door.showAndRead("ticket.png", 7000));
        QCOMPARE(door.read(), QStringList({"TM25-0009"}));
        // The one read during the check was never handed on: it goes now.
        QVERIFY(door.showAndRead("ticket-rotated.png", 7500));
        QCOMPARE(door.read(), QStringList({"TM25-0009", "TM25-0015"}));
    }

    // Turning off releases the source at once; a reading still under way when it was turned off is
    // dropped; destroying the scanner releases it too.
    void releasesTheCamera()
    {
        auto door = std::make_unique<Door>();
        door->scanner.start();
        QPointer<PictureSource> first = door->source;
        door->now = 0;
        first->show("ticket.png");
        door->scanner.stop();
        QVERIFY(first.isNull());
        QCOMPARE(door->scanner.status(), QStringLiteral("off"));
        QTRY_COMPARE(door->scanner.reads(), 1);
        QVERIFY(door->texts.isEmpty());

        door->scanner.start();
        QPointer<PictureSource> second = door->source;
        QVERIFY(second && second != first);
        door.reset();
        QVERIFY(second.isNull());
    }

    // No camera, or the system refuses it: "denied" and the source is gone; it may be tried again.
    void noCamera()
    {
        Door door(true);
        door.scanner.start();
        QTRY_COMPARE(door.scanner.status(), QStringLiteral("denied"));
        QTRY_VERIFY(door.source.isNull());
        door.scanner.start();
        QCOMPARE(door.scanner.status(), QStringLiteral("starting"));
        QTRY_COMPARE(door.scanner.status(), QStringLiteral("denied"));
        door.scanner.stop();
        QCOMPARE(door.scanner.status(), QStringLiteral("off"));
    }
};

QTEST_MAIN(TestTicketScanner)
#include "tst_ticket_scanner.moc"
