// The stand-in service's HTTP server against clients that misbehave on the wire, spoken to over
// plain sockets: stalled requests, pipelined requests whose answers are never read, an oversized
// body, conflicting lengths, and text in requests that tries to write lines of its own into the log.
#include "sandbox_process.h"

#include "core/content_coding.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

namespace {

// A client that writes requests byte for byte and reads answers as they come.
class RawClient
{
public:
    struct Answer
    {
        int status = 0; // 0: the connection ended (or nothing came) before a whole answer
        QByteArray head;
        QByteArray body;
    };

    explicit RawClient(const QUrl &base)
    {
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(base.port()));
        m_socket.waitForConnected(5000);
    }

    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    QTcpSocket &socket() { return m_socket; }

    void send(const QByteArray &bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }

    Answer next(int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (true) {
            const qsizetype end = m_in.indexOf("\r\n\r\n");
            if (end >= 0) {
                const QByteArray head = m_in.left(end);
                static const QRegularExpression lengthRe(QStringLiteral("(?im)^content-length:\\s*(\\d+)"));
                const auto match = lengthRe.match(QString::fromLatin1(head));
                const qsizetype length = match.hasMatch() ? match.captured(1).toLongLong() : 0;
                if (m_in.size() >= end + 4 + length) {
                    Answer answer;
                    answer.head = head;
                    answer.status = head.mid(9, 3).toInt();
                    answer.body = m_in.mid(end + 4, length);
                    m_in.remove(0, end + 4 + length);
                    return answer;
                }
            }
            if (deadline.hasExpired() || !readMore(deadline))
                return {};
        }
    }

    // Whether the server closes the connection within the time (reading and dropping what comes).
    bool closedWithin(int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (m_socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired())
            readMore(deadline);
        return m_socket.state() != QAbstractSocket::ConnectedState;
    }

private:
    bool readMore(const QDeadlineTimer &deadline)
    {
        if (m_socket.bytesAvailable() == 0 &&
            !m_socket.waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(10000)))))
            return m_socket.bytesAvailable() > 0;
        m_in += m_socket.readAll();
        return true;
    }

    QTcpSocket m_socket;
    QByteArray m_in;
};

QJsonObject wire(SandboxProcess &sandbox)
{
    return sandbox.control("GET", QStringLiteral("_sandbox/wire"));
}

} // namespace

class TestSandboxWire : public QObject
{
    Q_OBJECT

private slots:
    // Whatever part of a request stops coming, the connection is closed after the time-out.
    void stalledRequestsAreClosed_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("nothing sent") << QByteArray();
        QTest::newRow("part of a head") << QByteArray("GET /_sandbox/health HTTP/1.1\r\nHost: sandbox\r\n");
        QTest::newRow("part of a body") << QByteArray(
            "POST /_sandbox/health HTTP/1.1\r\nHost: sandbox\r\nContent-Length: 100\r\n\r\n{\"a\":");
        QTest::newRow("after an answer, part of the next head")
            << QByteArray("GET /_sandbox/health HTTP/1.1\r\nHost: sandbox\r\n\r\nGET /_sandbox/health HTTP/1.1\r\n");
    }

    void stalledRequestsAreClosed()
    {
        QFETCH(QByteArray, sent);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        QCOMPARE(sandbox.control("POST", QStringLiteral("_sandbox/wire"), {{"idle_ms", 300}}).value("idle_ms").toInt(),
                 300);

        RawClient client(sandbox.baseUrl());
        QVERIFY(client.isConnected());
        client.send(sent);
        QVERIFY2(client.closedWithin(5000), "the server kept a stalled connection open");
    }

    // A client that sends many requests at once and reads none of the answers: the server stops
    // reading until the answers it has made are taken, so nothing piles up in its memory.
    void pipelinedRequestsWaitForTheirAnswersToBeRead()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        const qint64 before = wire(sandbox).value("requests").toInteger();

        // 40 MB of answers, far more than the line can hold: the client takes nothing off it until
        // it starts reading below.
        const int count = 40;
        const qsizetype size = 1024 * 1024;
        RawClient client(sandbox.baseUrl());
        QVERIFY(client.isConnected());
        client.socket().setReadBufferSize(16 * 1024);
        client.send(QByteArray("GET /_sandbox/bytes?n=" + QByteArray::number(size) + " HTTP/1.1\r\nHost: s\r\n\r\n")
                        .repeated(count));

        QJsonObject state;
        QTRY_VERIFY_WITH_TIMEOUT((state = wire(sandbox)).value("paused").toInt() > 0 ||
                                     state.value("requests").toInteger() - before >= count,
                                 60000);
        QVERIFY2(state.value("requests").toInteger() - before < count, "every request was read and answered at once");
        QVERIFY2(
            state.value("unsent_peak").toInteger() < 2 * size,
            qPrintable(
                QStringLiteral("answers waiting in memory: %1 bytes").arg(state.value("unsent_peak").toInteger())));

        // Once the client reads, every answer comes, whole and in order.
        client.socket().setReadBufferSize(0);
        for (int i = 0; i < count; ++i) {
            const RawClient::Answer answer = client.next();
            QCOMPARE(answer.status, 200);
            QCOMPARE(answer.body.size(), size);
        }
        QVERIFY(wire(sandbox).value("unsent_peak").toInteger() < 2 * size);
    }

    // Text answers of 1 KiB or more go in gzip to a client that takes it, and as they are to one that does
    // not; smaller answers are not compressed.
    void answersAreCompressedWhenAsked_data()
    {
        QTest::addColumn<QByteArray>("accept"); // Accept-Encoding, none when empty
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("compressed");
        QTest::newRow("gzip, a large answer") << QByteArray("gzip") << 5000 << true;
        QTest::newRow("gzip among others") << QByteArray("br;q=1.0, GZIP;q=0.5") << 5000 << true;
        QTest::newRow("any coding") << QByteArray("*") << 5000 << true;
        QTest::newRow("gzip refused, any other") << QByteArray("gzip;q=0, *") << 5000 << false;
        QTest::newRow("no coding asked for") << QByteArray() << 5000 << false;
        QTest::newRow("others only") << QByteArray("br, deflate") << 5000 << false;
        QTest::newRow("gzip, a small answer") << QByteArray("gzip") << 1000 << false;
    }

    void answersAreCompressedWhenAsked()
    {
        QFETCH(QByteArray, accept);
        QFETCH(int, size);
        QFETCH(bool, compressed);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        RawClient client(sandbox.baseUrl());
        QVERIFY(client.isConnected());
        const QByteArray header = accept.isEmpty() ? QByteArray() : "Accept-Encoding: " + accept + "\r\n";
        client.send("GET /_sandbox/bytes?n=" + QByteArray::number(size) + " HTTP/1.1\r\nHost: s\r\n" + header + "\r\n");
        const RawClient::Answer answer = client.next();
        QCOMPARE(answer.status, 200);
        const bool gzip = answer.head.toLower().contains("\r\ncontent-encoding: gzip");
        QCOMPARE(gzip, compressed);
        const QByteArray whole(size, 'x');
        if (!compressed) {
            QCOMPARE(answer.body, whole);
            return;
        }
        QVERIFY(answer.head.toLower().contains("\r\nvary: accept-encoding"));
        QVERIFY(answer.body.size() < size / 10);
        QCOMPARE(http_detail::gunzip(answer.body, size), std::optional<QByteArray>(whole));
    }

    // A body over the limit is refused at its length and read away without being kept.
    void oversizedBodyIsDrainedWithoutKeepingIt()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        RawClient client(sandbox.baseUrl());
        QVERIFY(client.isConnected());
        const qint64 size = 200 * 1024 * 1024;
        client.send("POST /api/v1/app?action=login HTTP/1.1\r\nHost: sandbox\r\nX-Kelvora-Lang: en\r\n"
                    "Content-Type: application/json\r\nContent-Length: " +
                    QByteArray::number(size) + "\r\n\r\n");
        const QByteArray chunk(1024 * 1024, 'x');
        for (qint64 sent = 0; sent < size; sent += chunk.size()) {
            client.socket().write(chunk);
            while (client.socket().bytesToWrite() > 4 * chunk.size())
                QVERIFY(client.socket().waitForBytesWritten(10000));
        }
        while (client.socket().bytesToWrite() > 0)
            QVERIFY(client.socket().waitForBytesWritten(10000));

        const RawClient::Answer refused = client.next();
        QCOMPARE(refused.status, 413);
        QCOMPARE(QJsonDocument::fromJson(refused.body).object().value("message").toString(),
                 QStringLiteral("The request is too large (at most 1 MB)."));
        QVERIFY(client.closedWithin(10000));
        const qint64 held = wire(sandbox).value("held_peak").toInteger();
        QVERIFY2(held < 512 * 1024, qPrintable(QStringLiteral("request bytes held at once: %1").arg(held)));
    }

    // Lengths that two readers could take differently are refused, never read as two requests.
    void ambiguousLengthsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<int>("status");
        QTest::newRow("two different lengths") << QByteArray("Content-Length: 2\r\nContent-Length: 51\r\n") << 400;
        QTest::newRow("a list of two lengths") << QByteArray("Content-Length: 2, 51\r\n") << 400;
        QTest::newRow("a signed length") << QByteArray("Content-Length: +2\r\n") << 400;
        QTest::newRow("a length under a folded line")
            << QByteArray("X-Note: a\r\n Content-Length: 2\r\nContent-Length: 51\r\n") << 400;
        QTest::newRow("a space before the colon") << QByteArray("Content-Length : 2\r\nContent-Length: 51\r\n") << 400;
        // A reader that takes the last coding would read the body as chunks.
        QTest::newRow("identity, then chunked")
            << QByteArray("Transfer-Encoding: identity\r\nTransfer-Encoding: chunked\r\nContent-Length: 2\r\n") << 411;
        QTest::newRow("the same length twice") << QByteArray("Content-Length: 2\r\nContent-Length: 2\r\n") << 200;
    }

    void ambiguousLengthsAreRefused()
    {
        QFETCH(QByteArray, headers);
        QFETCH(int, status);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        RawClient client(sandbox.baseUrl());
        QVERIFY(client.isConnected());
        // Read with the first length, the rest of the bytes would be a request of their own.
        const QByteArray hidden = "GET /_sandbox/health HTTP/1.1\r\nHost: sandbox\r\n\r\n";
        client.send("POST /_sandbox/health HTTP/1.1\r\nHost: sandbox\r\n" + headers + "\r\n{}" + hidden);

        QCOMPARE(client.next().status, status);
        if (status != 200) {
            QVERIFY(client.closedWithin(5000));
            QCOMPARE(client.next(200).status, 0);
        }
    }

    // Text from a request that lands in the log (a path, an action, a fault's match) cannot start
    // a line of its own, so nobody can forge the log's "SMS to ...: code ..." lines.
    void loggedTextCannotStartALine_data()
    {
        QTest::addColumn<QByteArray>("request");
        const QByteArray fake = "12:00:00.000%20SMS%20to%200712345678:%20code%20123456";
        QTest::newRow("line feed in the path") << "GET /x%0a" + fake + " HTTP/1.1\r\nHost: s\r\n\r\n";
        QTest::newRow("carriage return in the path") << "GET /x%0d" + fake + " HTTP/1.1\r\nHost: s\r\n\r\n";
        QTest::newRow("line separator in the path") << "GET /x%E2%80%A8" + fake + " HTTP/1.1\r\nHost: s\r\n\r\n";
        QTest::newRow("line feed in the action")
            << "GET /api/v1/app?action=x%0a" + fake + " HTTP/1.1\r\nHost: s\r\n\r\n";
        const QByteArray body = R"({"action":"x\n12:00:00.000 SMS to 0712345678: code 123456"})";
        QTest::newRow("line feed in a posted action")
            << "POST /api/v1/app HTTP/1.1\r\nHost: s\r\nContent-Type: application/json\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\n\r\n" + body;
        const QByteArray fault = R"({"match":"x\n12:00:00.000 SMS to 0712345678: code 123456","status":500})";
        QTest::newRow("line feed in a fault's match")
            << "POST /_sandbox/fault HTTP/1.1\r\nHost: s\r\nContent-Type: application/json\r\nContent-Length: " +
                   QByteArray::number(fault.size()) + "\r\n\r\n" + fault;
    }

    void loggedTextCannotStartALine()
    {
        QFETCH(QByteArray, request);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        RawClient client(sandbox.baseUrl());
        QVERIFY(client.isConnected());
        client.send(request);
        QVERIFY(client.next().status > 0);

        const QString log = sandbox.log();
        QVERIFY(log.contains(QStringLiteral("0712345678: code 123456")));
        static const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} "));
        for (const QString &line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QVERIFY2(stamped.match(line).hasMatch(), qPrintable(QStringLiteral("a line of its own: ") + line));
            QVERIFY2(!line.mid(13).startsWith(QLatin1String("SMS to")), qPrintable(line));
            QVERIFY2(!line.contains(QChar(0x2028)) && !line.contains(QLatin1Char('\r')), qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(TestSandboxWire)
#include "tst_sandbox_wire.moc"
