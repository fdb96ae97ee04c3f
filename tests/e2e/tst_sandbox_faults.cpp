// The stand-in service under faults and bad input: faults injected through its control endpoint as
// the program's client meets them, malformed requests, the size limit, and the web page form of a
// post with its one-time outcome.
#include "core/kelvora_api.h"
#include "sandbox_process.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {

// What came back, before any client logic has interpreted it. The status stays 0 when there was no
// HTTP answer.
struct Raw
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    // A body that is no JSON object gives an empty object, so a check on a field fails with a
    // readable difference.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

// A request as some other client might send it.
Raw raw(const QUrl &url, const QByteArray &method, const QByteArray &body,
        const QList<QPair<QByteArray, QByteArray>> &headers)
{
    // A manager of its own keeps the program's client out of the way: no headers, form fields or
    // repeats are added beyond what the test passes in.
    QNetworkAccessManager net;
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // A custom request takes the method as given, so GET and POST rows share this one path, and an
    // empty body is allowed.
    QNetworkReply *reply = net.sendCustomRequest(request, method, body);
    QEventLoop loop;
    // Connecting after sending is early enough, because `finished` is delivered by the event loop
    // and that starts running on the next line.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Status, type and body are read out before the reply is released, so the result does not
    // depend on it or on the manager.
    Raw out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
            reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll()};
    reply->deleteLater();
    return out;
}

} // namespace

// Each test function, and each row of a table, starts its own service. Faults and the request log
// therefore start out empty, which the exact counts below rely on.
class TestSandboxFaults : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a fault with the status and the text the client must report for it.
    void injectedAnswers_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        // A message in the body is passed on to the user unchanged.
        QTest::newRow("status with a message")
            << QJsonObject{{"match", "home"},
                           {"status", 503},
                           {"body", QJsonObject{{"success", false}, {"message", "Down for a moment"}}}}
            << 503 << "Down for a moment";
        // Without a status of its own an error page comes with 502. The client cannot read HTML,
        // so it puts its own text in place of the page.
        QTest::newRow("error page") << QJsonObject{{"match", "home"}, {"html", true}} << 502
                                    << "The server gave an answer that could not be read.";
        QTest::newRow("error page with its own status") << QJsonObject{{"match", "*"}, {"html", true}, {"status", 504}}
                                                        << 504 << "The server gave an answer that could not be read.";
        // HTTP 200 is not enough for success: `success` false makes it a failure, and with no
        // message the client builds one from the status.
        QTest::newRow("success false without message")
            << QJsonObject{{"match", "home"}, {"status", 200}, {"body", QJsonObject{{"success", false}}}} << 200
            << "Error 200";
        // A get is repeated once at once: two cuts are needed for the failure to show.
        QTest::newRow("connection cut twice") << QJsonObject{{"match", "home"}, {"cut", true}, {"count", 2}} << 0
                                              << "No connection. Check your internet.";
    }

    void injectedAnswers()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(int, status);
        QFETCH(QString, message);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));

        // The fault is injected after `greet()`: the row that matches "*" would otherwise be used
        // up by the greeting. `_status` is the status of the control call itself.
        QCOMPARE(sandbox.injectFault(fault).value("_status").toInt(), 200);
        const auto failed = settle(api.get(QStringLiteral("home")));
        QVERIFY(!failed.ok());
        QCOMPARE(failed.status(), status);
        QCOMPARE(failed.message(), message);
        // The fault is used up: the next call is answered as usual.
        QVERIFY(settle(api.get(QStringLiteral("home"))).ok());
    }

    // A read can be repeated without harm. A write may have been carried out before the connection
    // broke, so the client reports the failure and does not send it again.
    void cutConnectionIsRetriedOnlyForReads()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        QVERIFY(greet(api));

        sandbox.injectFault({{"match", "me"}, {"cut", true}});
        QVERIFY(settle(api.get(QStringLiteral("me"))).ok());
        // The request that was cut counts too: one cut and one answered make two.
        QCOMPARE(sandbox.requestCount(QStringLiteral("me")), 2);

        sandbox.injectFault({{"match", "logout"}, {"cut", true}});
        const auto post = settle(api.post(QStringLiteral("logout")));
        QCOMPARE(post.status(), 0);
        // Still one request: the failed post was not repeated behind the caller's back.
        QCOMPARE(sandbox.requestCount(QStringLiteral("logout")), 1);
    }

    void delayHoldsOneAnswerOnly()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        QVERIFY(greet(api));
        sandbox.injectFault({{"match", "awards"}, {"delay_ms", 1500}});

        QElapsedTimer timer;
        timer.start();
        // The future is kept and not waited for, so both requests are under way at the same time.
        auto slow = api.get(QStringLiteral("awards"));
        const auto quick = settle(api.get(QStringLiteral("home")));
        QVERIFY(quick.ok());
        // The limit of 1000 ms lies well below the delay of 1500, so a service that answered
        // strictly one after another would fail here.
        QVERIFY2(timer.elapsed() < 1000, "a delayed answer held up another request");
        const auto late = settle(std::move(slow));
        QVERIFY(late.ok());
        // Measured from before the request was made, this shows that the delay took place and the
        // quick answer was not quick for want of a fault.
        QVERIFY(timer.elapsed() >= 1500);
        QVERIFY(!late.value.value("awards").toArray().isEmpty());
    }

    void delayBeyondTheDeadlineFailsButIsStillHandled()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));
        // The short deadlines are set after the greeting, which runs under the usual ones. The
        // client gives up at 300 ms while the service waits 800.
        api.setDeadlines(300, 300);
        sandbox.injectFault({{"match", "login"}, {"delay_ms", 800}});

        const auto login = settle(
            api.post(QStringLiteral("login"), {{QStringLiteral("identifier"), QStringLiteral("amina@example.com")},
                                               {QStringLiteral("password"), QStringLiteral("kura1234")}}));
        // A missed deadline looks to the caller just like a broken connection: status 0 and the
        // same text.
        QCOMPARE(login.status(), 0);
        QCOMPARE(login.message(), QStringLiteral("No connection. Check your internet."));
        // The service did its work after the wait, though nobody was there for the answer.
        api.setDeadlines(30000, 30000);
        // The client gave up about 500 ms before the service gets to the login, so the account is
        // asked for repeatedly until the name appears. The longer deadlines keep these reads from
        // failing themselves.
        QTRY_COMPARE(settle(api.get(QStringLiteral("me"))).value.value("account").toObject().value("name").toString(),
                     QStringLiteral("Amina Juma"));
    }

    // Two kinds of cut look alike to the client, status 0 both times. With "after" the work is
    // done and the answer is lost; with "silent" the request has no effect. The account and the
    // service's log tell them apart.
    void cutAfterTheWriteCarriesItOut()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(greet(api));
        QVERIFY(sandbox.injectFault({{"match", "login"}, {"cut", "after"}}).value("success").toBool());

        const auto login = logIn(api, QStringLiteral("amina@example.com"));
        QCOMPARE(login.status(), 0);
        QCOMPARE(login.message(), QStringLiteral("No connection. Check your internet."));
        // No answer came, yet the device is signed in: the service did the work once.
        QCOMPARE(settle(api.get(QStringLiteral("me"))).value.value("account").toObject().value("name").toString(),
                 QStringLiteral("Amina Juma"));
        const QJsonArray seen = sandbox.requests(QStringLiteral("login"));
        QCOMPARE(seen.size(), 1);
        // In the log `status` 0 means that no answer went out, and `handled` holds the one the
        // service had arrived at.
        QCOMPARE(seen.first().toObject().value("status").toInt(), 0);
        QCOMPARE(seen.first().toObject().value("handled").toInt(), 200);

        // A cut before the service saw the request leaves nothing done.
        QVERIFY(settle(api.post(QStringLiteral("logout"))).ok());
        // The logout above comes first, so that an empty account afterwards can be put down to the
        // cut login.
        sandbox.injectFault({{"match", "login"}, {"cut", "silent"}});
        QCOMPARE(logIn(api, QStringLiteral("amina@example.com")).status(), 0);
        QVERIFY(settle(api.get(QStringLiteral("me"))).value.value("account").isNull());
        // The log still holds the first login, so the last entry is the one to look at. It has no
        // `handled` because the service did not process it.
        QVERIFY(!sandbox.requests(QStringLiteral("login")).last().toObject().contains("handled"));
    }

    void faultsMatchByPathMethodAndCount()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        QVERIFY(greet(api));
        // The code is wrong on purpose: the service itself refuses it with 400, which cannot be
        // mistaken for the injected 500.
        const Params verify{{QStringLiteral("action"), QStringLiteral("verify_code")},
                            {QStringLiteral("code"), QStringLiteral("1")}};

        // Count 2 covers the next two matching posts. The read of "home" in between matches
        // neither path nor method and uses none of them up.
        QVERIFY(sandbox.injectFault({{"match", "vote_api"}, {"method", "POST"}, {"status", 500}, {"count", 2}})
                    .value("success")
                    .toBool());
        QCOMPARE(settle(api.get(QStringLiteral("home"))).status(), 200); // another path
        QCOMPARE(settle(api.form(QStringLiteral("vote_api"), verify)).status(), 500);
        QCOMPARE(settle(api.form(QStringLiteral("vote_api"), verify)).status(), 500);
        QCOMPARE(settle(api.form(QStringLiteral("vote_api"), verify)).status(), 400); // the service's own refusal

        // None of the five has been used when the faults are cleared, so the success below is due
        // to the clearing.
        sandbox.injectFault({{"match", "home"}, {"status", 500}, {"count", 5}});
        sandbox.clearFaults();
        QVERIFY(settle(api.get(QStringLiteral("home"))).ok());

        const QJsonObject bad = sandbox.injectFault({{"match", "home"}, {"cut", "sideways"}});
        QCOMPARE(bad.value("_status").toInt(), 400);
        // A fault that names a path but no effect is refused like the unknown kind of cut above,
        // so a typing error in a test does not pass unnoticed.
        QCOMPARE(sandbox.injectFault({{"match", "home"}}).value("_status").toInt(), 400);
    }

    // The message is compared in full and names the field or action at fault. Wrong type and
    // missing field both give 400, an unknown action 404, and a known action with the wrong method
    // 405.
    void badInputGetsAClearRefusal_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");

        QTest::newRow("malformed JSON") << QByteArray("POST") << "action=login" << QByteArray(R"({"identifier": "a)")
                                        << 400 << "The request body is not a JSON object.";
        QTest::newRow("JSON that is not an object") << QByteArray("POST") << "action=login" << QByteArray("[1,2]")
                                                    << 400 << "The request body is not a JSON object.";
        QTest::newRow("number for a text field")
            << QByteArray("POST") << "action=login" << QByteArray(R"({"identifier":712345678,"password":"x"})") << 400
            << "The field \"identifier\" must be text.";
        QTest::newRow("object for a text field")
            << QByteArray("POST") << "action=web" << QByteArray(R"({"path":{"a":1}})") << 400
            << "The field \"path\" must be text.";
        QTest::newRow("text for a number") << QByteArray("GET") << "action=award&id=twelve" << QByteArray() << 400
                                           << "The field \"id\" must be a whole number.";
        QTest::newRow("missing field") << QByteArray("GET") << "action=award" << QByteArray() << 400
                                       << "Say which award.";
        QTest::newRow("unknown action") << QByteArray("GET") << "action=launch" << QByteArray() << 404
                                        << "Unknown action \"launch\".";
        QTest::newRow("no action") << QByteArray("GET") << "" << QByteArray() << 400 << "The request names no action.";
        QTest::newRow("read sent as a write")
            << QByteArray("POST") << "action=home" << QByteArray("{}") << 405 << "\"home\" is read with GET.";
        QTest::newRow("write sent as a read")
            << QByteArray("GET") << "action=login" << QByteArray() << 405 << "\"login\" is sent with POST.";
        // 1100 * 1024 is 1126400 bytes, over the limit whether a megabyte is counted in thousands
        // or in 1024s. The JSON is well formed, so size is the reason for the refusal.
        QTest::newRow("more than 1 MB") << QByteArray("POST") << "action=login"
                                        << QByteArray(R"({"identifier":")") + QByteArray(1100 * 1024, 'x') +
                                               QByteArray(R"("})")
                                        << 413 << "The request is too large (at most 1 MB).";
    }

    void badInputGetsAClearRefusal()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        // The greeting provides the token for the raw request, which leaves the row's bad input as
        // the thing to refuse.
        QVERIFY(greet(api));

        // The path is relative and resolved against the base address; the row supplies the whole
        // query, which is empty in the case without an action.
        QUrl url = sandbox.baseUrl().resolved(QUrl(QStringLiteral("api/v1/app")));
        url.setQuery(query);
        const Raw answer = raw(url, method, body,
                               {{"X-Kelvora-Token", api.token()->toUtf8()},
                                {"X-Kelvora-Lang", "en"},
                                {"Content-Type", "application/json"}});
        QCOMPARE(answer.status, status);
        // The refusal must be JSON whatever was sent, because the client reads its message from
        // there.
        QVERIFY(answer.contentType.startsWith("application/json"));
        QCOMPARE(answer.json().value("success"), QJsonValue(false));
        QCOMPARE(answer.json().value("message").toString(), message);
        // And the service carries on.
        QVERIFY(settle(api.get(QStringLiteral("home"))).ok());
    }

    void browserPostShowsAPageAndLeavesItsOutcome()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("en"));
        QVERIFY(logIn(api, QStringLiteral("amina@example.com")).ok());

        // Posted as a browser would (no JSON asked for), without the form token.
        const Raw page =
            raw(sandbox.baseUrl().resolved(QUrl(QStringLiteral("voter/submit_vote"))), "POST", "election_id=1",
                {{"X-Kelvora-Token", api.token()->toUtf8()},
                 {"X-Kelvora-Lang", "en"},
                 {"Content-Type", "application/x-www-form-urlencoded"}});
        // The status is 200 although the vote was refused: a browser gets a page to show, and the
        // refusal is in its text.
        QCOMPARE(page.status, 200);
        QVERIFY(page.contentType.startsWith("text/html"));
        QVERIFY(page.body.contains("The form token is missing."));

        // The outcome is fetched with the same token the post carried, which is how it finds its
        // way from the page to the program.
        const auto flash = settle(api.get(QStringLiteral("flash")));
        QVERIFY(flash.ok());
        QCOMPARE(flash.value.value("ok"), QJsonValue(false));
        QCOMPARE(flash.value.value("text").toString(),
                 QStringLiteral("The form token is missing. Reload the screen and try again."));
        // Handed out once.
        const auto again = settle(api.get(QStringLiteral("flash")));
        // With nothing left to report the answer is still a success, with `ok` true and an empty
        // text, so a caller has to look at the text to know if there is something to show.
        QCOMPARE(again.value.value("ok"), QJsonValue(true));
        QCOMPARE(again.value.value("text").toString(), QString());
    }
};

// The network classes need an event loop but no window, so a core application will do.
QTEST_GUILESS_MAIN(TestSandboxFaults)
#include "tst_sandbox_faults.moc"
