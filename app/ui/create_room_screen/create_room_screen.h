#pragma once

#include "ui/common/screen.h"
#include "ui/create_room_screen/create_room_rules.h"

#include <QJsonObject>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The wizard that creates a voting room and its organizer account: the kind of room (step 0), the room's
// name and the organizer's details (1), the SMS code that confirms the phone (2), and the ready page with
// the room code (3). It talks to the service's "creator" form in three steps (register, resend, verify),
// then logs the new organizer in through the session.
//
// Its failures are shown on the page above the main button, not toasted, so it runs its requests itself
// (as the login does) rather than through the organizer tools' saver. One request at a time: while one
// is on its way the kind and the step stay as they are.
class CreateRoomScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString voteType READ voteType NOTIFY stepChanged)
    Q_PROPERTY(bool publicRoom READ publicRoom NOTIFY stepChanged)
    Q_PROPERTY(QString roomName MEMBER m_roomName NOTIFY fieldsChanged)
    Q_PROPERTY(QString firstName MEMBER m_firstName NOTIFY fieldsChanged)
    Q_PROPERTY(QString lastName MEMBER m_lastName NOTIFY fieldsChanged)
    Q_PROPERTY(QString phone MEMBER m_phone NOTIFY fieldsChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY fieldsChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY fieldsChanged)
    // What the code field keeps: digits only, at most six. Setting it filters what was typed or pasted,
    // and a code that becomes six digits long is verified at once (unless a request is on its way).
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool passwordHidden READ passwordHidden WRITE setPasswordHidden NOTIFY passwordHiddenChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The message above the main button; "" when there is none.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // Seconds until the code may be sent again.
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
    // The countdown's tick in milliseconds (1000; tests make it short).
    Q_PROPERTY(int tickInterval READ tickInterval WRITE setTickInterval NOTIFY tickIntervalChanged)
    // The code was accepted by the service: a retry only logs in again.
    Q_PROPERTY(bool verified READ verified NOTIFY stepChanged)
    Q_PROPERTY(QString cleanPhone READ cleanPhone NOTIFY fieldsChanged)
    Q_PROPERTY(QString roomNameShown READ roomNameShown NOTIFY stepChanged)
    Q_PROPERTY(QString roomCodeShown READ roomCodeShown NOTIFY stepChanged)
    // The public room's link, fetched after the login; null when there is none.
    Q_PROPERTY(QVariant link READ link NOTIFY stepChanged)

public:
    explicit CreateRoomScreen(QObject *parent = nullptr);

    int step() const { return m_step; }
    QString voteType() const { return m_voteType; }
    bool publicRoom() const { return m_voteType == QLatin1String("public"); }
    QString code() const { return m_code; }
    void setCode(const QString &typed);
    bool passwordHidden() const { return m_passwordHidden; }
    void setPasswordHidden(bool hidden);
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }
    int countdown() const { return m_countdown; }
    int tickInterval() const { return m_tickInterval; }
    void setTickInterval(int ms);
    bool verified() const { return m_verified; }
    QString cleanPhone() const;
    QString roomNameShown() const;
    QString roomCodeShown() const;
    QVariant link() const { return m_link.isEmpty() ? QVariant() : QVariant(m_link); }
    create_room_rules::Details details() const;
    void setDetails(const create_room_rules::Details &details);

    // A kind card: the room's kind, then the details. Refused while a request is on its way.
    Q_INVOKABLE void chooseKind(const QString &voteType);
    // "Change" on the details page: back to the kinds, the details kept.
    Q_INVOKABLE void changeKind();
    Q_INVOKABLE void togglePasswordHidden() { setPasswordHidden(!m_passwordHidden); }
    // What going back does on the current step: "close" the wizard, "stay" (the details go back to the
    // kinds; nothing moves while a request is on its way), or "ask" whether to leave (the code step).
    Q_INVOKABLE QString leave();

    // The steps, for the page: each does nothing while a request is on its way.
    Q_INVOKABLE void submit() { registerNow(); }
    Q_INVOKABLE void resend() { resendNow(); }
    Q_INVOKABLE void verify() { verifyNow(); }
    // The ready page's way out: the organizer's own tab is asked for; the page closes the wizard.
    Q_INVOKABLE void finish();
    Q_INVOKABLE QString shareText() const;
    Q_INVOKABLE void share() const;
    Q_INVOKABLE void copyCode() const;

    // The steps as coroutines that yield whether they succeeded (tests await them).
    QCoro::Task<bool> registerNow();
    QCoro::Task<bool> resendNow();
    QCoro::Task<bool> verifyNow();

signals:
    void stepChanged();
    void fieldsChanged();
    void codeChanged();
    void passwordHiddenChanged();
    void busyChanged();
    void errorChanged();
    void countdownChanged();
    void tickIntervalChanged();

private:
    void setStep(int step);
    void setBusy(bool busy);
    void setError(const QString &error);
    void startCountdown();
    void tick();
    QCoro::Task<bool> logIn();

    int m_step = 0;
    QString m_voteType = QStringLiteral("private");
    QString m_roomName, m_firstName, m_lastName, m_phone, m_email, m_password, m_code;
    bool m_passwordHidden = true;
    bool m_busy = false;
    QString m_error;
    int m_countdown = 0;
    int m_tickInterval = 1000;
    QTimer m_timer;
    bool m_verified = false;
    QJsonObject m_result;
    QString m_link;
};
