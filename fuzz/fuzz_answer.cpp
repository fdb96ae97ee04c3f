// The answer reader: the bytes of an answer as they come off the connection, its content coding undone
// as the client undoes it, then what the client makes of the answer (the envelope or an ApiException).
#include "check.h"
#include "core/answer_reader.h"
#include "core/content_coding.h"
#include "core/kelvora_api.h"

#include <QJsonValue>

#include <cstdint>

using http_detail::AnswerReader;

namespace {

struct Outcome
{
    AnswerReader::Step step = AnswerReader::Step::More;
    HttpClient::Answer answer;
    bool keepAlive = false;
    bool operator==(const Outcome &other) const
    {
        return step == other.step && answer.status == other.answer.status && answer.headers == other.answer.headers &&
               answer.body == other.answer.body && keepAlive == other.keepAlive;
    }
};

// Reads `wire` arriving in pieces of `piece` bytes (all at once for 0), then the connection ends.
Outcome readAnswer(const QByteArray &wire, qsizetype piece)
{
    AnswerReader reader;
    QByteArray buffer;
    Outcome out;
    qsizetype at = 0;
    do {
        const qsizetype n = piece > 0 ? qMin(piece, wire.size() - at) : wire.size();
        buffer += wire.mid(at, n);
        at += n;
        out.step = reader.feed(buffer);
    } while (out.step == AnswerReader::Step::More && at < wire.size());
    if (out.step == AnswerReader::Step::More)
        out.step = reader.closed();
    if (out.step == AnswerReader::Step::Done) {
        out.keepAlive = reader.keepAlive();
        out.answer = reader.take();
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte says how the answer is cut into pieces on its way; the rest is the answer.
    const qsizetype piece = data[0] % 17;
    const QByteArray wire(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const Outcome whole = readAnswer(wire, 0);
    // How the network cuts an answer into pieces never changes what it is.
    FUZZ_CHECK(readAnswer(wire, piece == 0 ? 1 : piece) == whole);
    if (whole.step != AnswerReader::Step::Done)
        return 0;
    HttpClient::Answer answer = whole.answer;
    // Interim heads are passed over: what is left is a final status.
    FUZZ_CHECK(answer.status >= 200 && answer.status <= 599);
    FUZZ_CHECK(answer.body.size() <= wire.size());

    // The content coding: a body in no coding stays as it came; one that does not decode is marked
    // unreadable and kept nowhere; none unpacks past the limit.
    bool coded = false;
    for (const auto &[name, value] : answer.headers) {
        if (name.compare("Content-Encoding", Qt::CaseInsensitive) == 0 && !value.trimmed().isEmpty() &&
            value.trimmed().compare("identity", Qt::CaseInsensitive) != 0)
            coded = true;
    }
    http_detail::decodeContent(answer);
    FUZZ_CHECK(coded || (!answer.unreadable && answer.body == whole.answer.body));
    FUZZ_CHECK(!answer.unreadable || answer.body.isEmpty());
    FUZZ_CHECK(answer.body.size() <= AnswerReader::maxBody);

    static KelvoraApi api(QUrl(QStringLiteral("https://svc.example/")));
    for (const bool appApi : {true, false}) {
        try {
            const QJsonObject envelope = api.read(answer, appApi);
            FUZZ_CHECK(envelope.value(QLatin1String("success")) == QJsonValue(true));
        } catch (const ApiException &error) {
            // A failure always has something to show, and keeps the answer's status. An application-API
            // 401 that could be read is `unauthorized`; an unreadable answer never is.
            FUZZ_CHECK(!error.message.trimmed().isEmpty());
            FUZZ_CHECK(error.status == answer.status);
            const bool unreadable = error.body.isEmpty() && error.message == api.unreadableText();
            FUZZ_CHECK(!answer.unreadable || unreadable);
            FUZZ_CHECK(error.unauthorized == (appApi && answer.status == 401 && !unreadable));
            FUZZ_CHECK(error.body.value(QLatin1String("success")) != QJsonValue(true));
        }
    }
    return 0;
}
