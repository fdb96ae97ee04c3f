/*
 * Runs an HTTP client against a scripted local server and checks both ends: the bytes the server
 * received and the result or failure the client handed back. A test scripts replies by request key
 * or sets a fallback, makes a client on the server's base address, runs its calls to the end with
 * await, then reads the recorded requests and the count of accepted connections. Failures arrive
 * as ApiException, which the helpers turn into optional values so that a test can compare message
 * and status. Where calls must overlap, watch runs them side by side and leaves the outcome in a
 * Pending. Replies and client settings have to be in place before the call that needs them, since
 * a call reads them as it goes.
 */
#include "core/kelvora_api.h"
#include "scripted_server.h"
#include "tls_server.h"
#include "wait.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <memory>
#include <vector>

#include <QCoroTask>

using Reply = ScriptedServer::Reply;

namespace {

// Runs the task to its end and turns a thrown ApiException into a value, so an empty result means
// success. The task's own result is dropped. An exception of an unrelated type is not caught here
// and leaves through the caller.
template<typename T> std::optional<ApiException> failureOf(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const ApiException &error) {
        return error;
    }
    return std::nullopt;
}

// Text that is not JSON, or whose top level is not an object, gives an empty object. The value
// checks that follow then fail on missing keys; nothing is thrown here.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Both kinds are handed out through the base type, so one test body can run over plain HTTP and
// over TLS. The client refuses the TLS server's certificate unless a TrustTestCertificate is in
// scope, as refusesAnUntrustedCertificate shows.
std::unique_ptr<ScriptedServer> makeServer(bool tls)
{
    return tls ? std::make_unique<TlsServer>() : std::make_unique<ScriptedServer>();
}

// One call of each kind, by the key the scripted server files its requests under.
struct Call
{
    QString kind; // "get", "post", "form", "page" or "upload"
    QString key;
};

// For "get" and "post" the key is the action name, for "form" and "page" it is the path. An upload
// takes no path from the caller, so its key has to equal the one the client posts to; otherwise
// requestsFor would count nothing for it.
const QList<Call> everyKind = {
    {"get", "home"}, {"post", "vote"}, {"form", "vote_api"}, {"page", "admin/timeline"}, {"upload", "padmin/nominees"}};

// What a misbehaving service does once it has read a request.
const QList<QPair<const char *, Reply>> faultsAfterReading = {
    {"read then drop", Reply::wire("", ScriptedServer::Then::Close)},
    {"read then reset", Reply::wire("", ScriptedServer::Then::Reset)},
    {"garbage", Reply::wire("garbage\r\n\r\n", ScriptedServer::Then::Stay)},
};

// Runs one call and hands back its failure, or nothing when it succeeded.
std::optional<ApiException> failureOfCall(KelvoraApi &api, const Call &call, const QString &photo)
{
    // The kinds differ in where the key goes and in how often the request may be sent: of these
    // five, the tests allow a second copy for "get" alone.
    if (call.kind == QLatin1String("get"))
        return failureOf(api.get(call.key));
    if (call.kind == QLatin1String("post"))
        return failureOf(api.post(call.key, {{"code", "123456"}}));
    if (call.kind == QLatin1String("form"))
        return failureOf(api.form(call.key, {{"action", "verify_code"}, {"code", "123456"}}));
    if (call.kind == QLatin1String("page"))
        return failureOf(api.page(call.key, {{"csrf_token", "c"}}));
    // Reached by "upload" and by a kind that matches none of the names above, so a misspelt kind
    // would quietly run an upload. The key is not used here.
    return failureOf(api.upload({{"csrf_token", "c"}}, photo));
}

// The file object closes as the function returns, which puts the bytes on disk before an upload
// opens the path. The caller has to keep the directory object alive until the upload is over,
// because QTemporaryDir removes its contents when it is destroyed.
QString writePhoto(const QTemporaryDir &dir)
{
    QFile photo(dir.filePath("p.png"));
    photo.open(QIODevice::WriteOnly);
    photo.write("png-bytes");
    return photo.fileName();
}

// Watches a call that is left running while the test does something else.
struct Pending
{
    // Set after success and after failure alike; only the failure field tells the two apart.
    // Pending objects are declared ahead of their watchers and must stay where they are, because
    // the running coroutine writes to them by reference.
    bool done = false;
    std::optional<ApiException> failure;
};

// A QCoro task starts running as soon as it is called, so the request is under way when this
// returns, and a call refused at once has already filled in pending by then. The task is taken by
// value so that it lives in this coroutine's frame across the suspension.
template<typename T> QCoro::Task<> watch(QCoro::Task<T> task, Pending &pending)
{
    try {
        co_await task;
    } catch (const ApiException &error) {
        pending.failure = error;
    }
    // Set last, so whoever sees done as true can already rely on failure being filled in.
    pending.done = true;
}

// Left raw, the punctuation would change the meaning of a query or form body: & starts a new pair,
// + can be read as a space and # starts a fragment. The letters ü and ✓ take two and three bytes
// in UTF-8, so a wrong text encoding shows up as well.
const QString tricky = QStringLiteral("a b&c=d+e/ü✓?#%");

} // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot of the same name. Servers and clients are locals of each run, so recorded requests and
// connection counts start from zero for every row.
class TestKelvoraApi : public QObject
{
    Q_OBJECT

private slots:
    // Three calls show the headers in three states: nothing set, an empty token, everything set.
    // The setters act on later requests only, which is why they stand between the calls.
    void headersComeInOrderAndOnlyWhenSet()
    {
        ScriptedServer server;
        server.setFallback(Reply::json(R"({"success":true})"));
        KelvoraApi api(server.baseUrl());
        await(api.get(QStringLiteral("home")));
        api.setDevice(QStringLiteral("Windows app"));
        // A null string still counts as setting the token: the second request carries the header
        // with an empty value, while the first had no such header.
        api.setToken(QString());
        api.setLang(QStringLiteral("en"));
        await(api.get(QStringLiteral("home")));
        api.setToken(QStringLiteral("tok-1"));
        await(api.form(QStringLiteral("vote_api"), {}));

        const auto &requests = server.requests();
        QCOMPARE(requests.size(), 3);
        // Nothing has called setLang yet, so "sw" is the client's default. Other tests depend on
        // it when they expect messages without choosing a language.
        QCOMPARE(requests[0].header("X-Kelvora-Lang"), QByteArray("sw"));
        QVERIFY(!requests[0].hasHeader("X-Kelvora-Device"));
        QVERIFY(!requests[0].hasHeader("X-Kelvora-Token"));
        QVERIFY(requests[1].hasHeader("X-Kelvora-Token")); // an empty token is still sent
        QCOMPARE(requests[1].header("X-Kelvora-Token"), QByteArray());

        // Keeps the client's own headers in the order they came in and leaves out those that
        // belong to the transport, whose presence and place are not checked here.
        QList<QByteArray> ours;
        for (const auto &[name, value] : requests[2].headers) {
            if (name == "Accept" || name == "X-Requested-With" || name.startsWith("X-Kelvora"))
                ours.append(name + '=' + value);
        }
        // The order is fixed by the client and not by the setters: device was set first and
        // language later, yet the language header comes before the device header.
        QCOMPARE(ours,
                 (QList<QByteArray>{"Accept=application/json", "X-Requested-With=XMLHttpRequest", "X-Kelvora-Lang=en",
                                    "X-Kelvora-Device=Windows app", "X-Kelvora-Token=tok-1"}));
        QVERIFY(requests[2].header("Cookie").isEmpty());
    }

    // Reads the raw query as well as the decoded pairs, since decoding alone would not show
    // whether a space went out unescaped.
    void getKeepsParameterOrderAndEncoding()
    {
        ScriptedServer server;
        server.setFallback(Reply::json(R"({"success":true})"));
        KelvoraApi api(server.baseUrl());
        await(api.get(QStringLiteral("awards"), {{QStringLiteral("q"), tricky}, {QStringLiteral("phase"), "top"}}));
        await(api.get(QStringLiteral("award"), {{QStringLiteral("id"), "12"}, {QStringLiteral("action"), "x"}}));

        const auto first = server.requests().at(0);
        QCOMPARE(first.method, QByteArray("GET"));
        QCOMPARE(first.path, QStringLiteral("api/v1/app"));
        // The call's name goes out as the first pair, "action", ahead of the caller's parameters,
        // which keep their given order.
        QCOMPARE(ScriptedServer::Request::decodePairs(first.rawQuery),
                 (QList<QPair<QString, QString>>{{"action", "awards"}, {"q", tricky}, {"phase", "top"}}));
        QVERIFY(!first.rawQuery.contains(' '));
        // A parameter named "action" takes the first place's value instead of adding a second one.
        QCOMPARE(server.requests().at(1).rawQuery, QByteArray("action=x&id=12"));
    }

    // A post names its action twice, in the query and in the JSON body. The three calls cover
    // fields without an action, no fields at all, and fields that bring an "action" of their own.
    void postSendsOrderedJsonWithActionLast()
    {
        ScriptedServer server;
        server.setFallback(Reply::json(R"({"success":true,"x":1})"));
        KelvoraApi api(server.baseUrl());
        const QJsonObject answer = await(api.post(
            QStringLiteral("login"), {{"password", " p w "}, {"identifier", tricky}, {"n", 3}, {"flag", true}}));
        QCOMPARE(answer.value("x").toInt(), 1);
        await(api.post(QStringLiteral("logout")));
        await(api.post(QStringLiteral("choose"), {{"action", "other"}, {"key", "k"}}));

        const auto &requests = server.requests();
        QCOMPARE(requests[0].method, QByteArray("POST"));
        QCOMPARE(requests[0].rawQuery, QByteArray("action=login"));
        QCOMPARE(requests[0].header("Content-Type"), QByteArray("application/json"));
        const QByteArray body = requests[0].body;
        // Order has to be checked on the raw bytes, because QJsonObject sorts its keys and the
        // decoded body would look the same for any order.
        QVERIFY(body.indexOf("\"password\"") < body.indexOf("\"identifier\""));
        QVERIFY(body.indexOf("\"identifier\"") < body.indexOf("\"n\""));
        QVERIFY(body.endsWith(",\"action\":\"login\"}"));
        const QJsonObject decoded = parse(body);
        QCOMPARE(decoded.value("identifier").toString(), tricky);
        // The blanks around a password belong to it and must arrive untrimmed.
        QCOMPARE(decoded.value("password").toString(), QStringLiteral(" p w "));
        QCOMPARE(decoded.value("flag"), QJsonValue(true));
        QCOMPARE(requests[1].body, QByteArray(R"({"action":"logout"})"));
        // A field named "action" keeps its place but takes the call's name, so "other" becomes
        // "choose". This is the reverse of get, where the parameter's value wins over the name.
        QCOMPARE(requests[2].body, QByteArray(R"({"action":"choose","key":"k"})"));
    }

    // Here the first argument is the path itself, and "action" is an ordinary field: nothing is
    // added, reordered or dropped, so the decoded body equals the list passed in, the empty value
    // included.
    void formSendsUrlEncodedFields()
    {
        ScriptedServer server;
        server.setFallback(Reply::json(R"({"success":true})"));
        KelvoraApi api(server.baseUrl());
        const Params fields{{"action", "send_code"}, {"phone", tricky}, {"csrf_token", "t0k"}, {"empty", ""}};
        await(api.form(QStringLiteral("vote_api"), fields));
        const auto request = server.requests().at(0);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("vote_api"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(ScriptedServer::Request::decodePairs(request.body), fields);
    }

    // Success depends on the body alone: an object whose "success" is the boolean true. A failure
    // shows the service's trimmed message, or "Error" and the status when that is missing or
    // blank; a body that cannot be read as an object gives a fixed text in the client's language.
    void readAnswers_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");

        // The HTTP status does not overrule the body, so even a 500 passes.
        QTest::newRow("success true with 500") << "sw" << 500 << QByteArray(R"({"success":true})") << true << "";
        QTest::newRow("failure without message")
            << "sw" << 200 << QByteArray(R"({"success":false})") << false << "Error 200";
        // The text "true" is not the boolean true, so this is a refusal, but its message is still
        // used.
        QTest::newRow("success as a string")
            << "sw" << 200 << QByteArray(R"({"success":"true","message":"x"})") << false << "x";
        QTest::newRow("message trimmed") << "sw" << 422 << QByteArray(R"({"message":"  Bad phone \n"})") << false
                                         << "Bad phone";
        QTest::newRow("blank message") << "en" << 400 << QByteArray(R"({"success":false,"message":"   "})") << false
                                       << "Error 400";
        QTest::newRow("html error page") << "sw" << 502 << QByteArray("<html>Bad gateway</html>") << false
                                         << "Seva imejibu kitu kisichosomeka.";
        QTest::newRow("array, english") << "en" << 200 << QByteArray("[1,2]") << false
                                        << "The server gave an answer that could not be read.";
        // The bytes ff and fe cannot occur in UTF-8, so the whole body counts as unreadable
        // although "success" is true in it. The row also shows that a language without texts of
        // its own, "fr", falls back to the same wording as "sw".
        QTest::newRow("broken utf-8") << "fr" << 200 << QByteArray("{\"success\":true,\"m\":\"\xff\xfe\"}") << false
                                      << "Seva imejibu kitu kisichosomeka.";
        QTest::newRow("empty body") << "sw" << 204 << QByteArray() << false << "Seva imejibu kitu kisichosomeka.";
    }

    void readAnswers()
    {
        QFETCH(QString, lang);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        ScriptedServer server;
        server.setFallback(Reply::json(body, status));
        KelvoraApi api(server.baseUrl());
        api.setLang(lang);
        const auto failure = failureOf(api.get(QStringLiteral("home")));
        // The ok column means that no failure is expected, hence the negation. The message column
        // is compared for failures only, so its empty text in the success row is just a filler.
        QCOMPARE(!failure.has_value(), ok);
        if (failure) {
            QCOMPARE(failure->message, message);
            QCOMPARE(failure->status, status);
            // No row uses 401, so a refusal with another status must leave this flag unset.
            QVERIFY(!failure->unauthorized);
        }
    }

    // The same 401 answer goes to all four kinds of call. Only get and post, which talk to the
    // application API, may report it as unauthorized; form and upload pass it on as a plain
    // refusal with its message and status.
    void unauthorizedOnlyForTheApplicationApi()
    {
        ScriptedServer server;
        server.setFallback(Reply::json(R"({"success":false,"message":"Who are you?","code":7})", 401));
        KelvoraApi api(server.baseUrl());
        QTemporaryDir dir;
        QFile photo(dir.filePath("p.png"));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("png");
        // The bytes may still sit in the file object's buffer; closing puts them on disk before
        // the upload reads the file by name.
        photo.close();

        const auto fromGet = failureOf(api.get(QStringLiteral("me")));
        const auto fromPost = failureOf(api.post(QStringLiteral("logout")));
        const auto fromForm = failureOf(api.form(QStringLiteral("vote_api"), {}));
        const auto fromUpload = failureOf(api.upload({}, photo.fileName()));
        QVERIFY(fromGet && fromGet->unauthorized && fromGet->status == 401);
        // The failure keeps the whole decoded answer, so a caller can read fields beyond message
        // and status.
        QCOMPARE(fromGet->body.value("code").toInt(), 7);
        QVERIFY(fromPost && fromPost->unauthorized);
        QVERIFY(fromForm && !fromForm->unauthorized && fromForm->status == 401);
        QVERIFY(fromUpload && !fromUpload->unauthorized && fromUpload->message == QStringLiteral("Who are you?"));
    }

    // A connection that breaks before any answer byte may or may not have carried the request to the
    // service: a write is therefore never sent again (an SMS code confirmed twice comes back as "already
    // used" although the first copy counted), and a get goes at most twice (its own one repeat). Each on
    // a fresh connection, and on a kept-alive one that a good call used first (where Qt's own HTTP layer
    // sent a write again).
    void writesReachTheServiceAtMostOnce_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("reused");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("arrivals");

        // Two transports, two connection states, three faults and five kinds make 2 x 2 x 3 x 5 =
        // 60 rows. The fault travels as an index into faultsAfterReading.
        for (bool tls : {false, true}) {
            for (bool reused : {false, true}) {
                for (int fault = 0; fault < faultsAfterReading.size(); ++fault) {
                    for (const Call &call : everyKind) {
                        const QByteArray name = QByteArray(tls ? "tls, " : "plain, ") +
                                                (reused ? "kept-alive, " : "fresh, ") +
                                                faultsAfterReading[fault].first + ", " + call.kind.toLatin1();
                        QTest::newRow(name.constData()) << tls << reused << call.kind << call.key << fault
                                                        << (call.kind == QLatin1String("get") ? 2 : 1);
                    }
                }
            }
        }
    }

    void writesReachTheServiceAtMostOnce()
    {
        QFETCH(bool, tls);
        QFETCH(bool, reused);
        QFETCH(QString, kind);
        QFETCH(QString, key);
        QFETCH(int, fault);
        QFETCH(int, arrivals);
        // Set up before the server and client and kept until the row ends, so that TLS rows get
        // past the handshake and reach the fault under test. Plain rows carry it without using it.
        TrustTestCertificate trust;
        auto server = makeServer(tls);
        server->setFallback(faultsAfterReading.at(fault).second);
        KelvoraApi api(server->baseUrl());
        api.setLang(QStringLiteral("en"));
        int before = 0;
        // The good reply is scripted for "me" alone, so the fallback fault still waits for the
        // call under test, whose key is a different one. Afterwards one idle connection is left
        // for that call to reuse.
        if (reused) {
            server->script(QStringLiteral("me"), Reply::json(R"({"success":true})"));
            await(api.get(QStringLiteral("me")));
            QCOMPARE(server->connectionsAccepted(), 1);
            before = 1;
        }
        QTemporaryDir dir;
        const auto failure = failureOfCall(api, Call{kind, key}, writePhoto(dir));
        QVERIFY(failure);
        QCOMPARE(failure->message, QStringLiteral("No connection. Check your internet."));
        // Status 0 stands for having no usable answer. Garbage in place of a status line falls
        // under it just like a dropped connection.
        QCOMPARE(failure->status, 0);
        QCOMPARE(server->requestsFor(key).size(), arrivals);
        QCOMPARE(server->requests().size(), before + arrivals); // a refused page post fetches no flash
        // One connection per request: kept alive, the good call's connection carried the faulted one.
        QCOMPARE(server->connectionsAccepted(), arrivals);
    }

    // What arrives before the answer, what breaks inside it and what an unusual status carries are
    // read as the answer they are, not as another one.
    void answersAreFramedAsSent_data()
    {
        // Each row is the exact byte stream the server writes and what it does with the connection
        // afterwards. Success rows all carry "n":7, which the test reads back to prove that the
        // body was put together correctly.
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<int>("then");
        QTest::addColumn<int>("status"); // -1: success
        QTest::addColumn<QString>("message");

        // This body is 22 bytes long. The chunked rows below build or announce the same 22 bytes
        // by hand, so a change here has to be carried over to their sizes.
        const QByteArray ok = "{\"success\":true,\"n\":7}";
        const QByteArray answer =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(ok.size()) +
            "\r\n\r\n" + ok;
        const int stay = int(ScriptedServer::Then::Stay);
        const int close = int(ScriptedServer::Then::Close);
        const QString noConnection = QStringLiteral("No connection. Check your internet.");

        // Heads with a 1xx status are interim: the client has to skip them and go on to the final
        // head. Taking 103 as the answer would leave the real one unread on the connection.
        QTest::newRow("early hints, then the answer")
            << "HTTP/1.1 103 Early Hints\r\nLink: </app.css>; rel=preload\r\n\r\n" + answer << stay << -1 << "";
        QTest::newRow("two interim heads")
            << "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n" + answer << stay << -1 << "";
        // Sizes are hexadecimal: a is 10 bytes for the opening brace and "success" in quotes, c is
        // 12 bytes for the rest, 22 together. The extension after the semicolon and the trailer
        // line after the zero chunk must not end up in the body.
        QTest::newRow("chunked, whole")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "a;x=1\r\n{\"success\"\r\nc\r\n:true,\"n\":7}\r\n0\r\nX-Trailer: 1\r\n\r\n")
            << stay << -1 << "";
        // The chunk announces hexadecimal 16, that is 22 bytes, but only 13 arrive before the
        // close.
        QTest::newRow("chunked, cut inside a chunk")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n16\r\n{\"success\":tr") << close << 0
            << noConnection;
        // The one chunk is complete, 16 bytes of valid JSON that says success, yet the closing
        // zero chunk is missing. The answer counts as cut off, because nothing shows that the body
        // had ended.
        QTest::newRow("chunked, cut before the last chunk")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n{\"success\":true}\r\n") << close
            << 0 << noConnection;
        // Again the 16 bytes that arrive would parse as a success, but 40 were promised, so the
        // length decides and the call fails.
        QTest::newRow("length, cut short")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n{\"success\":true}") << close << 0
            << noConnection;
        // The lengths 16 and 17 contradict each other, so there is no telling where the body ends.
        // The answer is rejected although the first length fits the body exactly.
        QTest::newRow("two lengths") << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 16\r\nContent-Length: 17\r\n\r\n"
                                                   "{\"success\":true}")
                                     << stay << 0 << noConnection;
        // With neither a length nor chunks the close itself marks the end of the body, so here a
        // closed connection is a normal ending.
        QTest::newRow("no length, ends with the connection")
            << "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + ok << close << -1 << "";
        const QByteArray refused = "{\"success\":false,\"message\":\"Sign in first\"}";
        // Status 407 is read like any other refusal: the body's message and the status reach the
        // caller instead of the no-connection error that a transport handling proxies itself might
        // give.
        QTest::newRow("407 with the service's message")
            << "HTTP/1.1 407 Proxy Authentication Required\r\nContent-Length: " + QByteArray::number(refused.size()) +
                   "\r\n\r\n" + refused
            << stay << 407 << "Sign in first";
        QTest::newRow("407 error page") << QByteArray("HTTP/1.1 407 Proxy Authentication Required\r\n"
                                                      "Content-Type: text/html\r\nContent-Length: 6\r\n\r\n<html>")
                                        << stay << 407 << "The server gave an answer that could not be read.";
    }

    // Uses a post because it is sent just once: a get would repeat itself after a broken answer
    // and blur the request count.
    void answersAreFramedAsSent()
    {
        QFETCH(QByteArray, wire);
        QFETCH(int, then);
        QFETCH(int, status);
        QFETCH(QString, message);
        ScriptedServer server;
        server.setFallback(Reply::wire(wire, ScriptedServer::Then(then)));
        KelvoraApi api(server.baseUrl());
        api.setLang(QStringLiteral("en"));
        std::optional<ApiException> failure;
        try {
            const QJsonObject answer = await(api.post(QStringLiteral("vote")));
            QCOMPARE(answer.value("n").toInt(), 7);
        } catch (const ApiException &error) {
            failure = error;
        }
        // The value -1 marks the success rows; 0 and above is the status the failure must carry.
        QCOMPARE(failure.has_value(), status >= 0);
        if (failure) {
            QCOMPARE(failure->message, message);
            QCOMPARE(failure->status, status);
            QVERIFY(!failure->unauthorized);
        }
        QCOMPARE(server.requests().size(), 1);

        // The connection is still good for the next call, or was given up: never read out of step.
        server.setFallback(Reply::json(R"({"success":true,"n":8})"));
        // Bytes left over from the first answer would be taken for the start of this one, so
        // reading 8 proves that the client either consumed that answer exactly or moved to a new
        // connection.
        QCOMPARE(await(api.get(QStringLiteral("home"))).value("n").toInt(), 8);
    }

    // An upload answer that stops after its head must end, and must not hold a connection that other
    // calls then wait for; the long limit stays for the head (a big photo takes its time).
    void stalledUploadsEndAndHoldNothing()
    {
        // The scripted upload reply promises 100 bytes, sends a few and then stays silent with the
        // connection open, so only the client's own limit can end the call.
        ScriptedServer server;
        server.script("padmin/nominees",
                      Reply::wire("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"succ", ScriptedServer::Then::Stay));
        server.script("home", Reply::json(R"({"success":true,"n":1})"));
        KelvoraApi api(server.baseUrl());
        api.setLang(QStringLiteral("en"));
        // Times are in milliseconds. The 400 limits the rest of an answer once its head is in,
        // while the 60000 leaves an upload's head plenty of time.
        api.setDeadlines(1500, 60000, 400);
        QTemporaryDir dir;
        const QString photo = writePhoto(dir);

        std::array<Pending, 6> uploads;
        std::vector<QCoro::Task<>> watchers;
        for (Pending &pending : uploads)
            watchers.push_back(watch(api.upload({}, photo), pending));
        // Waits until the server has read all six uploads, so the get that follows starts while
        // their answers are being held back.
        QTRY_COMPARE(server.requestsFor("padmin/nominees").size(), 6);
        Pending home;
        auto homeWatcher = watch(api.get(QStringLiteral("home")), home);
        QTRY_VERIFY(home.done);
        QVERIFY(!home.failure);

        for (const Pending &pending : uploads) {
            // Three seconds is far below the 60000 limit, so passing here shows that the short
            // limit for the rest took over after the head.
            QTRY_VERIFY_WITH_TIMEOUT(pending.done, 3000);
            QVERIFY(pending.failure);
            QCOMPARE(pending.failure->message, QStringLiteral("No connection. Check your internet."));
            QCOMPARE(pending.failure->status, 0);
        }
        // Still six: an upload that ran into its limit is not sent a second time.
        QCOMPARE(server.requestsFor("padmin/nominees").size(), 6);

        // A head that takes longer than the rest's limit is still waited for.
        Reply slowHead = Reply::json(R"({"success":true,"message":"Added"})");
        slowHead.delayMs = 900;
        // Replaces the stalled reply for this key. The new head comes after 900 ms, more than
        // twice the 400 allowed for the rest, and the upload still succeeds.
        server.rescript("padmin/nominees", slowHead);
        QCOMPARE(await(api.upload({}, photo)).value("message").toString(), QStringLiteral("Added"));
    }

    // Header values never carry line breaks or other control characters: a token holding CR LF would
    // add header lines of its own to every request.
    void controlCharactersNeverReachAHeader()
    {
        ScriptedServer server;
        server.setFallback(Reply::json(R"({"success":true})"));
        KelvoraApi api(server.baseUrl());
        // Covers CR LF, a bare LF, a NUL and DEL (7f).
        for (const QString &token :
             {QStringLiteral("t\r\nX-Injected: 1"), QStringLiteral("t\nX-Injected: 1"),
              QStringLiteral("t") + QChar(0) + QStringLiteral("x"), QStringLiteral("t") + QChar(0x7f)}) {
            // Setting such a token raises nothing; the refusal comes with each call made while it
            // is set, and it comes as an ApiException.
            api.setToken(token);
            QVERIFY(failureOf(api.get(QStringLiteral("home"))));
            QVERIFY(failureOf(api.post(QStringLiteral("vote"))));
        }
        for (const auto &request : server.requests())
            QVERIFY(!request.hasHeader("X-Injected"));
        // The calls fail before anything is sent, rather than going out without the token or with
        // a cleaned one.
        QCOMPARE(server.requests().size(), 0);
        // A tab counts as a control character and is refused too, while spaces and letters beyond
        // ASCII are accepted.
        QVERIFY(!KelvoraApi::isHeaderSafe(QStringLiteral("a\tb")));
        QVERIFY(KelvoraApi::isHeaderSafe(QStringLiteral("tok-ü 1")));
    }

    // A connection closed without an answer is the no-connection error, in the client's language and
    // without a body, not a hang or a crash.
    void cutConnectionIsNoConnection()
    {
        ScriptedServer server;
        Reply cut;
        cut.cut = true;
        server.script("login", cut);
        server.script("me", cut);
        KelvoraApi api(server.baseUrl());
        // Both calls have run to their end before the loop body starts. The get uses up its one
        // repeat first and still reports the same failure as the post.
        for (const auto &failure :
             {failureOf(api.post(QStringLiteral("login"))), failureOf(api.get(QStringLiteral("me")))}) {
            QVERIFY(failure);
            QCOMPARE(failure->message, QStringLiteral("Hakuna mtandao. Angalia intaneti yako."));
            QCOMPARE(failure->status, 0);
            QVERIFY(failure->body.isEmpty());
        }
    }

    // A client closed (or gone) while requests are under way ends each of them at once with the
    // no-connection failure, so that nobody waits for ever on a connection that is gone, and sends nothing
    // after that.
    void closingEndsWhatIsUnderWay()
    {
        // The calls here stay open until the client ends them, because the server holds each
        // connection without answering. That makes the moment of closing the only thing that can
        // complete them.
        ScriptedServer server;
        server.setFallback(Reply::wire("", ScriptedServer::Then::Stay)); // reads and never answers
        auto api = std::make_unique<KelvoraApi>(server.baseUrl());
        api->setLang(QStringLiteral("en"));
        Pending get, post, afterClose, underDestruction;
        auto getWatcher = watch(api->get(QStringLiteral("home")), get);
        auto postWatcher = watch(api->post(QStringLiteral("vote")), post);
        // Closing before the server has read both requests would test calls that were not yet on
        // the wire, so this waits for them first.
        QTRY_COMPARE(server.requests().size(), 2);
        QVERIFY(!get.done && !post.done);

        // Closing resumes the waiting coroutines before it returns, so their Pending objects are
        // already filled in on the next line. A version that left this to the event loop would
        // fail the checks below.
        api->close();
        // Before any turn of the event loop.
        for (const Pending *pending : {&get, &post}) {
            QVERIFY(pending->done);
            QVERIFY(pending->failure);
            QCOMPARE(pending->failure->message, QStringLiteral("No connection. Check your internet."));
        }
        // Refused at once, without a connection.
        auto afterWatcher = watch(api->get(QStringLiteral("home")), afterClose);
        QVERIFY(afterClose.done && afterClose.failure);

        api = std::make_unique<KelvoraApi>(server.baseUrl());
        auto destructionWatcher = watch(api->get(QStringLiteral("me")), underDestruction);
        // The count is two from before and one from this get. The call made after closing added
        // none, or the count would not settle at three.
        QTRY_COMPARE(server.requests().size(), 3);
        // Destroying the client has to finish its calls just as close does, within the destructor,
        // because no client is left afterwards to resume them.
        api.reset();
        // Done at once: the get's one repeat was refused rather than sent on a new connection.
        QVERIFY(underDestruction.done && underDestruction.failure);
    }

    // A request given up at its deadline is not sent again by the transport: a get's second copy is its
    // own one repeat, and a post has none.
    void onlyGetIsRepeated()
    {
        ScriptedServer server;
        Reply slow = Reply::json(R"({"success":true,"n":1})");
        // The reply takes 1500 ms against the 400 ms limit set below, so the slow attempts are
        // given up long before their answer is due.
        slow.delayMs = 1500;
        server.script("home", slow);
        server.script("home", Reply::json(R"({"success":true,"n":2})"));
        server.script("vote", slow);
        server.script("me", slow);
        KelvoraApi api(server.baseUrl());
        api.setDeadlines(400, 400);
        api.setLang(QStringLiteral("en"));
        // The first attempt times out on the slow reply and the repeat gets the second scripted
        // one, so the value is 2 and not 1.
        QCOMPARE(await(api.get(QStringLiteral("home"))).value("n").toInt(), 2);
        QCOMPARE(server.requestsFor("home").size(), 2);

        QElapsedTimer clock;
        clock.start();
        const auto failure = failureOf(api.post(QStringLiteral("vote")));
        QVERIFY(failure);
        QCOMPARE(failure->message, QStringLiteral("No connection. Check your internet."));
        // The limit is 400 ms, and waiting for the slow answer would take at least 1500. Staying
        // under 1400 therefore shows that the deadline ended the call and not the late reply.
        QVERIFY(clock.elapsed() < 1400);
        QCOMPARE(server.requestsFor("vote").size(), 1);

        QVERIFY(failureOf(api.get(QStringLiteral("me"))));
        QCOMPARE(server.requestsFor("me").size(), 2);
    }

    // A page post answers with HTML, so its outcome is fetched by a second request, the flash. A
    // status above 399 is refused at once without that request; otherwise the flash's "ok" and
    // "text" decide.
    void pageFetchesTheFlash_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("flash");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flashes");

        QTest::newRow("refused by status") << 400 << QByteArray() << false << "Imeshindikana kuhifadhi." << 0;
        QTest::newRow("redirect, saved") << 302 << QByteArray(R"({"success":true,"text":"Saved","ok":true})") << true
                                         << "Saved" << 1;
        QTest::newRow("page, refused in flash")
            << 200 << QByteArray(R"({"success":true,"text":"Date missing","ok":false})") << false << "Date missing"
            << 1;
        // A missing "ok" counts as saved and a missing "text" as an empty message.
        QTest::newRow("no text, no ok") << 200 << QByteArray(R"({"success":true})") << true << "" << 1;
    }

    void pageFetchesTheFlash()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, flash);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QFETCH(int, flashes);
        ScriptedServer server;
        Reply page{status, "<html>done</html>", "text/html"};
        // The address lies on another host, so following it would take the client away from the
        // service. The header goes out with every row, and the request count at the end shows that
        // it is ignored.
        page.headers.append(qMakePair(QByteArray("Location"), QByteArray("https://elsewhere.example/")));
        server.script("admin/timeline", page);
        server.script("flash", Reply::json(flash));
        KelvoraApi api(server.baseUrl());
        std::optional<ApiException> failure;
        QString result;
        try {
            result = await(api.page(QStringLiteral("admin/timeline"), {{"csrf_token", "c"}}));
        } catch (const ApiException &error) {
            failure = error;
        }
        QCOMPARE(!failure.has_value(), ok);
        // The failure is read only when ok is false, and the comparison above has already made
        // sure that one exists in that case.
        QCOMPARE(ok ? result : failure->message, text);
        // A refusal told by the flash has status 0, because the page itself answered normally: the
        // 200 row expects 0, the 400 row expects 400.
        if (failure)
            QCOMPARE(failure->status, status > 399 ? status : 0);
        QCOMPARE(server.requestsFor("flash").size(), flashes);
        // Redirects are not followed: the post is the only request to the page.
        QCOMPARE(server.requests().size(), 1 + flashes);
    }

    // Checks the raw multipart body: fields come first in the given order, then the file under its
    // bare name without the directory.
    void uploadSendsMultipart()
    {
        ScriptedServer server;
        server.setFallback(Reply::json(R"({"success":true,"message":"Added"})"));
        KelvoraApi api(server.baseUrl());
        QTemporaryDir dir;
        QFile photo(dir.filePath("amina photo.jpg"));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        // The first two bytes are not valid UTF-8, so the file part only matches if its content
        // was passed on untouched. The length is 2 + 10 = 12.
        photo.write(QByteArray("\xff\xd8jpeg-bytes", 12));
        photo.close();

        const QJsonObject answer = await(api.upload({{"csrf_token", "c"}, {"first_name", "Amina"}}, photo.fileName()));
        QCOMPARE(answer.value("message").toString(), QStringLiteral("Added"));
        const auto request = server.requests().at(0);
        QCOMPARE(request.path, QStringLiteral("padmin/nominees"));
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        const QByteArray body = request.body;
        QVERIFY(body.contains("Content-Disposition: form-data; name=\"csrf_token\"\r\n\r\nc\r\n"));
        QVERIFY(body.indexOf("name=\"csrf_token\"") < body.indexOf("name=\"first_name\""));
        QVERIFY(body.contains("name=\"profile_image\"; filename=\"amina photo.jpg\""));
        // The type stays general even for a .jpg name; the client does not derive it from the
        // extension.
        QVERIFY(body.contains("Content-Type: application/octet-stream\r\n\r\n\xff\xd8jpeg-bytes"));

        bool fileError = false;
        try {
            // A file that cannot be opened is reported by a type of its own, UploadFileError, and
            // before any request is made: the count below is still the one from the first upload.
            await(api.upload({}, dir.filePath("missing.png")));
        } catch (const UploadFileError &) {
            fileError = true;
        }
        QVERIFY(fileError);
        QCOMPARE(server.requests().size(), 1);
    }

    // An empty second column means that the address must be refused. Otherwise it holds what has
    // to follow the base address.
    void resolveStaysOnTheService_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("resolved");

        QTest::newRow("relative") << "pay/order/7?x=1"
                                  << "pay/order/7?x=1";
        QTest::newRow("rooted") << "/tickets/check"
                                << "tickets/check";
        // The server's address is known only once it runs, so rows use placeholders that the test
        // fills in.
        QTest::newRow("own absolute") << "{base}voters"
                                      << "voters";
        QTest::newRow("other host") << "https://evil.example/pay"
                                    << "";
        QTest::newRow("protocol relative") << "//evil.example/pay"
                                           << "";
        QTest::newRow("other scheme") << "javascript:alert(1)"
                                      << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("dot dot") << "pay/../../admin"
                                 << "";
        // The percent-encoded form of two dots is refused like the plain one, so the check cannot
        // be limited to the literal text.
        QTest::newRow("encoded dot dot") << "pay/%2e%2e/admin"
                                         << "";
        QTest::newRow("backslash") << "\\\\evil.example\\x"
                                   << "";
        // Sharing the host is not enough: the port has to match the base address too.
        QTest::newRow("other port") << "http://127.0.0.1:1/x"
                                    << "";
        QTest::newRow("user info") << "{userinfo}x"
                                   << "";
    }

    void resolveStaysOnTheService()
    {
        QFETCH(QString, path);
        QFETCH(QString, resolved);
        ScriptedServer server;
        KelvoraApi api(server.baseUrl());
        const QString base = server.baseUrl().toString();
        path.replace("{base}", base);
        // QString::replace changes the string it is called on, so a copy is made to keep base
        // whole for the comparison below. The result is the server's own address with a user name
        // in front of the host.
        path.replace("{userinfo}", QString(base).replace("http://", "http://me@"));
        api.setLang(QStringLiteral("en"));
        try {
            const QUrl url = api.resolve(path);
            QVERIFY2(!resolved.isEmpty(), qPrintable(url.toString()));
            QCOMPARE(url.toString(), base + resolved);
        } catch (const ApiException &error) {
            QVERIFY2(resolved.isEmpty(), qPrintable(path));
            QCOMPARE(error.message, QStringLiteral("The server gave an address that is not its own."));
            QCOMPARE(error.status, 0);
        }
        // A form post to a refused address is never sent.
        if (resolved.isEmpty()) {
            // A form post resolves its path by the same rule, so the refusal comes before a
            // connection is opened and the fields stay with the client.
            QVERIFY(failureOf(api.form(path, {})));
            QCOMPARE(server.requests().size(), 0);
        }
    }

    // Plain http is accepted for this machine alone: the whole 127 range, localhost and the IPv6
    // loopback. An address in a private network still needs https. The closing slash is required
    // because paths are resolved by putting them straight after the base.
    void baseAddressRules_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://vote.example/" << true;
        QTest::newRow("https without slash") << "https://vote.example" << false;
        QTest::newRow("http elsewhere") << "http://vote.example/" << false;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/" << true;
        QTest::newRow("http loopback range") << "http://127.4.5.6/" << true;
        QTest::newRow("http localhost") << "http://localhost:1/" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]:9/" << true;
        QTest::newRow("http private network") << "http://192.168.1.2/" << false;
        QTest::newRow("ftp") << "ftp://vote.example/" << false;
    }

    void baseAddressRules()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(KelvoraApi::isAllowedBase(QUrl(url)), allowed);
    }

    // Unlike the TLS rows above, no TrustTestCertificate is in scope, so the handshake must fail.
    // It also means that such a trust must end with the row that made it, or this call would
    // succeed.
    void refusesAnUntrustedCertificate()
    {
        TlsServer server;
        server.setFallback(Reply::json(R"({"success":true})"));
        KelvoraApi api(server.baseUrl());
        QCOMPARE(api.baseUrl().scheme(), QStringLiteral("https"));
        const auto failure = failureOf(api.get(QStringLiteral("hello")));
        QVERIFY(failure);
        QCOMPARE(failure->message, QStringLiteral("Hakuna mtandao. Angalia intaneti yako."));
        QCOMPARE(failure->status, 0);
        // The failure comes before any request is sent, so neither the first attempt nor a get's
        // repeat gives the server anything to read.
        QCOMPARE(server.requests().size(), 0);
    }

    // Two calls in a row share one connection, which goes idle and is dropped after the timeout;
    // the next call then opens a second. The first two have to follow each other within the 150 ms
    // set here, or the reuse check fails.
    void idleConnectionsAreDropped()
    {
        ScriptedServer server;
        server.setFallback(Reply::json(R"({"success":true})"));
        KelvoraApi api(server.baseUrl());
        QCOMPARE(api.idleTimeout(), 3000);
        api.setIdleTimeout(150);
        await(api.get(QStringLiteral("a")));
        await(api.get(QStringLiteral("b")));
        QCOMPARE(server.connectionsAccepted(), 1);
        QCOMPARE(api.idleConnections(), 1);
        // Polls while the event loop turns, because the drop happens on a timer and no further
        // call triggers it.
        QTRY_COMPARE(api.idleConnections(), 0);
        await(api.get(QStringLiteral("c")));
        QCOMPARE(server.connectionsAccepted(), 2);
    }
};

// Supplies a main with a QCoreApplication, enough for sockets and timers without a display. The
// include after it is needed because the Q_OBJECT class is declared in a source file, so moc's
// output has to be compiled as part of it.
QTEST_GUILESS_MAIN(TestKelvoraApi)
#include "tst_kelvora_api.moc"
