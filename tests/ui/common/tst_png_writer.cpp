#include "ui/common/png_writer.h"

#include <QRandomGenerator>
#include <QTest>

#include <zlib.h>

// The poster's PNG writer: whatever the size and the number of runs deflated side by side, a decoder
// reads back exactly the pixels written (the chunks' CRCs and the stream's checksum are checked by it).
class TestPngWriter : public QObject
{
    Q_OBJECT

    static QImage gradient(QSize size, QImage::Format format)
    {
        QImage image(size, format);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgba((x * 7) & 255, (y * 13) & 255, (x * y) & 255, (x + y) & 255));
        }
        return image;
    }

    // Noise does not compress: the data is over a megabyte and goes in several chunks.
    static QImage noise(QSize size)
    {
        QImage image(size, QImage::Format_RGB888);
        QRandomGenerator random(7);
        for (int y = 0; y < size.height(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            const int words = size.width() * 3 / 4;
            for (int i = 0; i < words; ++i)
                line[i] = random.generate();
        }
        return image;
    }

private slots:
    void readsBackExactly_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<int>("parts");
        QTest::newRow("one pixel") << gradient({1, 1}, QImage::Format_RGB888) << 0;
        QTest::newRow("narrower than a pixel's filter step") << gradient({2, 5}, QImage::Format_RGB888) << 2;
        QTest::newRow("one row, more runs than rows") << gradient({9, 1}, QImage::Format_RGB888) << 4;
        QTest::newRow("runs of unequal rows") << gradient({37, 11}, QImage::Format_RGB888) << 3;
        QTest::newRow("one run per row") << gradient({5, 4}, QImage::Format_RGB888) << 4;
        QTest::newRow("from 32-bit pixels") << gradient({64, 48}, QImage::Format_RGB32) << 0;
        QTest::newRow("alpha dropped") << gradient({30, 20}, QImage::Format_ARGB32) << 2;
        QTest::newRow("poster's shape") << gradient({1080, 1920}, QImage::Format_RGB888) << 0;
        QTest::newRow("several data chunks") << noise({700, 700}) << 3;
    }
    void readsBackExactly()
    {
        QFETCH(QImage, image);
        QFETCH(int, parts);
        const QByteArray png = png_writer::encodeRgb(image, parts);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        QImage read;
        QVERIFY(read.loadFromData(png, "PNG"));
        QCOMPARE(read.size(), image.size());
        QVERIFY(!read.hasAlphaChannel());
        QCOMPARE(read.convertToFormat(QImage::Format_RGB888), image.convertToFormat(QImage::Format_RGB888));
    }

    // A changed byte anywhere in the data is caught by the decoder, so the checksums are the real ones.
    void corruptionIsCaught()
    {
        const QByteArray png = png_writer::encodeRgb(gradient({40, 30}, QImage::Format_RGB888), 2);
        const qsizetype data = png.indexOf("IDAT") + 4;
        QVERIFY(data > 4);
        for (const qsizetype at : {data, data + 10, png.indexOf("IEND") - 6}) {
            QByteArray broken = png;
            broken[at] = char(broken[at] ^ 0x20);
            QImage read;
            QVERIFY2(!read.loadFromData(broken, "PNG") || read != QImage::fromData(png, "PNG"),
                     qPrintable(QString::number(at)));
        }
    }

    // The stream's own checksum (over the rows of every run) is checked too: changed, with the chunk's
    // CRC made right again, the picture does not load.
    void streamChecksumIsTheRealOne()
    {
        QByteArray png = png_writer::encodeRgb(gradient({40, 30}, QImage::Format_RGB888), 3);
        QVERIFY(!QImage::fromData(png, "PNG").isNull());
        const qsizetype type = png.lastIndexOf("IDAT");
        const auto *bytes = reinterpret_cast<const uchar *>(png.constData());
        const qsizetype length =
            qsizetype(bytes[type - 4]) << 24 | bytes[type - 3] << 16 | bytes[type - 2] << 8 | bytes[type - 1];
        const qsizetype checksumEnd = type + 4 + length;
        png[checksumEnd - 1] = char(png[checksumEnd - 1] ^ 0x01);
        const quint32 crc = quint32(crc32(0, bytes + type, uInt(4 + length)));
        for (int i = 0; i < 4; ++i)
            png[checksumEnd + i] = char(crc >> (24 - 8 * i));
        QVERIFY(QImage::fromData(png, "PNG").isNull());
    }

    void nullImageGivesNothing() { QVERIFY(png_writer::encodeRgb(QImage()).isEmpty()); }
};

QTEST_GUILESS_MAIN(TestPngWriter)
#include "tst_png_writer.moc"
