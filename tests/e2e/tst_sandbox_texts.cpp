// The stand-in service's own messages and pages in Swahili, which the program shows as they come:
// they use the program's words (a category is a "kipengele", abstaining is "Sijaamua", a room is a
// "chumba cha uchaguzi") and never a raw value of the service's ("admin", "voting").
#include "core/kelvora_api.h"
#include "sandbox_process.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {

// Fetches a page and waits for it: a local event loop runs until the reply has finished, then the
// whole body is read as UTF-8. Neither the HTTP status nor a network error is looked at, so a
// failed fetch shows only as a body without the expected text, perhaps an empty one.
QString page(const QUrl &url)
{
    QNetworkAccessManager net;
    QNetworkReply *reply = net.get(QNetworkRequest(url));
    QEventLoop loop;
    // The reply makes progress only while events are handled, so connecting before exec() cannot
    // miss its end.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QString body = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    return body;
}

// Takes two requests: the code gives the award's numeric id, and the id gives the award with its
// uuid, categories and nominees. A missing id turns into 0 and a missing award into an empty
// object, so a failure here surfaces only in the caller's checks.
QJsonObject musicAward(KelvoraApi &api)
{
    const auto found = settle(api.get(QStringLiteral("find"), {{QStringLiteral("code"), QStringLiteral("4CC1EF")}}));
    return settle(api.get(QStringLiteral("award"),
                          {{QStringLiteral("id"), QString::number(found.value.value("id").toInteger())}}))
        .value.value("award")
        .toObject();
}

// A category or candidate of 0 is sent as an empty field, not as "0": vote(award, 0, 0) posts both
// keys with no value. The award goes by its uuid, unlike the numeric id used to fetch it.
Params vote(const QJsonObject &award, qint64 category, qint64 candidate)
{
    return {{QStringLiteral("action"), QStringLiteral("send_code")},
            {QStringLiteral("award"), award.value("uuid").toString()},
            {QStringLiteral("category_id"), category ? QString::number(category) : QString()},
            {QStringLiteral("candidate_id"), candidate ? QString::number(candidate) : QString()},
            {QStringLiteral("phone"), QStringLiteral("0712000444")}};
}

} // namespace

class TestSandboxTexts : public QObject
{
    Q_OBJECT

private slots:
    void voteRefusalsNameACategoryAsTheProgramDoes()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("sw"));
        QVERIFY(greet(api));
        const QJsonObject award = musicAward(api);
        const QJsonArray categories = award.value("categories").toArray();
        const qint64 first = categories.at(0).toObject().value("id").toInteger();
        // Taken from the second category, so the id is a real one that does not belong to the
        // first.
        const qint64 otherNominee =
            categories.at(1).toObject().value("nominees").toArray().at(0).toObject().value("id").toInteger();

        // The rows go from nothing chosen, through a category id that is not there, to a category
        // and a nominee that both exist but do not match.
        const QList<QPair<Params, QString>> cases{
            {vote(award, 0, 0), QStringLiteral("Taja kipengele na mgombea.")},
            {vote(award, 999999, otherNominee), QStringLiteral("Kipengele hiki hakipo.")},
            {vote(award, first, otherNominee), QStringLiteral("Mgombea huyu hayupo kwenye kipengele hiki.")},
        };
        for (const auto &[fields, message] : cases)
            QCOMPARE(settle(api.form(QStringLiteral("vote_api"), fields)).message(), message);
    }

    void meetingAndRoomRefusalsUseTheProgramsWords()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi amina(sandbox.baseUrl());
        amina.setLang(QStringLiteral("sw"));
        const auto login = logIn(amina, QStringLiteral("amina@example.com"));
        QVERIFY(login.ok());
        const qint64 motion =
            settle(amina.get(QStringLiteral("my_meeting"))).value.value("current").toObject().value("id").toInteger();
        // All but the choice is what a proper vote would carry, the token from this login
        // included, so the refusal is about "maybe".
        const auto maybe = settle(amina.form(QStringLiteral("voter/meeting"),
                                             {{QStringLiteral("action"), QStringLiteral("vote")},
                                              {QStringLiteral("motion_id"), QString::number(motion)},
                                              {QStringLiteral("choice"), QStringLiteral("maybe")},
                                              {QStringLiteral("csrf_token"), login.value.value("csrf").toString()}}));
        QCOMPARE(maybe.message(), QStringLiteral("Chagua Ndiyo, Hapana au Sijaamua."));

        // An account without a room; then an organizer of another room answering as a member.
        KelvoraApi admin(sandbox.baseUrl());
        admin.setLang(QStringLiteral("sw"));
        QVERIFY(logIn(admin, QStringLiteral("admin@example.com")).ok());
        QCOMPARE(settle(admin.get(QStringLiteral("results"))).message(),
                 QStringLiteral("Akaunti yako haina chumba cha uchaguzi."));

        KelvoraApi sara(sandbox.baseUrl());
        sara.setLang(QStringLiteral("sw"));
        QVERIFY(logIn(sara, QStringLiteral("sara@example.com")).ok());
        // Stays 0 when no title matches, and the check after the loop then stops the test before a
        // decision is asked for.
        qint64 online = 0;
        for (const QJsonValue &item : settle(sara.get(QStringLiteral("home"))).value.value("voting_now").toArray()) {
            if (item.toObject().value("title").toString().startsWith(QLatin1String("Tuwe na mkutano")))
                online = item.toObject().value("id").toInteger();
        }
        QVERIFY(online > 0);
        const QJsonObject decision =
            settle(sara.get(QStringLiteral("decision"), {{QStringLiteral("d"), QString::number(online)}}))
                .value.value("decision")
                .toObject();
        // The decision's own token and its first option are sent back, which leaves membership as
        // the thing to refuse.
        const auto asMember = settle(
            sara.form(QStringLiteral("decision?d=%1").arg(online),
                      {{QStringLiteral("d"), QString::number(online)},
                       {QStringLiteral("token"), decision.value("token").toString()},
                       {QStringLiteral("option"),
                        QString::number(decision.value("options").toArray().at(0).toObject().value("id").toInteger())},
                       {QStringLiteral("action"), QStringLiteral("member")}}));
        QCOMPARE(asMember.message(),
                 QStringLiteral("Ni wanachama wa chumba hiki cha uchaguzi tu wanaoweza kujibu bila SMS."));
    }

    void webPagesShowNamesNotRawValues()
    {
        SandboxProcess sandbox;
        QVERIFY2(sandbox.isReady(), qPrintable(sandbox.errorString()));
        KelvoraApi api(sandbox.baseUrl());
        api.setLang(QStringLiteral("sw"));
        QVERIFY(logIn(api, QStringLiteral("sara@example.com")).ok());

        const auto web = settle(api.post(QStringLiteral("web"), {{QStringLiteral("path"), QStringLiteral("support")}}));
        QVERIFY(web.ok());
        // page() uses a new network manager without cookies, so the sign-in has to come from the
        // address itself.
        const QString signedIn = page(QUrl(web.value.value("url").toString()));
        QVERIFY2(signedIn.contains(QStringLiteral("Umeingia kama Sara Mrema (Msimamizi)")), qPrintable(signedIn));
        // Means something only after the check above: an empty page would pass it too.
        QVERIFY(!signedIn.contains(QStringLiteral("(admin)")));
        QVERIFY(page(sandbox.baseUrl().resolved(QUrl(QStringLiteral("download"))))
                    .contains(QStringLiteral("ambayo sandbox haiigi.")));

        const QString award = page(sandbox.baseUrl().resolved(QUrl(QStringLiteral("vote/4CC1EF"))));
        QVERIFY2(award.contains(QStringLiteral("Kura zinaendelea")), qPrintable(award));
        // The body is raw HTML, so the separator is looked for as its entity, not as the dot a
        // browser draws.
        QVERIFY(!award.contains(QStringLiteral("&middot; voting")));
    }
};

// Needs no display, yet still creates the application object that the event loops and network
// calls rely on.
QTEST_GUILESS_MAIN(TestSandboxTexts)
#include "tst_sandbox_texts.moc"
