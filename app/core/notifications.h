#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class AppState;
class Notifier;

// What the program tells the person through the desktop's notifications while its window is not the
// active one: a motion opening in the meeting they follow, proxy votes falling due, a payment ending.
// Each event is told once, however often the screen that sees it asks the service again; the person
// can switch them all off on the account screen (stored like the language; on until switched off).
// A click brings the window to the event's page: the own tab is asked for, then `opened` names the
// page for the screen that can open it.
class Notifications : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The session owns it")
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

public:
    // Where a click on a notification takes the person.
    static inline const QString meetingTarget = QStringLiteral("memberMeeting");
    static inline const QString paymentTarget = QStringLiteral("payment");

    explicit Notifications(AppState *state);
    ~Notifications() override;

    // Reads the stored switch; called by the session's start.
    QCoro::Task<> restore();

    bool enabled() const { return m_enabled; }
    // Notifies at once and writes the stored value in the background.
    void setEnabled(bool enabled);

    // Shows the notification unless the event was seen before, notifications are off or the window is
    // active; the event counts as seen in every case. Whether it was shown.
    bool notify(const QString &event, const QString &title, const QString &body, const QString &target);
    // The person has seen the event on screen: it is never told.
    void markSeen(const QString &event) { m_seen.insert(event); }
    bool seen(const QString &event) const { return m_seen.contains(event); }

    // For the payment sheet: the payment of `order` ended, paid or not (`detail` says what was paid for).
    Q_INVOKABLE void paymentEnded(const QString &order, bool paid, const QString &detail);

    // The person clicked a notification about `target`.
    void open(const QString &target);

signals:
    void enabledChanged();
    void opened(const QString &target);

private:
    AppState *m_state;
    Notifier *m_notifier;
    bool m_enabled = true;
    QSet<QString> m_seen;
};
