#pragma once

#include "ui/common/screen.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The one login of voters, organizers and super administrators: a phone number or e-mail address and a
// password. When the identifier belongs to several accounts the service sends a list, and the page opens
// the account choice with it; the login waits (busy) until that choice is closed.
class LoginScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString identifier READ identifier WRITE setIdentifier NOTIFY identifierChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden WRITE setPasswordHidden NOTIFY passwordHiddenChanged)
    // The last failure's message; "" when there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    using Screen::Screen;

    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &text);
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    bool busy() const { return m_busy; }
    bool passwordHidden() const { return m_passwordHidden; }
    void setPasswordHidden(bool hidden);
    QString error() const { return m_error; }

    // Logs in with what the fields hold (the button and Enter); does nothing while a login is under way.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void togglePasswordHidden() { setPasswordHidden(!m_passwordHidden); }
    // The account choice opened by `choiceNeeded` was closed: `chosen` when an account was chosen.
    Q_INVOKABLE void choiceClosed(bool chosen);

signals:
    void identifierChanged();
    void passwordChanged();
    void busyChanged();
    void passwordHiddenChanged();
    void errorChanged();
    // The identifier matches several accounts: open the account choice with these (maps).
    void choiceNeeded(const QVariantList &choices);
    // Logged in: the screen closes with the result true.
    void loggedIn();

private:
    QCoro::Task<> logIn();
    void setBusy(bool busy);
    void setError(const QString &error);

    QString m_identifier;
    QString m_password;
    bool m_busy = false;
    bool m_passwordHidden = true;
    QString m_error;
    bool m_choosing = false;
};
