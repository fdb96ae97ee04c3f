#pragma once

#include "ui/common/screen.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The last tab: who is signed in (or an invitation to log in), the interface language, links to joining
// an election, creating a room and the site's help pages, and logging out. It loads nothing of its own;
// it follows the session.
class AccountScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // The role, then " · " and the phone when the account has one.
    Q_PROPERTY(QString roleLine READ roleLine NOTIFY changed)
    // The name of the account's room; "" without one.
    Q_PROPERTY(QString roomName READ roomName NOTIFY changed)
    Q_PROPERTY(QString avatarIcon READ avatarIcon NOTIFY changed)
    Q_PROPERTY(QString lang READ lang NOTIFY changed)
    // The link rows: `label`, `icon` and `target` (a site path, or "create_room" for the wizard).
    Q_PROPERTY(QVariantList links READ links NOTIFY changed)
    // Desktop notifications while the window is in the background; on until switched off.
    Q_PROPERTY(bool notificationsOn READ notificationsOn NOTIFY notificationsChanged)
    Q_PROPERTY(bool loggingOut READ loggingOut NOTIFY loggingOutChanged)

public:
    using Screen::Screen;

    bool signedIn() const;
    QString name() const;
    QString role() const;
    QString roleLine() const;
    QString roomName() const;
    QString avatarIcon() const;
    QString lang() const;
    QVariantList links() const;
    bool loggingOut() const { return m_loggingOut; }
    bool notificationsOn() const;

    // The role text of an account type: organizer, voter, super administrator, or "" for any other.
    static QString roleKey(const QString &type);

    // Switches the whole interface to "sw" or "en"; choosing the current language does nothing.
    Q_INVOKABLE void setLang(const QString &code);
    // Stored like the language, for the next start too.
    Q_INVOKABLE void setNotificationsOn(bool on);
    // Opens a link row's site page in the browser (the wizard row is opened by the page).
    Q_INVOKABLE void openLink(const QString &target);
    // Logs out (after the page's confirmation); the account is dropped even without a connection.
    Q_INVOKABLE void logout();

signals:
    void changed();
    void loggingOutChanged();
    void notificationsChanged();

protected:
    void start() override;

private:
    QCoro::Task<> runLogout();

    bool m_loggingOut = false;
};
