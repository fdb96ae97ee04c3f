#include "ui/auth_screens/login_screen.h"

#include "core/app_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

void LoginScreen::setIdentifier(const QString &text)
{
    if (m_identifier == text)
        return;
    m_identifier = text;
    emit identifierChanged();
}

void LoginScreen::setPassword(const QString &text)
{
    if (m_password == text)
        return;
    m_password = text;
    emit passwordChanged();
}

void LoginScreen::setPasswordHidden(bool hidden)
{
    if (m_passwordHidden == hidden)
        return;
    m_passwordHidden = hidden;
    emit passwordHiddenChanged();
}

void LoginScreen::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void LoginScreen::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

void LoginScreen::submit()
{
    if (m_busy || !state())
        return;
    logIn();
}

QCoro::Task<> LoginScreen::logIn()
{
    QPointer<LoginScreen> self(this);
    setBusy(true);
    setError(QString());
    // Nothing is checked here: empty fields go to the service, which answers with its own message. The
    // password is sent exactly as typed, spaces included.
    const QString identifier = m_identifier.trimmed();
    const QString password = m_password;
    std::optional<QJsonArray> choices;
    try {
        choices = co_await state()->login(identifier, password);
    } catch (const ApiException &failure) {
        if (self) {
            setError(failure.message);
            setBusy(false);
        }
        co_return;
    }
    if (!self)
        co_return;
    if (!choices) {
        setBusy(false);
        emit loggedIn();
        co_return;
    }
    QVariantList list;
    for (const QJsonValue &choice : *choices) {
        if (choice.isObject())
            list.append(choice.toObject().toVariantMap());
    }
    // Busy until the choice is closed: a second login meanwhile would ask the service for new keys.
    m_choosing = true;
    emit choiceNeeded(list);
}

void LoginScreen::choiceClosed(bool chosen)
{
    if (!m_choosing)
        return;
    m_choosing = false;
    setBusy(false);
    if (chosen)
        emit loggedIn();
}
