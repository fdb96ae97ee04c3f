// The organizer's member list against the stand-in service, with a member's own client beside it on the
// same service: a pasted list checked and added (one row repeated, one number bad), the new member
// logging in with the invitation's password and seeing the ballot; the service's rules for one member
// (a number already a member's or an organizer's, the plan's limit, a voter who stays).
#include "sandbox_process.h"
#include "sandbox_session.h"
#include "ui/organizer_screens/members/members_screen.h"
#include "ui/organizer_screens/members/paste_screen.h"
#include "ui/voter_screens/voter_home.h"

#include <QTest>

#include <memory>

namespace {

QStringList names(MembersScreen *screen)
{
    QStringList out;
    for (const QVariantMap &row : screen->rows()->rows())
        out << row.value("name").toString();
    return out;
}

bool settled(MembersScreen *screen)
{
    return QTest::qWaitFor([&] { return !screen->busy() && screen->loader()->inFlight() == 0; }, 10000);
}

qint64 count(MembersScreen *screen, const char *key)
{
    const QJsonObject answer = screen->loader()->result().toJsonObject();
    return answer.value("counts").toObject().value(QLatin1String(key)).toInteger();
}

} // namespace

class TestMemberListFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxProcess> m_sandbox;

private slots:
    void init()
    {
        m_sandbox = std::make_unique<SandboxProcess>();
        QVERIFY2(m_sandbox->isReady(), qPrintable(m_sandbox->errorString()));
    }
    void cleanup() { m_sandbox.reset(); }

    void pastedMemberSeesTheBallot()
    {
        SandboxSession organizer(m_sandbox->baseUrl(), "mussa@example.com");
        auto *members = organizer.loaded<MembersScreen>("MembersScreen {}");
        const qint64 before = count(members, "all");
        QVERIFY(before > 20);
        QVERIFY(!members->csrf().isEmpty());

        auto *paste = organizer.make<PasteScreen>("PasteScreen {}");
        paste->setCsrf(members->csrf());
        paste->setReloads(members->loader());
        paste->setText(QStringLiteral("Zawadi Mushi 0713 000 111\r\n"
                                      "Yusuf Ali, +255 713 000 222\n"
                                      "Zawadi tena\t0713000111\n"
                                      "Halima Said 07130\n"
                                      "1. Kheri Mwita 0713-000-444\n"));
        QVERIFY(await(paste->checkNow()));
        QCOMPARE(paste->ready(), 3);
        QCOMPARE(paste->problems(), QVariantList({QVariantMap{{"kind", "repeated"}, {"count", 1}},
                                                  QVariantMap{{"kind", "problem"}, {"count", 1}}}));
        const QVariantList rows = paste->previewRows();
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(1).toMap().value("title").toString(), QStringLiteral("Yusuf Ali  0713000222"));
        QCOMPARE(rows.at(4).toMap().value("title").toString(), QStringLiteral("Kheri Mwita  0713000444"));
        QVERIFY(!rows.at(2).toMap().value("ready").toBool());
        QVERIFY(!rows.at(3).toMap().value("ready").toBool());
        // Checking added nobody.
        members->loader()->reload();
        QVERIFY(settled(members));
        QCOMPARE(count(members, "all"), before);

        QVERIFY(await(paste->addNow()));
        QVERIFY(settled(members));
        QCOMPARE(count(members, "all"), before + 3);
        QVERIFY(names(members).contains("Yusuf Ali"));

        // The same list again: every one of them is in now.
        paste->setText(paste->text() + QLatin1Char(' '));
        QVERIFY(await(paste->checkNow()));
        QCOMPARE(paste->ready(), 0);
        QCOMPARE(paste->problems().at(0).toMap().value("kind").toString(), QStringLiteral("exists"));

        // The member's own client: the invitation's password, then the ballot.
        const QString password = m_sandbox->smsCode("0713000222");
        QCOMPARE(password.size(), 6);
        SandboxSession yusuf(m_sandbox->baseUrl());
        await(yusuf.state->login("0713000222", password));
        QCOMPARE(yusuf.state->account()->value("name").toString(), QStringLiteral("Yusuf Ali"));
        std::unique_ptr<VoterHome> home(yusuf.loaded<VoterHome>("VoterHome {}"));
        QVERIFY(home->loader()->hasResult());
        QCOMPARE(home->ballot().value("positions").toList().size(), 5);
    }

    // One member at a time: a number already a member's or an organizer's is refused in the sheet; a
    // status change and a removal; a member who voted stays; the plan's 50th member is the last.
    void oneMemberRules()
    {
        SandboxSession organizer(m_sandbox->baseUrl(), "mussa@example.com");
        auto *members = organizer.loaded<MembersScreen>("MembersScreen {}");
        QVERIFY(!await(members->addNow("Amina tena", "+255 712 345 678", "", true)));
        QVERIFY2(members->addError().contains("already a member"), qPrintable(members->addError()));
        QVERIFY(!await(members->addNow("Mussa", "0715000111", "", true)));
        QVERIFY2(members->addError().contains("organizer"), qPrintable(members->addError()));

        QVERIFY(await(members->addNow("Rehema Kweka", "0713 111 222", "", false)));
        QVERIFY(settled(members));
        members->search()->setText(QStringLiteral(" KWEKA "));
        members->search()->submit();
        QVERIFY(settled(members));
        QCOMPARE(names(members), QStringList{"Rehema Kweka"});
        QCOMPARE(members->rows()->rows().at(0).value("line").toString(), QStringLiteral("0713111222 · Pending"));
        const QString id = members->rows()->rows().at(0).value("id").toString();
        QVERIFY(await(members->setStatusNow(id, "registered")));
        QVERIFY(settled(members));
        QCOMPARE(members->rows()->rows().at(0).value("line").toString(), QStringLiteral("0713111222 · Registered"));
        QVERIFY(await(members->removeNow(id)));
        QVERIFY(settled(members));
        QVERIFY(names(members).isEmpty());

        // A member who voted is not removed.
        members->search()->setText(QString());
        members->search()->submit();
        QVERIFY(settled(members));
        QString voter;
        for (const QJsonObject &m : members->members()) {
            if (m.value("voted").toBool())
                voter = QString::number(m.value("id").toInteger());
        }
        QVERIFY(!voter.isEmpty());
        QVERIFY(!await(members->removeNow(voter)));

        // The plan takes 50: fill it, and the next is refused.
        qint64 n = count(members, "all");
        for (int i = 0; n < 50; ++i, ++n)
            QVERIFY(await(members->addNow(QStringLiteral("Mjumbe %1").arg(i),
                                          QStringLiteral("07139%1").arg(i, 5, 10, QLatin1Char('0')), "", false)));
        QVERIFY(!await(members->addNow("Mmoja zaidi", "0713999999", "", false)));
        QVERIFY2(members->addError().contains("plan"), qPrintable(members->addError()));
    }
};

QTEST_MAIN(TestMemberListFlow)
#include "tst_member_list_flow.moc"
