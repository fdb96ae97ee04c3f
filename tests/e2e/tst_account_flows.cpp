// Logging in, choosing an account, logging out and switching language against the stand-in service,
// through the login, account-choice and account screens, with the shell's choice of the own tab.
#include "core/app_state.h"
#include "fakes.h"
#include "sandbox_process.h"
#include "ui/account_screen/account_screen.h"
#include "ui/auth_screens/choose_account_screen.h"
#include "ui/auth_screens/login_screen.h"
#include "ui/common/toasts.h"
#include "ui/shell/shell.h"
#include "wait.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The order of the members matters: they are destroyed from last to first, so the shell goes
// before the state it points to, and the state before the platform and the service it uses.
struct Session
{
    SandboxProcess sandbox;
    FakePlatform fakes;
    std::unique_ptr<AppState> state;
    std::unique_ptr<Shell> shell;

    // Returns false when the service did not come up or the state is not ready after its start.
    // The shell gets the state only once that start has been awaited; the state stays owned here.
    bool start()
    {
        if (!sandbox.isReady())
            return false;
        state = std::make_unique<AppState>(sandbox.baseUrl(), fakes.platform());
        await(state->start());
        shell = std::make_unique<Shell>();
        shell->setState(state.get());
        return state->ready();
    }
};

} // namespace

// Each test starts a Session of its own, so logins and request counts do not carry over. The
// screens and the shell share one AppState, which is how a login made on one screen shows on the
// others.
class TestAccountFlows : public QObject
{
    Q_OBJECT

private slots:
    void voterOfThePrivateRoomGetsTheBallot()
    {
        Session s;
        QVERIFY2(s.start(), qPrintable(s.sandbox.errorString()));
        QCOMPARE(s.shell->ownScreen(), Shell::Guest);

        LoginScreen login;
        login.setState(s.state.get());
        QSignalSpy loggedIn(&login, &LoginScreen::loggedIn);
        // The spaces around the number are meant: the login must succeed all the same, and the
        // account's line below shows the number without them.
        login.setIdentifier(QStringLiteral(" 0712345678 "));
        login.setPassword(QStringLiteral("kura1234"));
        login.submit();
        QVERIFY(loggedIn.wait(20000));
        QCOMPARE(s.state->type(), QStringLiteral("voter"));
        // Checked before the next line reads through it. A room that is not public is what leads
        // the shell to the ballot.
        QVERIFY(s.state->room());
        QVERIFY(s.state->room()->value("type").toString() != QStringLiteral("public"));
        QCOMPARE(s.shell->ownScreen(), Shell::Ballot);

        AccountScreen account;
        account.setState(s.state.get());
        QCOMPARE(account.name(), QStringLiteral("Amina Juma"));
        QCOMPARE(account.roleLine(), QStringLiteral("Mpiga kura · 0712345678"));
        QCOMPARE(account.roomName(), QStringLiteral("Walimu Mbeya SACCOS: Uchaguzi 2025"));

        // Logging out ends the session on the service too.
        account.logout();
        QTRY_VERIFY_WITH_TIMEOUT(!account.loggingOut(), 20000);
        QVERIFY(!account.signedIn());
        QCOMPARE(s.shell->ownScreen(), Shell::Guest);
        // Asks the service anew. Had only this side forgotten the session, the account would come
        // back here.
        await(s.state->refresh());
        QVERIFY(!s.state->account());
    }

    // A password that fits two accounts does not log in by itself: the login screen hands out the
    // choices, and the state has no account until one is picked.
    void phoneWithTwoAccountsChoosesTheOrganizer()
    {
        Session s;
        QVERIFY2(s.start(), qPrintable(s.sandbox.errorString()));
        LoginScreen login;
        login.setState(s.state.get());
        QSignalSpy choice(&login, &LoginScreen::choiceNeeded);
        QSignalSpy loggedIn(&login, &LoginScreen::loggedIn);
        login.setIdentifier(QStringLiteral("0754222333"));
        login.setPassword(QStringLiteral("kura1234"));
        login.submit();
        QVERIFY(choice.wait(20000));
        const QVariantList choices = choice.at(0).at(0).toList();
        QCOMPARE(choices.size(), 2);
        QVERIFY(!s.state->account());

        ChooseAccountScreen chooser;
        chooser.setState(s.state.get());
        chooser.setChoices(choices);
        // The organizer is found by type, so the test does not depend on the order of the answer.
        // The index serves for the chooser's rows too, which keep the order of the choices.
        int organizer = -1;
        for (int i = 0; i < choices.size(); ++i) {
            if (choices.at(i).toMap().value("type").toString() == QStringLiteral("admin"))
                organizer = i;
        }
        QVERIFY(organizer >= 0);
        QCOMPARE(chooser.rows().at(organizer).toMap().value("icon").toString(), QStringLiteral("admin_panel_settings"));
        QSignalSpy chosen(&chooser, &ChooseAccountScreen::chosen);
        chooser.pick(organizer);
        QVERIFY(chosen.wait(20000));
        // The two screens do not know each other here, so the test passes the outcome on. The
        // login screen then has reported loggedIn once and is no longer busy.
        login.choiceClosed(true);
        QCOMPARE(loggedIn.size(), 1);
        QVERIFY(!login.busy());
        QCOMPARE(s.state->type(), QStringLiteral("admin"));
        QCOMPARE(s.state->account()->value("name").toString(), QStringLiteral("Neema Mwakalinga"));
        QCOMPARE(s.shell->ownScreen(), Shell::Organizer);

        // The same key cannot be used twice: the service refuses and the list stays for another try.
        Toasts toasts(nullptr);
        chooser.setToasts(&toasts);
        QSignalSpy failed(&chooser, &ChooseAccountScreen::failed);
        chooser.pick(organizer);
        QVERIFY(failed.wait(20000));
        QVERIFY(toasts.shown());
        QVERIFY(!toasts.ok());
        QVERIFY(!toasts.text().isEmpty());
        // The refused second try leaves the account from the first one signed in.
        QCOMPARE(s.state->type(), QStringLiteral("admin"));
    }

    void wrongPasswordAndLanguageSwitch()
    {
        Session s;
        QVERIFY2(s.start(), qPrintable(s.sandbox.errorString()));
        LoginScreen login;
        login.setState(s.state.get());
        login.setIdentifier(QStringLiteral("0712345678"));
        // Unlike the identifier, the password is not trimmed: a space may belong to it, so this
        // one is wrong.
        login.setPassword(QStringLiteral("kura1234 ")); // a space the account's password does not have
        login.submit();
        QTRY_VERIFY_WITH_TIMEOUT(!login.busy(), 20000);
        const QString swahili = login.error();
        QVERIFY(!swahili.isEmpty());
        QVERIFY(!s.state->account());

        AccountScreen account;
        account.setState(s.state.get());
        // Kept from before the switch, since a new language has to change the shell's identity.
        const QString identity = s.shell->identity();
        account.setLang(QStringLiteral("en"));
        QCOMPARE(s.state->lang(), QStringLiteral("en"));
        QCOMPARE(s.fakes.store.values.value("lang"), QStringLiteral("en"));
        QVERIFY(s.shell->identity() != identity);
        QCOMPARE(account.links().at(0).toMap().value("label").toString(), QStringLiteral("Join an election"));

        // The service now answers in English too.
        login.submit();
        QTRY_VERIFY_WITH_TIMEOUT(!login.busy(), 20000);
        QVERIFY(!login.error().isEmpty());
        // The fields are the same as in the first try, so only the language can make the two
        // messages differ.
        QVERIFY(login.error() != swahili);

        // Empty fields are sent, and the service's own message is shown.
        login.setIdentifier(QString());
        login.setPassword(QString());
        login.submit();
        QTRY_VERIFY_WITH_TIMEOUT(!login.busy(), 20000);
        QVERIFY(!login.error().isEmpty());
        // Two tries with the wrong password and one with empty fields: had the screen held back
        // the empty one, the count would be 2.
        QCOMPARE(s.sandbox.requestCount(QStringLiteral("login")), 3);
    }
};

QTEST_MAIN(TestAccountFlows)
#include "tst_account_flows.moc"
