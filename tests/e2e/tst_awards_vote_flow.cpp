// The public awards end to end against the stand-in service: search, the "top" list, an award's page,
// a vote by phone with the code from the service's SMS outbox (a wrong code first), the notice and the
// count after the page reloads; and a members-only room found by its code in the Vote tab.
#include "awards_fixtures.h"
#include "page_harness.h"
#include "sandbox_process.h"
#include "wait.h"

#include <QRegularExpression>

namespace {

const QString listPage = QStringLiteral("qrc:/Kelvora/ui/awards_screens/AwardsScreenPage.qml");
const QString votePage = QStringLiteral("qrc:/Kelvora/ui/vote_screen/VoteScreenPage.qml");

// A harness whose session talks to the sandbox and has greeted it.
bool joinSandbox(PageHarness &h, SandboxProcess &sandbox)
{
    if (!sandbox.isReady()) {
        qWarning().noquote() << sandbox.errorString();
        return false;
    }
    h.state = std::make_unique<AppState>(sandbox.baseUrl(), h.fakes.platform());
    h.fakes.store.values.insert("lang", "en");
    await(h.state->start());
    return h.state->ready();
}

QQuickItem *cardOf(PageHarness &h, const QString &name)
{
    for (QQuickItem *item : h.items()) {
        const QVariant info = item->property("info");
        if (item->property("tappable").isValid() && info.toMap().value("name").toString() == name &&
            PageHarness::shown(item))
            return item;
    }
    return nullptr;
}

// The votes of the nominee whose card holds `control` ("1,520 votes" -> 1520); -1 when not shown.
int votesBeside(QQuickItem *control)
{
    QQuickItem *card = control->parentItem()->parentItem();
    QQuickItem *votes = card->findChild<QQuickItem *>("votes");
    if (!votes || !PageHarness::shown(votes))
        return -1;
    return votes->property("text").toString().remove(QRegularExpression("[^0-9]")).toInt();
}

} // namespace

class TestAwardsVoteFlow : public QObject
{
    Q_OBJECT

private slots:
    void searchTopAndVote()
    {
        SandboxProcess sandbox;
        PageHarness h;
        QVERIFY(joinSandbox(h, sandbox));
        QVERIFY(h.open(listPage, 420, 1000));

        // Search on submit.
        QTRY_VERIFY(cardOf(h, "Tuzo za Walimu Bora 2024"));
        h.find("searchField")->forceActiveFocus();
        typeText(h.window.get(), "  muziki ");
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QTRY_VERIFY(!cardOf(h, "Tuzo za Walimu Bora 2024"));
        QTRY_VERIFY(cardOf(h, "Tuzo za Muziki Tanzania 2025"));

        // "top": ranked cards with the people who voted.
        h.find("searchField")->forceActiveFocus();
        QTest::keyClick(h.window.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(h.window.get(), Qt::Key_Delete);
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QMetaObject::invokeMethod(h.find("phaseChips"), "positionViewAtEnd");
        h.click(h.find("chip_top"));
        QTRY_VERIFY(cardOf(h, "Tuzo za Muziki Tanzania 2025") &&
                    cardOf(h, "Tuzo za Muziki Tanzania 2025")->property("info").toMap().value("rank").toInt() > 0);
        QQuickItem *music = cardOf(h, "Tuzo za Muziki Tanzania 2025");
        QCOMPARE(music->property("info").toMap().value("rank").toInt(), 1);
        QVERIFY(music->property("info").toMap().value("votedText").toString().endsWith("people voted"));

        // The award page.
        h.click(music);
        QTRY_COMPARE(h.depth(), 3);
        QQuickItem *vote = nullptr;
        QTRY_VERIFY((vote = h.find("voteButton")) && PageHarness::shown(vote));
        // The push has ended (no input while the stack moves).
        QVERIFY(h.settled());
        // The first vote button inside the window.
        for (QQuickItem *button : h.all("voteButton")) {
            const QPointF at = button->mapToScene({0, 0});
            if (PageHarness::shown(button) && at.y() > 0 && at.y() + button->height() < h.window->height()) {
                vote = button;
                break;
            }
        }
        const QString nominee = vote->parentItem()->parentItem()->property("nominee").toMap().value("name").toString();
        const int before = votesBeside(vote);
        QVERIFY(before >= 0);
        h.click(vote);

        // The phone step: a number of our own, then a wrong code, then the right one.
        const QString phone = "0744 000 111";
        QQuickItem *phoneField = nullptr;
        QTRY_VERIFY((phoneField = h.find("phoneField")) && PageHarness::shown(phoneField));
        typeText(h.window.get(), phone);
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QQuickItem *codeField = h.find("codeField");
        QTRY_VERIFY(PageHarness::shown(codeField));
        const QString code = sandbox.smsCode(phone);
        QCOMPARE(code.size(), 6);
        const QString wrong = code == "000000" ? "111111" : "000000";
        codeField->forceActiveFocus();
        typeText(h.window.get(), wrong);
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QQuickItem *box = h.find("messageBox");
        QTRY_VERIFY(!h.find("confirmVote")->isEnabled() || PageHarness::shown(box));
        QTRY_VERIFY(h.find("confirmVote")->isEnabled());
        QVERIFY(PageHarness::shown(box));
        QCOMPARE(box->property("color").value<QColor>(), QColor("#FDECEC"));
        QVERIFY(PageHarness::shown(codeField));

        codeField->forceActiveFocus();
        QTest::keyClick(h.window.get(), Qt::Key_A, Qt::ControlModifier);
        typeText(h.window.get(), code);
        h.click(h.find("confirmVote"));
        QQuickItem *notice = h.find("voteNotice");
        QTRY_VERIFY(PageHarness::shown(notice));
        QVERIFY(!h.find("noticeText")->property("text").toString().isEmpty());
        // The page loads again: the same nominee's card shows one vote more.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QQuickItem *button : h.all("voteButton")) {
                    if (button->parentItem()->parentItem()->property("nominee").toMap().value("name") == nominee &&
                        votesBeside(button) == before + 1)
                        return true;
                }
                return false;
            }(),
            10000);
    }

    void membersOnlyRoomAsksToLogIn()
    {
        SandboxProcess sandbox;
        PageHarness h;
        QVERIFY(joinSandbox(h, sandbox));
        QVERIFY(h.open(votePage, 420, 1000));
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = h.find("codeField")) && PageHarness::shown(field));
        field->forceActiveFocus();
        typeText(h.window.get(), "b7a2c9");
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QObject *dialog = h.page()->property("dialog").value<QObject *>();
        QTRY_VERIFY(dialog->property("opened").toBool());
        QVERIFY(!dialog->property("title").toString().isEmpty());
        h.click(h.find("dialogLogin"));
        QTRY_COMPARE(h.depth(), 3);
        QCOMPARE(h.top()->objectName(), QString("loginPage"));
    }

    void awardCodeOpensItsPage()
    {
        SandboxProcess sandbox;
        PageHarness h;
        QVERIFY(joinSandbox(h, sandbox));
        QVERIFY(h.open(votePage, 420, 1000));
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = h.find("codeField")) && PageHarness::shown(field));
        field->forceActiveFocus();
        typeText(h.window.get(), "4cc1ef");
        h.click(h.find("openCode"));
        QTRY_COMPARE(h.depth(), 3);
        QTRY_VERIFY(h.visibleTexts().contains("Tuzo za Muziki Tanzania 2025"));

        // A code that matches nothing: the service's message as an error toast, the code kept.
        // Back to a fresh vote tab.
        QMetaObject::invokeMethod(h.window.get(), "build");
        QTRY_COMPARE(h.depth(), 2);
        // The new page's field (the old page lingers in the window until it is deleted).
        QTRY_VERIFY((field = h.find("codeField", h.page())) && PageHarness::shown(field));
        field->forceActiveFocus();
        typeText(h.window.get(), "ABCDEF99");
        QTest::keyClick(h.window.get(), Qt::Key_Return);
        QTRY_VERIFY(h.toastShown() && !h.toastOk());
        QCOMPARE(field->property("text").toString(), QString("ABCDEF99"));
    }
};

QTEST_MAIN(TestAwardsVoteFlow)
#include "tst_awards_vote_flow.moc"
