/*
 * Takes one order through its payment as steps held in `m_step`, either by a prompt sent to a
 * phone or by payment details typed in by hand. `ready` picks the first step from the answer, so
 * `setAnswer` has to come before it. A sent prompt leads to `wait`, where the timer's ticks ask
 * for the outcome until it is settled or the checks run out; `retryNow` takes up an unsettled
 * prompt again. Calls to the service suspend, so after each one the code tests that the sheet
 * still lives and is still at the same step.
 */
#include "ui/organizer_screens/plans/pay_sheet.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "core/notifications.h"
#include "core/platform.h"
#include "ui/organizer_screens/plans/plans_rules.h"

#include <QPointer>

namespace {
const QString choose = QStringLiteral("choose");
const QString phone = QStringLiteral("phone");
const QString waiting = QStringLiteral("wait");
const QString done = QStringLiteral("done");
const QString failedStep = QStringLiteral("failed");
const QString sent = QStringLiteral("sent");
const QString manual = QStringLiteral("manual");
} // namespace

PaySheet::PaySheet(QObject *parent)
    : Screen(parent)
{
    m_timer.setInterval(4000);
    connect(&m_timer, &QTimer::timeout, this, &PaySheet::tick);
}

void PaySheet::setAnswer(const QVariantMap &answer)
{
    m_answer = answer;
    emit inputsChanged();
}

void PaySheet::setOrder(const QVariantMap &order)
{
    m_order = order;
    emit inputsChanged();
}

// The payer is the organizer, most likely: the phone the service proposes and the account's name.
void PaySheet::ready()
{
    const QVariantMap pay = fields::object(m_answer, "pay");
    m_step = autoPay() ? choose : manual;
    m_promptPhone = fields::text(pay, "phone");
    m_senderPhone = m_promptPhone;
    if (state() && state()->account())
        m_senderName = fields::text(*state()->account(), "name");
    emit stepChanged();
    emit fieldsChanged();
    emit busyChanged();
}

void PaySheet::setPromptPhone(const QString &v)
{
    if (v != m_promptPhone) {
        m_promptPhone = v;
        emit fieldsChanged();
    }
}

void PaySheet::setTransactionId(const QString &v)
{
    if (v != m_transactionId) {
        m_transactionId = v;
        emit fieldsChanged();
    }
}

void PaySheet::setSenderName(const QString &v)
{
    if (v != m_senderName) {
        m_senderName = v;
        emit fieldsChanged();
    }
}

void PaySheet::setSenderPhone(const QString &v)
{
    if (v != m_senderPhone) {
        m_senderPhone = v;
        emit fieldsChanged();
    }
}

bool PaySheet::canGoBack() const
{
    // Where payment by prompt is not offered, the manual step is the first and has nothing behind
    // it. While a send is on its way its answer decides the next step, so there is no going back.
    return !m_busy && (m_step == phone || (m_step == manual && autoPay()));
}

// Three-valued: true once paid, false when the try has ended otherwise, and an invalid QVariant
// while it is still open. `sent` gives false too: the details were handed in, but no completed
// outcome was seen.
QVariant PaySheet::result() const
{
    if (m_step == done)
        return true;
    if (m_step == failedStep || m_step == sent)
        return false;
    return {};
}

bool PaySheet::autoPay() const
{
    return fields::flag(fields::object(m_answer, "pay"), "auto");
}

QString PaySheet::planName() const
{
    return fields::text(m_order, "plan");
}

QString PaySheet::amountText() const
{
    return QStringLiteral("TZS ") + plans_rules::money(fields::number(m_order, "amount"));
}

QString PaySheet::creditLine() const
{
    const double credit = fields::number(m_order, "credit");
    if (credit <= 0 || !state())
        return {};
    return state()->t(QStringLiteral("pay_credit"), {{QStringLiteral("a"), plans_rules::money(credit)}});
}

QString PaySheet::lipa() const
{
    return fields::text(fields::object(m_answer, "pay"), "lipa");
}

QString PaySheet::lipaName() const
{
    return fields::text(fields::object(m_answer, "pay"), "lipa_name");
}

QString PaySheet::lipaStep() const
{
    return state() ? state()->t(QStringLiteral("pay_lipa_step"),
                                {{QStringLiteral("a"), plans_rules::money(fields::number(m_order, "amount"))}})
                   : QString();
}

void PaySheet::setCheckInterval(int ms)
{
    m_timer.setInterval(ms);
    emit checksChanged();
}

void PaySheet::setMaxChecks(int n)
{
    m_maxChecks = n;
    emit checksChanged();
}

QString PaySheet::page() const
{
    return fields::text(fields::object(m_answer, "pay"), "page");
}

void PaySheet::setStep(const QString &step, const QString &message)
{
    m_step = step;
    m_resultMessage = message;
    setError({});
    emit stepChanged();
    emit busyChanged();
}

void PaySheet::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void PaySheet::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void PaySheet::chooseAuto()
{
    if (m_step == choose && !m_busy)
        setStep(phone);
}

void PaySheet::chooseManual()
{
    if (m_step == choose && !m_busy)
        setStep(manual);
}

void PaySheet::back()
{
    if (canGoBack())
        setStep(choose);
}

void PaySheet::sendPrompt()
{
    // The returned task can be dropped: a QCoro coroutine starts at once and runs on to its end
    // without its Task being held.
    sendPromptNow();
}

void PaySheet::sendManual()
{
    sendManualNow();
}

void PaySheet::retry()
{
    retryNow();
}

QCoro::Task<bool> PaySheet::sendPromptNow()
{
    if (m_busy || m_step != phone)
        co_return false;
    // Set before the first suspension, so a second tap finds the sheet busy and sends no second
    // prompt.
    setBusy(true);
    setError({});
    const Params form = plans_rules::payFields(
        {{QStringLiteral("pay_action"), QStringLiteral("auto")}, {QStringLiteral("phone"), m_promptPhone.trimmed()}},
        fields::text(m_answer, "csrf"), m_order);
    const QString path = page();
    // The sheet may be destroyed while the call is on its way. `self` is null then, so it has to
    // be tested before any member is touched.
    QPointer<PaySheet> self(this);
    QJsonObject answer;
    try {
        answer = co_await state()->api().form(path, form);
    } catch (const ApiException &error) {
        if (!self)
            co_return false;
        setBusy(false);
        if (error.unauthorized)
            state()->refreshQuietly();
        setError(error.message);
        co_return false;
    }
    if (!self)
        co_return false;
    setBusy(false);
    // The prompt's answer belongs to the step that sent it.
    if (m_step != phone)
        co_return false;
    m_reference = fields::text(answer, "reference");
    // Until an outcome is known, `retryNow` asks about this reference instead of beginning a new
    // payment.
    m_referenceSettled = false;
    wait();
    co_return true;
}

void PaySheet::wait()
{
    // A new round number: a check begun in an earlier wait no longer matches it and is dropped
    // when it returns. Such a check does not clear `m_checking`, so that is done here, or the new
    // wait could stay blocked.
    ++m_wait;
    m_checking = false;
    m_checks = 0;
    emit checksChanged();
    setStep(waiting);
    m_timer.start();
}

void PaySheet::tick()
{
    // `ready` changes the step without stopping the timer, so a tick can come outside the wait;
    // the first such tick ends the timer.
    if (m_step != waiting) {
        m_timer.stop();
        return;
    }
    ++m_checks;
    emit checksChanged();
    // One check at a time: a tick while one is still on its way counts as a check without an answer.
    if (m_checking) {
        // Past the limit the check still out is not waited for any longer.
        if (m_checks > m_maxChecks)
            timeOut();
        return;
    }
    check(m_reference, m_wait);
}

// `reference` and `round` are taken by value, so they still hold what was asked when the answer
// comes, whatever the members hold by then.
QCoro::Task<> PaySheet::check(QString reference, int round)
{
    m_checking = true;
    const Params form = plans_rules::payFields(
        {{QStringLiteral("pay_action"), QStringLiteral("status")}, {QStringLiteral("reference"), reference}},
        fields::text(m_answer, "csrf"), m_order);
    const QString path = page();
    QPointer<PaySheet> self(this);
    QJsonObject answer;
    bool answered = false;
    try {
        answer = co_await state()->api().form(path, form);
        answered = true;
    } catch (const ApiException &) {
        // A check that failed is a check without an answer: the wait goes on, and counts it.
    }
    // `self` comes first since the other tests read members. A stale check leaves before
    // `m_checking` is cleared, or it would free the flag of a newer wait and let two checks run
    // together.
    if (!self || round != m_wait || m_step != waiting || reference != m_reference)
        co_return;
    m_checking = false;
    // Leaves once the answer has ended the wait; going on to the limit would turn a payment
    // confirmed by the last check into a timeout.
    if (answered && apply(answer))
        co_return;
    // Tested after the check, so with `m_maxChecks` at 3 the fourth tick still asks, about 16
    // seconds in at 4000 ms a tick, and the wait ends if that answer settles nothing.
    if (m_checks > m_maxChecks)
        timeOut();
}

// Returns true when the answer ended the wait and false when the wait goes on.
bool PaySheet::apply(const QJsonObject &answer)
{
    switch (plans_rules::outcomeOf(fields::text(answer, "status"))) {
    case plans_rules::Outcome::Completed:
        completed();
        return true;
    case plans_rules::Outcome::Failed: {
        const QString message = fields::text(answer, "message");
        failed(message.isEmpty() ? state()->t(QStringLiteral("pay_failed")) : message);
        return true;
    }
    case plans_rules::Outcome::Cancelled:
        failed(state()->t(QStringLiteral("pay_cancelled")));
        return true;
    case plans_rules::Outcome::Waiting:
        break;
    }
    return false;
}

void PaySheet::completed()
{
    m_timer.stop();
    m_referenceSettled = true;
    ++m_wait;
    if (Haptics *haptics = state()->platform().haptics)
        haptics->impact();
    setStep(done);
    // Told on the desktop when the window is elsewhere; once per order.
    state()->notifications().paymentEnded(fields::text(m_order, "order"), true,
                                          planName() + QStringLiteral(" · ") + amountText());
}

void PaySheet::failed(const QString &message)
{
    m_timer.stop();
    // Settled, so "try again" goes back to the first step and asks nothing about this prompt.
    m_referenceSettled = true;
    ++m_wait;
    setStep(failedStep, message);
}

// The prompt's outcome is not known: its reference is kept for "try again", and a check still on its way
// is dropped (its answer would come to a wait that is over).
void PaySheet::timeOut()
{
    m_timer.stop();
    m_referenceSettled = false;
    ++m_wait;
    m_checking = false;
    setStep(failedStep, state()->t(QStringLiteral("pay_timeout")));
}

QCoro::Task<> PaySheet::retryNow()
{
    if (m_busy || m_step != failedStep)
        co_return;
    if (m_referenceSettled || m_reference.isEmpty()) {
        m_reference.clear();
        setStep(autoPay() ? choose : manual);
        co_return;
    }
    // The last prompt may still be answered on the phone: ask about it before another one goes.
    setBusy(true);
    setError({});
    const QString reference = m_reference;
    // Numbered like a wait, so a wait that begins or ends meanwhile makes this answer stale.
    const int round = ++m_wait;
    const Params form = plans_rules::payFields(
        {{QStringLiteral("pay_action"), QStringLiteral("status")}, {QStringLiteral("reference"), reference}},
        fields::text(m_answer, "csrf"), m_order);
    const QString path = page();
    QPointer<PaySheet> self(this);
    QJsonObject answer;
    try {
        answer = co_await state()->api().form(path, form);
    } catch (const ApiException &error) {
        if (!self)
            co_return;
        setBusy(false);
        // The reference stays, still unsettled, so the next try asks about the same prompt again.
        if (m_step == failedStep)
            setError(error.message);
        co_return;
    }
    if (!self)
        co_return;
    setBusy(false);
    if (m_step != failedStep || round != m_wait || reference != m_reference)
        co_return;
    switch (plans_rules::outcomeOf(fields::text(answer, "status"))) {
    case plans_rules::Outcome::Completed:
        completed();
        break;
    // The service says this prompt is over, so its reference is let go and another payment may
    // begin.
    case plans_rules::Outcome::Failed:
    case plans_rules::Outcome::Cancelled:
        m_referenceSettled = true;
        m_reference.clear();
        setStep(autoPay() ? choose : manual);
        break;
    case plans_rules::Outcome::Waiting:
        // Still on the phone: wait for it again.
        wait();
        break;
    }
}

// Runs only from the manual step and one at a time. When the service refuses, the step and the
// typed values stay, so they can be corrected and sent again.
QCoro::Task<bool> PaySheet::sendManualNow()
{
    if (m_busy || m_step != manual)
        co_return false;
    setBusy(true);
    setError({});
    const Params form = plans_rules::payFields({{QStringLiteral("pay_action"), QStringLiteral("manual")},
                                                {QStringLiteral("transaction_id"), m_transactionId.trimmed()},
                                                {QStringLiteral("sender_name"), m_senderName.trimmed()},
                                                {QStringLiteral("sender_phone"), m_senderPhone.trimmed()}},
                                               fields::text(m_answer, "csrf"), m_order);
    const QString path = page();
    QPointer<PaySheet> self(this);
    QJsonObject answer;
    try {
        answer = co_await state()->api().form(path, form);
    } catch (const ApiException &error) {
        if (!self)
            co_return false;
        setBusy(false);
        if (error.unauthorized)
            state()->refreshQuietly();
        setError(error.message);
        co_return false;
    }
    if (!self)
        co_return false;
    setBusy(false);
    if (m_step != manual)
        co_return false;
    // No timer starts here: the sheet ends with the service's message and does not ask for the
    // outcome.
    setStep(sent, fields::text(answer, "message"));
    co_return true;
}
