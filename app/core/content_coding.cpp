#include "core/content_coding.h"

#include <zlib.h>

namespace http_detail {

std::optional<QByteArray> gunzip(const QByteArray &data, qint64 limit)
{
    z_stream stream{};
    // 16 + the window: a gzip wrapper, with its header and checksum checked.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out;
    const auto *in = reinterpret_cast<const Bytef *>(data.constData());
    qsizetype offset = 0;
    bool ok = false;
    char chunk[16 * 1024];
    while (true) {
        stream.next_in = const_cast<Bytef *>(in + offset);
        stream.avail_in = uInt(data.size() - offset);
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        const int result = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof chunk - stream.avail_out);
        offset = data.size() - qsizetype(stream.avail_in);
        if (out.size() + produced > limit)
            break;
        out.append(chunk, produced);
        if (result == Z_STREAM_END) {
            // Another member may follow; anything else after the end is not gzip.
            if (offset == data.size()) {
                ok = true;
                break;
            }
            if (inflateReset(&stream) != Z_OK)
                break;
            continue;
        }
        if (result == Z_OK)
            continue;
        // Z_BUF_ERROR with all input taken: the stream was cut short. Anything else: not gzip.
        break;
    }
    inflateEnd(&stream);
    if (!ok)
        return std::nullopt;
    return out;
}

void decodeContent(HttpClient::Answer &answer, qint64 limit)
{
    QList<QByteArray> codings;
    for (const auto &[name, value] : std::as_const(answer.headers)) {
        if (name.compare("Content-Encoding", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &item : value.split(',')) {
            const QByteArray coding = item.trimmed().toLower();
            if (!coding.isEmpty() && coding != "identity")
                codings.append(coding);
        }
    }
    if (codings.isEmpty())
        return;
    // An answer without a body (a 204, a 304) has nothing to decode.
    if (answer.body.isEmpty() && (answer.status == 204 || answer.status == 304))
        return;
    std::optional<QByteArray> decoded;
    if (codings.size() == 1 && (codings.first() == "gzip" || codings.first() == "x-gzip"))
        decoded = gunzip(answer.body, limit);
    if (decoded) {
        answer.body = std::move(*decoded);
        return;
    }
    answer.body.clear();
    answer.unreadable = true;
}

} // namespace http_detail
