/*
 * Turns the raw bytes of a connection into one HTTP/1.x answer, through a state machine that can
 * stop at any byte and resume with the next `feed`. Status and field lines fill `m_answer`; the
 * blank line after them makes `headEnded` choose how the body is framed. The body is then copied
 * by count, by chunk or until the connection closes. Bytes past the end of a framed answer stay in
 * the caller's buffer. `closed` is for the caller to report the end of the connection, which alone
 * completes an unframed body.
 */
#include "core/answer_reader.h"

#include <algorithm>

namespace http_detail {

// Without a line feed yet, `in` is left whole and `m_headBytes` unchanged, so the next call looks
// at the same bytes again without counting them twice.
std::optional<QByteArray> AnswerReader::takeLine(QByteArray &in, bool &broken)
{
    const qsizetype end = in.indexOf('\n');
    // An unfinished line counts with all the bytes it has so far, so a peer that never sends a
    // line feed still runs into `maxHead`.
    const qsizetype length = end < 0 ? in.size() : end + 1;
    if (m_headBytes + length > maxHead) {
        broken = true;
        return std::nullopt;
    }
    if (end < 0)
        return std::nullopt;
    m_headBytes += length;
    QByteArray line = in.left(end);
    in.remove(0, length);
    // A bare line feed ends a line as well as CR LF does.
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

AnswerReader::Step AnswerReader::feed(QByteArray &in)
{
    // Each pass handles one line or one stretch of body; the loop goes on until the input runs out
    // or the answer ends.
    for (;;) {
        Step step = Step::More;
        switch (m_state) {
        case State::Status:
        case State::Fields:
        case State::ChunkSize:
        case State::ChunkEnd:
        case State::Trailers: {
            // Lines inside the body are limited one by one; the head's lines together.
            if (m_state == State::ChunkSize || m_state == State::ChunkEnd)
                m_headBytes = 0;
            bool broken = false;
            const std::optional<QByteArray> line = takeLine(in, broken);
            if (broken)
                return Step::Broken;
            if (!line)
                return Step::More;
            if (m_state == State::Status)
                step = statusLine(*line);
            else if (m_state == State::Fields)
                step = fieldLine(*line);
            else if (m_state == State::ChunkSize)
                step = chunkSizeLine(*line);
            else if (m_state == State::ChunkEnd)
                step = chunkEndLine(*line);
            else if (line->isEmpty()) { // the end of the trailers
                m_state = State::Done;
                step = Step::Done;
            }
            break;
        }
        case State::Length:
            step = takeBody(in, State::Done);
            if (step == Step::More && m_state == State::Length)
                return Step::More;
            break;
        case State::ChunkData:
            step = takeBody(in, State::ChunkEnd);
            // `takeBody` returns More both when input ran out and when the chunk is complete. Only
            // the unchanged state tells that more bytes are needed; otherwise the loop goes on to
            // the line end after the chunk.
            if (step == Step::More && m_state == State::ChunkData)
                return Step::More;
            break;
        case State::UntilClose:
            // Checked before appending, so the body never grows past `maxBody` even for a moment.
            if (m_answer.body.size() + in.size() > maxBody)
                return Step::Broken;
            m_answer.body += in;
            in.clear();
            return Step::More;
        case State::Done:
            return Step::Done;
        }
        if (step != Step::More)
            return step;
    }
}

AnswerReader::Step AnswerReader::closed()
{
    if (m_state == State::UntilClose)
        m_state = State::Done;
    return m_state == State::Done ? Step::Done : Step::Broken;
}

AnswerReader::Step AnswerReader::statusLine(const QByteArray &line)
{
    // Empty lines before a status line are tolerated, as the protocol asks of clients.
    if (line.isEmpty())
        return Step::More;
    // "HTTP/1.1 200 OK": the version, a three-digit status and an optional reason.
    auto digit = [&line](qsizetype i) { return line.at(i) >= '0' && line.at(i) <= '9'; };
    // The length test comes first because the `at` calls after it need twelve characters.
    // "HTTP/1.1 200" with no reason passes at exactly twelve; a thirteenth character must be a
    // space.
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || !digit(7) || line.at(8) != ' ' || !digit(9) || !digit(10) ||
        !digit(11) || line.at(9) < '1' || line.at(9) > '5' || (line.size() > 12 && line.at(12) != ' '))
        return Step::Broken;
    m_answer = {};
    m_answer.status = line.mid(9, 3).toInt();
    m_minorVersion = line.at(7) - '0';
    m_state = State::Fields;
    return Step::More;
}

AnswerReader::Step AnswerReader::fieldLine(const QByteArray &line)
{
    if (line.isEmpty())
        return headEnded();
    // A line folded onto the previous one, or a field without a proper name, is not read.
    const qsizetype colon = line.indexOf(':');
    // `colon <= 0` covers both a missing colon (-1) and an empty name (0).
    if (line.front() == ' ' || line.front() == '\t' || colon <= 0)
        return Step::Broken;
    const QByteArray name = line.left(colon);
    if (name.contains(' ') || name.contains('\t'))
        return Step::Broken;
    m_answer.headers.append({name, line.mid(colon + 1).trimmed()});
    return Step::More;
}

// Gathers a list header over all its repetitions, in order and in lower case: "Keep-Alive, Foo"
// gives "keep-alive" and "foo". Empty items are dropped.
QList<QByteArray> AnswerReader::values(const QByteArray &name) const
{
    QList<QByteArray> out;
    for (const auto &[key, value] : m_answer.headers) {
        if (key.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &item : value.split(',')) {
            const QByteArray trimmed = item.trimmed().toLower();
            if (!trimmed.isEmpty())
                out.append(trimmed);
        }
    }
    return out;
}

AnswerReader::Step AnswerReader::headEnded()
{
    // An interim head (100 Continue, 103 Early Hints, ...) comes before the answer; the answer follows.
    if (m_answer.status < 200) {
        // `m_headBytes` is not reset here, so interim heads and the final one share a single
        // `maxHead`.
        m_answer = {};
        m_state = State::Status;
        return Step::More;
    }
    const QList<QByteArray> connection = values("Connection");
    // HTTP/1.1 connections persist unless told "close"; HTTP/1.0 ones close unless told
    // "keep-alive".
    m_keepAlive = m_minorVersion >= 1 ? !connection.contains("close") : connection.contains("keep-alive");
    if (m_headOnly) {
        m_state = State::Done;
        return Step::Done;
    }

    if (m_answer.status == 204 || m_answer.status == 304) {
        m_state = State::Done;
        return Step::Done;
    }
    // Looked at before Content-Length, which is not consulted when a transfer coding is present.
    const QList<QByteArray> codings = values("Transfer-Encoding");
    if (!codings.isEmpty()) {
        if (codings.last() == "chunked") {
            m_state = State::ChunkSize;
            return Step::More;
        }
        // The body ends only with the connection, so nothing can follow on it.
        m_keepAlive = false;
        m_state = State::UntilClose;
        return Step::More;
    }
    const QList<QByteArray> lengths = values("Content-Length");
    if (lengths.isEmpty()) {
        m_keepAlive = false;
        m_state = State::UntilClose;
        return Step::More;
    }
    // Lengths that disagree leave the answer's end unknown.
    for (const QByteArray &length : lengths) {
        // At most 18 digits always fit a qint64. "5, 5" is accepted as 5, while "5, 6" is broken.
        if (length != lengths.first() || length.size() > 18 ||
            !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return Step::Broken;
    }
    m_left = lengths.first().toLongLong();
    if (m_left > maxBody)
        return Step::Broken;
    m_state = m_left > 0 ? State::Length : State::Done;
    return m_left > 0 ? Step::More : Step::Done;
}

AnswerReader::Step AnswerReader::chunkSizeLine(const QByteArray &line)
{
    const qsizetype semicolon = line.indexOf(';');
    const QByteArray hex = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
    bool ok = false;
    // Fifteen hex digits stay below 2^60, so adding the body's size below cannot overflow.
    // "1a;x=y" gives 26; an empty size leaves `ok` false.
    const qint64 size = hex.size() <= 15 ? hex.toLongLong(&ok, 16) : -1;
    if (!ok || size < 0 || hex.startsWith('+') || hex.startsWith('-') || m_answer.body.size() + size > maxBody)
        return Step::Broken;
    m_left = size;
    // A chunk of size zero is the last one; only trailers follow, and they are read and discarded.
    m_state = size > 0 ? State::ChunkData : State::Trailers;
    return Step::More;
}

AnswerReader::Step AnswerReader::chunkEndLine(const QByteArray &line)
{
    if (!line.isEmpty())
        return Step::Broken;
    m_state = State::ChunkSize;
    return Step::More;
}

AnswerReader::Step AnswerReader::takeBody(QByteArray &in, State next)
{
    // With 10 bytes left and 4 in `in`, it takes 4 and waits for 6; if 8 then arrive, it takes 6
    // and leaves 2 for whatever follows.
    const qsizetype n = qsizetype(qMin<qint64>(m_left, in.size()));
    m_answer.body += in.left(n);
    in.remove(0, n);
    m_left -= n;
    if (m_left > 0)
        return Step::More;
    m_state = next;
    return next == State::Done ? Step::Done : Step::More;
}

} // namespace http_detail
