#include "ui/common/png_writer.h"

#include <QList>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <zlib.h>

#include <limits>

namespace png_writer {

namespace {

constexpr int bytesPerPixel = 3;

void appendBigEndian(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char type[4], const char *data, qsizetype size)
{
    appendBigEndian(out, quint32(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, size);
    const auto *typed = reinterpret_cast<const Bytef *>(out.constData() + start);
    appendBigEndian(out, quint32(crc32(0, typed, uInt(4 + size))));
}

// One run of rows: filtered, deflated as a raw stream that ends on a byte boundary (a sync flush) so
// that the next run's output follows it, or ends the stream when it is the last.
struct Part
{
    const QImage *image = nullptr;
    int firstRow = 0;
    int rows = 0;
    bool last = false;
    QByteArray deflated;
    uLong adler = 0;
    qsizetype inputSize = 0;
    bool ok = false;
};

void deflatePart(Part &part)
{
    const int width = part.image->width();
    const qsizetype rowSize = 1 + qsizetype(width) * bytesPerPixel;
    QByteArray filtered(rowSize * part.rows, Qt::Uninitialized);
    for (int r = 0; r < part.rows; ++r) {
        const uchar *in = part.image->constScanLine(part.firstRow + r);
        auto *out = reinterpret_cast<uchar *>(filtered.data() + r * rowSize);
        out[0] = 1; // Sub
        ++out;
        const qsizetype bytes = qsizetype(width) * bytesPerPixel;
        for (qsizetype x = 0; x < qMin<qsizetype>(bytesPerPixel, bytes); ++x)
            out[x] = in[x];
        for (qsizetype x = bytesPerPixel; x < bytes; ++x)
            out[x] = uchar(in[x] - in[x - bytesPerPixel]);
    }
    part.inputSize = filtered.size();
    // zlib takes at most 4 GB at once: a run that large is not written.
    if (filtered.size() > qsizetype(std::numeric_limits<uInt>::max()))
        return;
    const auto *input = reinterpret_cast<const Bytef *>(filtered.constData());
    part.adler = adler32(adler32(0, nullptr, 0), input, uInt(filtered.size()));

    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    // The bound is for a finished stream; a sync flush adds an empty block of five bytes at most.
    part.deflated.resize(qsizetype(deflateBound(&stream, uLong(filtered.size()))) + 16);
    stream.next_in = const_cast<Bytef *>(input);
    stream.avail_in = uInt(filtered.size());
    stream.next_out = reinterpret_cast<Bytef *>(part.deflated.data());
    stream.avail_out = uInt(part.deflated.size());
    const int result = deflate(&stream, part.last ? Z_FINISH : Z_SYNC_FLUSH);
    part.ok = part.last ? result == Z_STREAM_END : (result == Z_OK && stream.avail_in == 0);
    part.deflated.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
}

} // namespace

QByteArray encodeRgb(const QImage &image, int parts)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    const int height = rgb.height();
    int count = parts > 0 ? parts : qBound(1, QThread::idealThreadCount(), 4);
    count = qMin(count, height);

    QList<Part> runs(count);
    for (int i = 0; i < count; ++i) {
        Part &part = runs[i];
        part.image = &rgb;
        part.firstRow = int(qint64(height) * i / count);
        part.rows = int(qint64(height) * (i + 1) / count) - part.firstRow;
        part.last = i == count - 1;
    }
    if (count == 1)
        deflatePart(runs.first());
    else
        QtConcurrent::blockingMap(runs, deflatePart);

    // The zlib stream: its header (deflate, 32 KB window, fastest level), the runs, the checksum of all.
    QByteArray stream("\x78\x01", 2);
    uLong adler = adler32(0, nullptr, 0);
    for (const Part &part : std::as_const(runs)) {
        if (!part.ok)
            return {};
        stream.append(part.deflated);
        adler = adler32_combine(adler, part.adler, z_off_t(part.inputSize));
    }
    appendBigEndian(stream, quint32(adler));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(rgb.width()));
    appendBigEndian(header, quint32(height));
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, adaptive filters, not interlaced
    appendChunk(png, "IHDR", header.constData(), header.size());
    // The data in chunks of 1 MB, as decoders that read a chunk whole expect.
    constexpr qsizetype chunk = 1 << 20;
    for (qsizetype at = 0; at < stream.size(); at += chunk)
        appendChunk(png, "IDAT", stream.constData() + at, qMin(chunk, stream.size() - at));
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}

} // namespace png_writer
