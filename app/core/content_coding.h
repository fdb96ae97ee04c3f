#pragma once

#include "core/answer_reader.h"
#include "core/http_client.h"

#include <QByteArray>

#include <optional>

namespace http_detail {

// The coding the client asks for in every request ("Accept-Encoding").
inline constexpr char acceptedCodings[] = "gzip";

// Undoes the answer's content coding in place. The client asks for gzip only: a body in gzip (one or more
// members) is inflated; a body without a coding (or "identity") stays as it is; any other coding, a gzip
// body that does not decode, that is cut short or that has bytes after its end, or one that would unpack
// past `limit`, leaves the answer marked unreadable with an empty body. The limit is the one on the body
// as it came: a small compressed answer that would unpack to gigabytes must not fill the memory.
void decodeContent(HttpClient::Answer &answer, qint64 limit = AnswerReader::maxBody);

// Inflates one or more gzip members; nothing when the bytes are no whole gzip stream or unpack past
// `limit`.
std::optional<QByteArray> gunzip(const QByteArray &data, qint64 limit);

} // namespace http_detail
