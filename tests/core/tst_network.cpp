// The transport on the networks people have: behind a proxy (set in the environment or as the
// application's, with or without a password), on hosts whose first address is dead, and with answers
// that come compressed.
#include "core/answer_reader.h"
#include "core/content_coding.h"
#include "core/i18n.h"
#include "core/kelvora_api.h"
#include "gzip.h"
#include "proxy_settings.h"
#include "scripted_server.h"
#include "silent_listener.h"
#include "test_proxy.h"
#include "tls_server.h"
#include "wait.h"

#include <QJsonDocument>
#include <QTest>

#include <QCoroTask>

using Reply = ScriptedServer::Reply;
using Kind = ProxySettings::Kind;

// Makes the enum known to the meta type system, so that it can be a column of a data table and be
// fetched from it again.
Q_DECLARE_METATYPE(ProxySettings::Kind)

namespace {

// Runs the task to its end and drops its result: an ApiException comes back as a value, success as
// nullopt. Another kind of exception is not caught here and leaves the helper.
template<typename T> std::optional<ApiException> failureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const ApiException &error) {
        return error;
    }
    return std::nullopt;
}

// The scripted TLS server under a name that no resolver knows: only the test proxy reaches it.
QUrl behindProxy(const ScriptedServer &server)
{
    // Only the name is made up. The port is the server's own, so the target that the proxy notes
    // can be compared with authority().
    return QUrl(QStringLiteral("https://kelvora.test:%1/").arg(server.baseUrl().port()));
}

QByteArray authority(const ScriptedServer &server)
{
    return "kelvora.test:" + QByteArray::number(server.baseUrl().port());
}

// A port on loopback where nothing listens.
quint16 closedPort()
{
    // Port 0, the default, lets the system choose a free one. The destructor closes the socket on
    // return, so a connection to that port is then refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// A list answer of some size, as the members' list is.
QByteArray largeEnvelope()
{
    QByteArray members;
    // The comma goes before each member but the first. Adding 10000 keeps the last part at five
    // digits: i = 0 gives +255700010000 and i = 299 gives +255700010299.
    for (int i = 0; i < 300; ++i)
        members += (i ? "," : "") + QByteArray("{\"name\":\"Mwanachama ") + QByteArray::number(i) +
                   "\",\"phone\":\"+2557000" + QByteArray::number(10000 + i) + "\"}";
    return "{\"success\":true,\"members\":[" + members + "]}";
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name, which runs once for each
// row. Servers, proxy and client are locals of the test, so request counts start from nothing in
// each run.
class TestNetwork : public QObject
{
    Q_OBJECT

private slots:
    // An empty user means that the proxy asks for no credentials. The password "p@ss:w0rd" holds
    // both characters that part user, password and host in an address, so reading it without
    // decoding would yield a wrong password or host.
    void serviceIsReachedThroughTheProxy_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("environment, no password") << Kind::Environment << QString() << QString();
        // Written in the address, percent-encoded as a person must write "@" and ":" there.
        QTest::newRow("environment, credentials in the address") << Kind::Environment << "ofisi"
                                                                 << "p@ss:w0rd";
        QTest::newRow("application proxy with credentials") << Kind::Application << "ofisi"
                                                            << "siri";
    }

    void serviceIsReachedThroughTheProxy()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, user);
        QFETCH(QString, password);
        // Declared before the server and the client, so the trust is in place for the first
        // handshake and is taken down after both are gone.
        TrustTestCertificate trust(QStringLiteral("kelvora-test"));
        TlsServer server(QStringLiteral("kelvora-test"));
        server.setFallback(Reply::json("{\"success\":true,\"n\":1}"));
        TestProxy proxy;
        // The proxy is told where to connect, because the name that the client asks for leads
        // nowhere by itself.
        proxy.setUpstream(QHostAddress(QHostAddress::LocalHost), quint16(server.baseUrl().port()));
        if (!user.isEmpty())
            proxy.requireCredentials(user, password);
        // Has to stand before the client makes its first connection. As a local declared ahead of
        // the client, it also outlives it.
        const ProxySettings settings(kind, proxy.address(user, password));

        KelvoraApi api(behindProxy(server));
        // The 1 is in the fallback answer, so it shows that a body came back through the tunnel,
        // for a read and for a write.
        QCOMPARE(await(api.get(QStringLiteral("home"))).value("n").toInt(), 1);
        QCOMPARE(await(api.post(QStringLiteral("vote"), {{"code", "123456"}})).value("n").toInt(), 1);

        // One request for each call: going through the proxy, even with credentials, must not make
        // the service see a vote twice.
        QCOMPARE(server.requestsFor(QStringLiteral("home")).size(), 1);
        QCOMPARE(server.requestsFor(QStringLiteral("vote")).size(), 1);
        QCOMPARE(proxy.targets().value(0), authority(server));
        // The tunnel is a kept connection like any other.
        QCOMPARE(proxy.tunnelsOpened(), 1);
        // Compares two truth values, so it checks both directions: credentials are sent when there
        // is a user, and none when there is not.
        QCOMPARE(proxy.authorizations().value(0).isEmpty(), user.isEmpty());
    }

    // A refusal of 0 leaves the proxy to its check of credentials, while another number is the
    // status it answers with. The key names the text that the person should see.
    void proxyFailuresSayTheProxyIsTheCause_data()
    {
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("given"); // the password in the proxy's address
        QTest::addColumn<bool>("proxyRuns");
        QTest::addColumn<QString>("key");
        QTest::newRow("asks for a password") << 0 << QString() << true << "api_proxy_auth";
        QTest::newRow("refuses the password") << 0 << "nope" << true << "api_proxy_auth";
        QTest::newRow("forbids the service") << 403 << QString() << true << "api_proxy_refused";
        // The proxy runs, but the service cannot be reached from it: to the person, no connection.
        QTest::newRow("service unreachable behind it") << 502 << QString() << true << "api_no_connection";
        QTest::newRow("proxy not running") << 0 << QString() << false << "api_proxy_unreachable";
    }

    void proxyFailuresSayTheProxyIsTheCause()
    {
        QFETCH(int, refusal);
        QFETCH(QString, given);
        QFETCH(bool, proxyRuns);
        QFETCH(QString, key);
        TrustTestCertificate trust(QStringLiteral("kelvora-test"));
        TlsServer server(QStringLiteral("kelvora-test"));
        server.setFallback(Reply::json("{\"success\":true}"));
        TestProxy proxy;
        proxy.setUpstream(QHostAddress(QHostAddress::LocalHost), quint16(server.baseUrl().port()));
        // Required in each row. With "nope" or no password the proxy asks again, but the rows with
        // 403 and 502 expect the set refusal to win over the missing credentials.
        proxy.requireCredentials(QStringLiteral("ofisi"), QStringLiteral("siri"));
        proxy.refuseWith(refusal);
        // Without a password the user is left out too, so the address carries no credentials at
        // all rather than a user with an empty password.
        QString address = proxy.address(given.isEmpty() ? QString() : QStringLiteral("ofisi"), given);
        if (!proxyRuns)
            address = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
        const ProxySettings settings(Kind::Environment, address);

        KelvoraApi api(behindProxy(server));
        // Two languages with two calls each make four attempts, which is the number of targets
        // expected at the end. The client is the same throughout, so the text must follow the
        // language set last.
        for (const QString lang : {QStringLiteral("en"), QStringLiteral("sw")}) {
            api.setLang(lang);
            for (const auto &failure : {failureOf(api.get(QStringLiteral("home"))),
                                        failureOf(api.post(QStringLiteral("vote"), {{"code", "1"}}))}) {
                QVERIFY(failure);
                QCOMPARE(failure->message, i18n::tr(lang, key));
                // The status is the service's own. A 403 or 502 that came from the proxy must not
                // appear here, or it would pass for an answer of the service.
                QCOMPARE(failure->status, 0);
            }
        }
        // Nothing reached the service in any row, so the failed vote cannot have been counted.
        QVERIFY(server.requests().isEmpty());
        // A proxy that refused is not asked twice for the same get: it would refuse again.
        if (key == QLatin1String("api_proxy_auth") || key == QLatin1String("api_proxy_refused"))
            QCOMPARE(proxy.targets().size(), 4);
    }

    // A silent address is one where a listener takes the port but never answers, so only the time
    // limit ends the attempt. The other has no listener, and the attempt fails by refusal.
    void connectionMovesToTheNextAddress_data()
    {
        QTest::addColumn<QHostAddress>("dead");
        QTest::addColumn<bool>("silent"); // the dead address never answers (else it refuses)
        QTest::newRow("IPv6 never answers, IPv4 does") << QHostAddress(QHostAddress::LocalHostIPv6) << true;
        QTest::newRow("one IPv4 never answers, another does") << QHostAddress(QStringLiteral("127.0.0.2")) << true;
        QTest::newRow("one refuses, another answers") << QHostAddress(QStringLiteral("127.0.0.3")) << false;
    }

    void connectionMovesToTheNextAddress()
    {
        QFETCH(QHostAddress, dead);
        QFETCH(bool, silent);
        ScriptedServer server;
        server.setFallback(Reply::json("{\"success\":true}"));
        const quint16 port = quint16(server.baseUrl().port());
        // Filled only for the silent rows. It takes the server's port number on the dead address,
        // because the client uses the one port of its URL for both addresses.
        std::optional<SilentListener> listener;
        if (silent) {
            listener.emplace(dead, port);
            QVERIFY(listener->isListening());
        }
        // Each call on a client of its own, so that each makes its connection anew.
        for (const bool write : {false, true}) {
            KelvoraApi api(QUrl(QStringLiteral("http://localhost:%1/").arg(port)));
            api.setLang(QStringLiteral("en"));
            // A dead address is given up after a short while, long before the answer's limit.
            api.setConnectTimeout(200);
            // The order matters: the dead address comes first, so a client that tried only the
            // first one would fail.
            api.setHostAddresses(QStringLiteral("localhost"), {dead, QHostAddress(QHostAddress::LocalHost)});
            const auto failure = write ? failureOf(api.post(QStringLiteral("vote"), {{"code", "1"}}))
                                       : failureOf(api.get(QStringLiteral("home")));
            // The text is read only when there is a failure, since an empty optional must not be
            // dereferenced.
            QVERIFY2(!failure, qPrintable(failure ? failure->message : QString()));
        }
        // Trying a second address must not repeat the request: the service sees one get and one
        // vote.
        QCOMPARE(server.requestsFor(QStringLiteral("home")).size(), 1);
        QCOMPARE(server.requestsFor(QStringLiteral("vote")).size(), 1);
    }

    // Both ways of failing in one list: the first address stays silent and the second has no
    // listener. The running server's own address is not given, so a client that looked up
    // "localhost" by itself would reach it and fail the last check.
    void noAddressAnswersIsNoConnection()
    {
        ScriptedServer server;
        const quint16 port = quint16(server.baseUrl().port());
        SilentListener silent(QHostAddress(QStringLiteral("127.0.0.2")), port);
        QVERIFY(silent.isListening());
        KelvoraApi api(QUrl(QStringLiteral("http://localhost:%1/").arg(port)));
        api.setLang(QStringLiteral("en"));
        api.setConnectTimeout(200);
        api.setHostAddresses(QStringLiteral("localhost"),
                             {QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress(QStringLiteral("127.0.0.3"))});
        const auto failure = failureOf(api.post(QStringLiteral("vote"), {{"code", "1"}}));
        QVERIFY(failure);
        QCOMPARE(failure->message, api.noConnectionText());
        QVERIFY(server.requests().isEmpty());
    }

    void answersAreAskedForCompressed_data()
    {
        QTest::addColumn<QByteArray>("coding"); // Content-Encoding, none when empty
        QTest::addColumn<QByteArray>("body");   // as it goes on the wire
        QTest::addColumn<bool>("readable");
        const QByteArray envelope = largeEnvelope();
        const QByteArray packed = gzipped(envelope);
        QByteArray badChecksum = packed;
        // A gzip stream ends with eight bytes, four of checksum and then four of length. This
        // changes the first checksum byte and leaves the length right, so only a check of the sum
        // can notice.
        badChecksum[badChecksum.size() - 8] = char(badChecksum.at(badChecksum.size() - 8) ^ 0x5a);
        QTest::newRow("gzip") << QByteArray("gzip") << packed << true;
        QTest::newRow("x-gzip, upper case") << QByteArray("X-GZIP") << packed << true;
        // The format allows several members in a row. The first holds 100 bytes and the second the
        // rest; a decoder that stopped after one member would return a cut envelope.
        QTest::newRow("gzip in two members")
            << QByteArray("gzip") << gzipped(envelope.left(100)) + gzipped(envelope.mid(100)) << true;
        QTest::newRow("identity") << QByteArray("identity") << envelope << true;
        QTest::newRow("no coding") << QByteArray() << envelope << true;
        QTest::newRow("labelled gzip, sent plain") << QByteArray("gzip") << envelope << false;
        // The body is good gzip under another label: the label decides, and the bytes are not
        // sniffed to find a coding that would fit.
        QTest::newRow("a coding not asked for") << QByteArray("br") << packed << false;
        QTest::newRow("deflate, not asked for") << QByteArray("deflate") << packed << false;
        QTest::newRow("gzip twice") << QByteArray("gzip, gzip") << gzipped(packed) << false;
        // Twelve bytes are the eight of the trailer and four of the packed data, so the stream
        // never reaches its end.
        QTest::newRow("cut short") << QByteArray("gzip") << packed.left(packed.size() - 12) << false;
        QTest::newRow("bytes after its end") << QByteArray("gzip") << packed + "{}" << false;
        QTest::newRow("checksum wrong") << QByteArray("gzip") << badChecksum << false;
        QTest::newRow("empty") << QByteArray("gzip") << QByteArray() << false;
        // A small body that would unpack past the limit on answers.
        QTest::newRow("unpacks past the limit")
            << QByteArray("gzip") << gzipped(QByteArray(http_detail::AnswerReader::maxBody + 1, ' ')) << false;
    }

    void answersAreAskedForCompressed()
    {
        QFETCH(QByteArray, coding);
        QFETCH(QByteArray, body);
        QFETCH(bool, readable);
        ScriptedServer server;
        Reply reply = Reply::json(body, 403);
        if (!coding.isEmpty())
            reply.headers.append({"Content-Encoding", coding});
        server.setFallback(reply);
        KelvoraApi api(server.baseUrl());
        api.setLang(QStringLiteral("en"));

        // The envelope says success with a 403: whatever the status, what counts is the body as read.
        const auto failure = failureOf(api.get(QStringLiteral("members")));
        // The client offers gzip alone, which is why the rows with other codings count as
        // unreadable. Taking value(0) yields an empty request instead of a crash if none arrived.
        QCOMPARE(server.requests().value(0).header("Accept-Encoding"), QByteArray("gzip"));
        if (readable) {
            QVERIFY2(!failure, qPrintable(failure ? failure->message : QString()));
            return;
        }
        QVERIFY(failure);
        QCOMPARE(failure->message, api.unreadableText());
        // The status survives although the body could not be read, while the body is emptied so
        // that no packed or half-unpacked bytes reach the caller.
        QCOMPARE(failure->status, 403);
        QVERIFY(failure->body.isEmpty());
    }

    // The limit is on the unpacked size and is inclusive: 5000 bytes fail with a limit of 4999 and
    // pass with 5000.
    void decodedBodyKeepsItsLimit()
    {
        HttpClient::Answer answer{200, {{"Content-Encoding", "gzip"}}, gzipped(QByteArray(5000, 'a'))};
        // Copied before the first call, because decodeContent changes the answer in place and
        // empties the body when it fails.
        HttpClient::Answer same = answer;
        http_detail::decodeContent(answer, 4999);
        QVERIFY(answer.unreadable);
        QVERIFY(answer.body.isEmpty());
        http_detail::decodeContent(same, 5000);
        QVERIFY(!same.unreadable);
        QCOMPARE(same.body, QByteArray(5000, 'a'));
    }
};

QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_network.moc"
