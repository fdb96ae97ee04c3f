#pragma once

#include "core/http_client.h"

#include <QByteArray>

#include <optional>

namespace http_detail {

// Reads one answer as it comes in: interim heads are skipped, the body is framed by its length, by
// chunks or by the end of the connection, and anything else (not HTTP, a body cut short, framing that
// contradicts itself) is broken.
class AnswerReader
{
public:
    enum class Step {
        More,
        Done,
        Broken,
    };

    // Consumes from `in` what belongs to this answer.
    Step feed(QByteArray &in);
    // The connection ended: only an answer framed by the end of the connection is then whole.
    Step closed();
    // The final head has arrived (not an interim one).
    bool hasHead() const { return m_state != State::Status && m_state != State::Fields; }
    // Whether the connection may carry another exchange once this answer is whole.
    bool keepAlive() const { return m_keepAlive; }
    HttpClient::Answer take() { return std::move(m_answer); }
    // The final head's status, once `hasHead`.
    int status() const { return m_answer.status; }
    // Ends the answer with its head: the answer to a tunnel request has no body of its own, and the bytes
    // after it belong to the tunnel.
    void stopAfterHead() { m_headOnly = true; }

    // The most bytes of head, and of body, one answer may have.
    static constexpr qsizetype maxHead = 64 * 1024;
    static constexpr qint64 maxBody = 64 * 1024 * 1024;

private:
    enum class State {
        Status,
        Fields,
        Length,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailers,
        UntilClose,
        Done,
    };

    std::optional<QByteArray> takeLine(QByteArray &in, bool &broken);
    Step statusLine(const QByteArray &line);
    Step fieldLine(const QByteArray &line);
    Step headEnded();
    Step chunkSizeLine(const QByteArray &line);
    Step chunkEndLine(const QByteArray &line);
    Step takeBody(QByteArray &in, State next);
    QList<QByteArray> values(const QByteArray &name) const;

    State m_state = State::Status;
    HttpClient::Answer m_answer;
    int m_minorVersion = 1;
    qint64 m_left = 0;
    qsizetype m_headBytes = 0;
    bool m_keepAlive = false;
    bool m_headOnly = false;
};

} // namespace http_detail
