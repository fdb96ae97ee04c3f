// The organizer screens' dialogs, opened over a page as the screens open them, and answered with the
// mouse and with the keyboard alone.
#include "page_harness.h"

#include <QPointer>
#include <QQmlExpression>
#include <QRegularExpression>

namespace {

// The scope of the calls: the asking page as `host`, and `take`, which keeps the dialogs' answers.
class Recorder : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *host MEMBER host CONSTANT)
public:
    QObject *host = nullptr;
    QVariantList answers;
    Q_INVOKABLE void take(const QVariant &answer) { answers.append(answer); }
};

struct Host
{
    PageHarness h;
    Recorder recorder;

    explicit Host(const QString &lang = QStringLiteral("en"))
    {
        h.state->api().setLang(lang);
        if (!h.open(QStringLiteral("qrc:/Kelvora/ui/common/ScreenPage.qml")))
            qWarning("the page did not open");
        recorder.host = h.page();
    }

    // Runs a call of `Ask` with `host` as the asking page; the dialog it opened, once it is open.
    QObject *ask(const QString &call)
    {
        QQmlExpression expression(qmlContext(h.page()), &recorder, call);
        QObject *dialog = expression.evaluate().value<QObject *>();
        if (expression.hasError())
            qWarning().noquote() << expression.error().toString();
        if (!dialog || !QTest::qWaitFor([&] { return dialog->property("opened").toBool(); }, 3000))
            return nullptr;
        return dialog;
    }

    QQuickItem *named(const QString &name) const { return h.find(name); }
    void key(Qt::Key key) const { QTest::keyClick(h.window.get(), key); }
    void type(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(h.window.get(), c.toLatin1());
    }
    bool answered(int count = 1) const
    {
        return QTest::qWaitFor([&] { return recorder.answers.size() == count; }, 3000);
    }
};

QColor confirmColour(QQuickItem *button)
{
    return button->property("background").value<QQuickItem *>()->property("color").value<QColor>();
}

} // namespace

class TestOrganizerDialogs : public QObject
{
    Q_OBJECT

private slots:
    // True only for the confirming button; its label is "Delete" and it is red unless said otherwise.
    void confirmAction_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        QTest::newRow("confirm") << "confirm" << true;
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("a press beside it") << "outside" << false;
        QTest::newRow("Enter on the focused cancel") << "enter" << false;
    }
    void confirmAction()
    {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        Host host;
        QPointer<QObject> dialog =
            host.ask("Ask.confirmAction(host, 'Delete', 'Delete the position Chair?', r => take(r))");
        QVERIFY(dialog);
        QQuickItem *confirm = host.named("dialogConfirm");
        QCOMPARE(confirm->property("text").toString(), QStringLiteral("Delete"));
        QCOMPARE(confirmColour(confirm), QColor("#D64545"));
        if (how == "confirm")
            host.h.click(confirm);
        else if (how == "cancel")
            host.h.click(host.named("dialogCancel"));
        else if (how == "escape")
            host.key(Qt::Key_Escape);
        else if (how == "enter")
            host.key(Qt::Key_Return);
        else
            QTest::mouseClick(host.h.window.get(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(host.answered());
        QCOMPARE(host.recorder.answers.first(), QVariant(answer));
        // Nothing is left behind once it closed.
        QVERIFY(QTest::qWaitFor([&] { return dialog.isNull(); }, 3000));
    }

    void confirmActionOptions()
    {
        Host host;
        QVERIFY(host.ask("Ask.confirmAction(host, 'Remove', 'Remove Asha?', r => take(r), "
                         "{ ok: 'Remove', danger: false })"));
        QQuickItem *confirm = host.named("dialogConfirm");
        QCOMPARE(confirm->property("text").toString(), QStringLiteral("Remove"));
        QCOMPARE(confirmColour(confirm), QColor("#6C63FF"));
        host.h.click(confirm);
        QVERIFY(host.answered());
        QCOMPARE(host.recorder.answers.first(), QVariant(true));
    }

    // A dialog whose page is closed goes with it, answering no more than "no".
    void dialogGoesWithItsPage()
    {
        Host host;
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        QPointer<QObject> dialog = host.ask("Ask.askText(host, 'Add a position', r => take(r))");
        QVERIFY(dialog);
        host.h.back();
        QVERIFY(QTest::qWaitFor([&] { return dialog.isNull(); }, 3000));
        QVERIFY(host.recorder.answers.size() <= 1);
        QVERIFY(host.recorder.answers.value(0).isNull());
    }

    // The typed text without the spaces around it; only spaces give ""; any other way out gives null;
    // Enter in the field does nothing by itself.
    void askText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QVariant>("answer");
        QTest::newRow("trimmed") << "  Mweka hazina " << true << QVariant("Mweka hazina");
        QTest::newRow("only spaces") << "   " << true << QVariant("");
        QTest::newRow("cancelled") << "Katibu" << false << QVariant();
    }
    void askText()
    {
        QFETCH(QString, typed);
        QFETCH(bool, save);
        QFETCH(QVariant, answer);
        Host host;
        QObject *dialog = host.ask("Ask.askText(host, 'Add a position', r => take(r), "
                                   "{ hint: 'e.g. Chairperson', initial: 'Chair' })");
        QVERIFY(dialog);
        QQuickItem *field = host.named("askTextField");
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("Chair"));
        QCOMPARE(field->property("placeholderText").toString(), QStringLiteral("e.g. Chairperson"));
        QMetaObject::invokeMethod(field, "selectAll");
        host.type(typed);
        host.key(Qt::Key_Return);
        // Still open, and not closing (a dialog that closes is no longer `opened` from the start).
        QVERIFY(dialog->property("opened").toBool());
        QVERIFY(host.recorder.answers.isEmpty());
        host.h.click(host.named(save ? "dialogSave" : "dialogCancel"));
        QVERIFY(host.answered());
        if (answer.isValid())
            QCOMPARE(host.recorder.answers.first(), answer);
        else
            QVERIFY(host.recorder.answers.first().isNull());
    }

    // The whole pick with the keyboard: arrows move the day, Page Up and Down the month, Enter goes on to
    // the clock, where Up and Down step a field, Right goes to the minutes, digits type them and Enter
    // picks.
    void pickDateTimeByKeyboard()
    {
        Host host;
        QVERIFY(host.ask("Ask.pickDateTime(host, new Date(2026, 2, 5, 14, 7), r => take(r))"));
        QVERIFY(host.named("dayGrid")->hasActiveFocus());
        QCOMPARE(host.named("monthTitle")->property("text").toString(), QStringLiteral("March 2026"));
        host.key(Qt::Key_Right); // 6 March
        host.key(Qt::Key_Down);  // 13 March
        host.key(Qt::Key_PageDown);
        host.key(Qt::Key_PageUp);
        host.key(Qt::Key_PageUp); // 13 February
        QCOMPARE(host.named("pickedDay")->property("text").toString(), QStringLiteral("Friday, February 13, 2026"));
        QCOMPARE(host.named("monthTitle")->property("text").toString(), QStringLiteral("February 2026"));
        host.key(Qt::Key_Return);
        QVERIFY(host.named("hourField")->hasActiveFocus());
        QCOMPARE(host.named("hourField")->property("value").toInt(), 14);
        host.key(Qt::Key_Up);
        host.key(Qt::Key_Right);
        QVERIFY(host.named("minuteField")->hasActiveFocus());
        host.type("45");
        QVERIFY(host.recorder.answers.isEmpty());
        host.key(Qt::Key_Enter);
        QVERIFY(host.answered());
        QCOMPARE(host.recorder.answers.first().toDateTime(), QDateTime(QDate(2026, 2, 13), QTime(15, 45)));
    }

    // Leaving either step answers null; without a start it begins at the next whole hour.
    void pickDateTimeCancelled()
    {
        Host host(QStringLiteral("sw"));
        QVERIFY(host.ask("Ask.pickDateTime(host, null, r => take(r))"));
        const QDateTime next = QDateTime::currentDateTime().addSecs(3600);
        QCOMPARE(host.named("hourField")->property("value").toInt(), next.time().hour());
        QCOMPARE(host.named("minuteField")->property("value").toInt(), 0);
        QVERIFY(host.named("monthTitle")->property("text").toString().endsWith(QString::number(next.date().year())));
        QCOMPARE(host.named("dialogOk")->property("text").toString(), QStringLiteral("Sawa"));
        host.key(Qt::Key_Escape);
        QVERIFY(host.answered());
        QVERIFY(host.recorder.answers.first().isNull());

        QVERIFY(host.ask("Ask.pickDateTime(host, null, r => take(r))"));
        host.key(Qt::Key_Return);
        QVERIFY(host.named("hourField")->hasActiveFocus());
        host.h.click(host.named("dialogCancel"));
        QVERIFY(host.answered(2));
        QVERIFY(host.recorder.answers.last().isNull());
    }

    // Days before the range cannot be picked with the mouse, and the month buttons stop at its ends.
    void pickDateTimeRange()
    {
        Host host;
        const int year = QDate::currentDate().year();
        QVERIFY(
            host.ask(QStringLiteral("Ask.pickDateTime(host, new Date(%1, 0, 1, 9, 0), r => take(r))").arg(year - 1)));
        QVERIFY(!host.named("prevMonth")->isEnabled());
        QVERIFY(host.named("nextMonth")->isEnabled());
        host.key(Qt::Key_Left);
        host.key(Qt::Key_PageUp);
        QCOMPARE(host.named("pickedDay")->property("text").toString().right(4), QString::number(year - 1));
        host.h.click(host.named("nextMonth"));
        QCOMPARE(host.named("monthTitle")->property("text").toString(), QStringLiteral("February %1").arg(year - 1));
        host.h.click(host.named("dialogOk"));
        host.h.click(host.named("dialogOk"));
        QVERIFY(host.answered());
        QCOMPARE(host.recorder.answers.first().toDateTime(), QDateTime(QDate(year - 1, 2, 1), QTime(9, 0)));
    }
};

QTEST_MAIN(TestOrganizerDialogs)
#include "tst_organizer_dialogs.moc"
