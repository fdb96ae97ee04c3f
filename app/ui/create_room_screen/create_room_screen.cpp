/*
 * Drives a wizard whose place is m_step: 0 chooses the kind, 1 takes the details, 2 the code, 3
 * shows the room. registerNow moves from 1 to 2 and starts the resend countdown; verifyNow sends
 * the code, waits for logIn and moves to 3. m_busy keeps these requests from overlapping. After a
 * wait, a QPointer tells whether the screen still exists before its members are touched.
 * m_verified and m_result keep what the service accepted, so that a failed login can be tried
 * again by itself.
 */
#include "ui/create_room_screen/create_room_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/web_page.h"

#include <QPointer>

namespace rules = create_room_rules;

namespace {
const QString creator = QStringLiteral("creator");
constexpr int resendSeconds = 60;
} // namespace

CreateRoomScreen::CreateRoomScreen(QObject *parent)
    : Screen(parent)
{
    // The timer is the screen's: it stops when the screen goes away.
    connect(&m_timer, &QTimer::timeout, this, &CreateRoomScreen::tick);
}

void CreateRoomScreen::setCode(const QString &typed)
{
    // A pasted "12-34-56" becomes 123456 and, on the code step, is sent at once without a press of
    // the button.
    const QString kept = rules::codeField(typed);
    if (kept == m_code)
        return;
    m_code = kept;
    emit codeChanged();
    // Once per code that becomes whole: the same six digits again (a letter typed after them) send nothing.
    if (m_code.size() == 6 && !m_busy && m_step == 2)
        verifyNow();
}

void CreateRoomScreen::setPasswordHidden(bool hidden)
{
    if (m_passwordHidden == hidden)
        return;
    m_passwordHidden = hidden;
    emit passwordHiddenChanged();
}

void CreateRoomScreen::setTickInterval(int ms)
{
    // Zero is refused because a QTimer with no interval fires on every turn of the event loop and
    // would run the countdown out at once.
    if (m_tickInterval == ms || ms <= 0)
        return;
    m_tickInterval = ms;
    // A running countdown takes up the new interval at once and keeps its count.
    m_timer.setInterval(ms);
    emit tickIntervalChanged();
}

QString CreateRoomScreen::cleanPhone() const
{
    return rules::digitsOnly(m_phone);
}

QString CreateRoomScreen::roomNameShown() const
{
    return rules::roomNameShown(m_result, m_roomName);
}

QString CreateRoomScreen::roomCodeShown() const
{
    return rules::roomCodeShown(m_result);
}

rules::Details CreateRoomScreen::details() const
{
    // The order must follow the fields of Details: all are strings, so a swapped pair would
    // compile unnoticed.
    return {m_voteType, m_roomName, m_firstName, m_lastName, m_phone, m_email, m_password};
}

void CreateRoomScreen::setDetails(const rules::Details &d)
{
    m_roomName = d.roomName;
    m_firstName = d.firstName;
    m_lastName = d.lastName;
    m_phone = d.phone;
    m_email = d.email;
    m_password = d.password;
    emit fieldsChanged();
    // An empty kind leaves the present one alone. A changed kind is told through stepChanged, the
    // signal chooseKind uses for it too.
    if (!d.voteType.isEmpty() && d.voteType != m_voteType) {
        m_voteType = d.voteType;
        emit stepChanged();
    }
}

void CreateRoomScreen::setStep(int step)
{
    if (m_step == step)
        return;
    m_step = step;
    emit stepChanged();
}

void CreateRoomScreen::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void CreateRoomScreen::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void CreateRoomScreen::chooseKind(const QString &voteType)
{
    if (m_busy || m_step != 0)
        return;
    // Everything except "public", an empty text included, becomes private, so an unknown kind
    // cannot make a public room.
    m_voteType = voteType == QLatin1String("public") ? QStringLiteral("public") : QStringLiteral("private");
    setError(QString());
    m_step = 1;
    emit stepChanged();
}

void CreateRoomScreen::changeKind()
{
    if (m_busy || m_step != 1)
        return;
    setError(QString());
    setStep(0);
}

QString CreateRoomScreen::leave()
{
    // Step 1 goes back to the kind by itself (while busy it stays put) and answers "stay". Step 2
    // changes nothing and leaves the question to the caller. Steps 0 and 3 can simply close.
    switch (m_step) {
    case 1:
        changeKind();
        return QStringLiteral("stay");
    case 2:
        return QStringLiteral("ask");
    default:
        return QStringLiteral("close");
    }
}

void CreateRoomScreen::startCountdown()
{
    m_timer.stop();
    // Starts from 60 whatever was left. The count is in ticks, so a shorter tick interval shortens
    // the real wait.
    m_countdown = resendSeconds;
    emit countdownChanged();
    m_timer.setInterval(m_tickInterval);
    m_timer.start();
}

void CreateRoomScreen::tick()
{
    // The first tick gives 59; at 0 the timer stops and resendNow is no longer held back.
    m_countdown = qMax(0, m_countdown - 1);
    emit countdownChanged();
    if (m_countdown <= 0)
        m_timer.stop();
}

QCoro::Task<bool> CreateRoomScreen::registerNow()
{
    if (m_busy || !state() || m_step != 1)
        co_return false;
    const QString problem = rules::check(details());
    if (!problem.isEmpty()) {
        setError(state()->t(problem));
        co_return false;
    }
    QPointer<CreateRoomScreen> self(this);
    setBusy(true);
    setError(QString());
    // A local of the coroutine, built before the wait, so edits made while the request runs do not
    // change what is sent.
    const Params fields = rules::registerFields(details());
    try {
        co_await state()->api().form(creator, fields);
    } catch (const ApiException &failure) {
        if (self) {
            setError(failure.message);
            setBusy(false);
        }
        co_return false;
    }
    if (!self)
        co_return false;
    setBusy(false);
    // Forgets a code accepted for an earlier registration; otherwise verifyNow would skip the new
    // code and go straight to the login.
    m_verified = false;
    m_result = {};
    setStep(2);
    startCountdown();
    co_return true;
}

QCoro::Task<bool> CreateRoomScreen::resendNow()
{
    // Once the code has been accepted, a fresh one has no use: what remains is the login.
    if (m_busy || !state() || m_step != 2 || m_countdown > 0 || m_verified)
        co_return false;
    QPointer<CreateRoomScreen> self(this);
    setBusy(true);
    setError(QString());
    const Params fields = rules::resendFields();
    QJsonObject answer;
    try {
        answer = co_await state()->api().form(creator, fields);
    } catch (const ApiException &failure) {
        // The countdown is not started again: the code may be asked for at once.
        if (self) {
            setError(failure.message);
            setBusy(false);
        }
        co_return false;
    }
    if (!self)
        co_return false;
    setBusy(false);
    toast(fields::text(answer.value(QLatin1String("message"))));
    startCountdown();
    co_return true;
}

QCoro::Task<bool> CreateRoomScreen::verifyNow()
{
    if (m_busy || !state() || m_step != 2)
        co_return false;
    // Once the service has taken the code, a retry logs in again and never sends the used code.
    if (!m_verified && rules::digitsOnly(m_code).size() != 6) {
        setError(state()->t(QStringLiteral("cr_code_6")));
        co_return false;
    }
    QPointer<CreateRoomScreen> self(this);
    setBusy(true);
    setError(QString());
    if (!m_verified) {
        const Params fields = rules::verifyFields(m_code);
        try {
            const QJsonObject reply = co_await state()->api().form(creator, fields);
            if (!self)
                co_return false;
            // Stored before logIn runs, which reads the new room's code from it to pick the
            // account.
            m_result = reply;
            m_verified = true;
            // The step is still 2, so setStep would stay silent; the signal is sent by hand to
            // announce the accepted code.
            emit stepChanged();
        } catch (const ApiException &failure) {
            if (self) {
                setError(failure.message);
                setBusy(false);
            }
            co_return false;
        }
    }
    // Still busy during the login, so neither a resend nor a second verify can start. On failure
    // logIn has already set the error, and m_verified stays true for the next try.
    const bool done = co_await logIn();
    if (!self)
        co_return false;
    setBusy(false);
    if (!done)
        co_return false;
    if (state()->platform().haptics)
        state()->platform().haptics->impact();
    // Comes last, when the session, the room code and any link are in place for the ready page to
    // read.
    setStep(3);
    co_return true;
}

// The login after the code was taken, the account of the new room chosen when the phone has several, and
// for a public room its link. False with the error set when the login failed; the wizard stays on the
// code step.
QCoro::Task<bool> CreateRoomScreen::logIn()
{
    QPointer<CreateRoomScreen> self(this);
    AppState *session = state();
    // Copied into the coroutine, so that the values stay valid and unchanged even if the screen
    // goes or its fields are edited during the login.
    const QString phone = cleanPhone();
    const QString password = m_password;
    const QString roomCode = roomCodeShown();
    try {
        const std::optional<QJsonArray> choices = co_await session->login(phone, password);
        if (!self)
            co_return false;
        // No value means there is nothing to choose. An empty list is a different case: it yields
        // no key and ends in the error below.
        if (choices) {
            const std::optional<QString> key = rules::accountFor(*choices, roomCode);
            if (!key) {
                setError(session->t(QStringLiteral("cr_no_account")));
                co_return false;
            }
            co_await session->choose(*key);
            if (!self)
                co_return false;
        }
    } catch (const ApiException &failure) {
        if (self)
            setError(failure.message);
        co_return false;
    }
    if (publicRoom()) {
        // Stays empty when the request fails: the login has already succeeded, and a missing link
        // must not undo it.
        QString link;
        try {
            const QJsonObject dashboard = co_await session->api().get(QStringLiteral("dashboard"));
            link = fields::text(fields::object(dashboard, QLatin1String("room")).value(QLatin1String("link")));
        } catch (const ApiException &) {
            // Sharing falls back to the site's address.
        }
        // Placed after the try block because the screen may have gone whether the request
        // succeeded or failed.
        if (!self)
            co_return false;
        m_link = link;
    }
    co_return true;
}

void CreateRoomScreen::finish()
{
    if (state())
        state()->setTabRequest(3);
}

QString CreateRoomScreen::shareText() const
{
    if (!state())
        return {};
    AppState *session = state();
    const auto sentence = [session](const QString &name, const QString &code) {
        return session->t(QStringLiteral("cr_share_text"),
                          {{QStringLiteral("name"), name}, {QStringLiteral("code"), code}});
    };
    // m_link is empty for a private room or after a failed dashboard request, and the text then
    // ends with the site's address.
    return rules::shareText(sentence, roomNameShown(), roomCodeShown(), m_link, session->site());
}

void CreateRoomScreen::share() const
{
    if (state())
        web_page::open(*state(), web_page::whatsAppLink(shareText()));
}

void CreateRoomScreen::copyCode() const
{
    // Without a clipboard the toast is skipped too, so it does not claim a copy that was not made.
    if (!state() || !state()->platform().clipboard)
        return;
    state()->platform().clipboard->setText(roomCodeShown());
    toast(state()->t(QStringLiteral("cr_copied")));
}
