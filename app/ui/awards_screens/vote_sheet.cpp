/*
 * Runs a vote in two steps through one coroutine. send() and verify() check whether their step is
 * due and both enter run(), which posts a form and turns the answer into the message, step and
 * busy state that the view reads. m_codeSent decides which of the two may act, and m_busy keeps a
 * second request from starting while one is out. An accepted phone number leads to the code step;
 * a refusal that asks for a restart leads back.
 */
#include "ui/awards_screens/vote_sheet.h"

#include "core/app_state.h"
#include "core/fields.h"

VoteSheet::VoteSheet(QObject *parent)
    : Screen(parent)
{
}

void VoteSheet::start()
{
    // A signed-in account's number is the likely one.
    if (const auto account = state()->account()) {
        const QJsonValue phone = account->value(QLatin1String("phone"));
        if (phone.isString())
            setPhone(phone.toString());
    }
}

void VoteSheet::setAward(const QString &award)
{
    if (award == m_award)
        return;
    m_award = award;
    emit argsChanged();
}

void VoteSheet::setCategoryId(const QVariant &id)
{
    m_categoryId = id;
    emit argsChanged();
}

void VoteSheet::setNominee(const QVariantMap &nominee)
{
    m_nominee = nominee;
    emit argsChanged();
}

QString VoteSheet::heading() const
{
    if (!state())
        return {};
    const TextParams params{{QStringLiteral("name"), fields::text(m_nominee, QStringLiteral("name"))}};
    return state()->t(QStringLiteral("vote_for"), params);
}

void VoteSheet::setPhone(const QString &phone)
{
    if (phone == m_phone)
        return;
    m_phone = phone;
    emit phoneChanged();
}

void VoteSheet::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    emit codeChanged();
}

void VoteSheet::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void VoteSheet::setMessage(const QString &message, bool ok)
{
    m_message = message;
    m_messageOk = ok;
    emit messageChanged();
}

void VoteSheet::send()
{
    // Once a code is out, this does nothing until the service asks for a restart.
    if (m_busy || m_codeSent || !state())
        return;
    run(false);
}

void VoteSheet::verify()
{
    if (m_busy || !m_codeSent || !state())
        return;
    run(true);
}

QCoro::Task<> VoteSheet::run(bool verifying)
{
    // The sheet can be destroyed while the request is out, so `self` is checked after the wait
    // before any member is touched.
    QPointer<VoteSheet> self(this);
    setBusy(true);
    setMessage({}, false);
    Params sent;
    if (verifying) {
        sent = {{QStringLiteral("action"), QStringLiteral("verify_code")}, {QStringLiteral("code"), m_code.trimmed()}};
    } else {
        // fields::text reads a value from a map by its key, so the id, a QVariant, is wrapped in
        // one to become form text.
        QVariantMap ids{{QStringLiteral("category"), m_categoryId}};
        sent = {{QStringLiteral("action"), QStringLiteral("send_code")},
                {QStringLiteral("award"), m_award},
                {QStringLiteral("category_id"), fields::text(ids, QStringLiteral("category"))},
                {QStringLiteral("candidate_id"), fields::text(m_nominee, QStringLiteral("id"))},
                {QStringLiteral("phone"), m_phone.trimmed()}};
    }
    const QString path = QStringLiteral("vote_api");
    try {
        const QJsonObject answer = co_await state()->api().form(path, sent);
        if (!self)
            co_return;
        const QString message = answer.value(QLatin1String("message")).toString();
        if (verifying) {
            // Told while still busy, so that a sheet closed meanwhile learns the outcome before it ends.
            emit confirmed(message);
            // A handler of `confirmed` may have destroyed the sheet, so `self` is checked again.
            if (self)
                setBusy(false);
            co_return;
        }
        m_codeSent = true;
        emit stepChanged();
        setMessage(message, true);
    } catch (const ApiException &error) {
        if (!self)
            co_return;
        setMessage(error.message, false);
        // The service asks for a new code (the award closed, or this number voted meanwhile).
        if (error.body.value(QLatin1String("restart")) == QJsonValue(true) && m_codeSent) {
            // Opens send() again and closes verify(). Without a restart the code step stays, so
            // another code can be tried.
            m_codeSent = false;
            emit stepChanged();
        }
    }
    setBusy(false);
}
