#pragma once

#include "ui/common/screen.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// One public vote for one nominee, confirmed by a code sent by SMS: first the phone number ("send_code"),
// then the code ("verify_code"). The service checks everything; the sheet sends what was typed (trimmed)
// and shows what the service answers. `confirmed` carries the service's confirmation text.
class VoteSheet : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString award READ award WRITE setAward NOTIFY argsChanged)
    Q_PROPERTY(QVariant categoryId READ categoryId WRITE setCategoryId NOTIFY argsChanged)
    Q_PROPERTY(QVariantMap nominee READ nominee WRITE setNominee NOTIFY argsChanged)
    Q_PROPERTY(QString heading READ heading NOTIFY argsChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool codeSent READ codeSent NOTIFY stepChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool messageOk READ messageOk NOTIFY messageChanged)

public:
    static constexpr int codeLength = 6;

    explicit VoteSheet(QObject *parent = nullptr);

    QString award() const { return m_award; }
    void setAward(const QString &award);
    QVariant categoryId() const { return m_categoryId; }
    void setCategoryId(const QVariant &id);
    QVariantMap nominee() const { return m_nominee; }
    void setNominee(const QVariantMap &nominee);
    QString heading() const;
    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool codeSent() const { return m_codeSent; }
    bool busy() const { return m_busy; }
    QString message() const { return m_message; }
    bool messageOk() const { return m_messageOk; }

    // Asks the service to send a code to the phone number.
    Q_INVOKABLE void send();
    // Confirms the vote with the code.
    Q_INVOKABLE void verify();

signals:
    void argsChanged();
    void phoneChanged();
    void codeChanged();
    void stepChanged();
    void busyChanged();
    void messageChanged();
    // The vote is confirmed; the text is the service's confirmation ("" when it sent none).
    void confirmed(const QString &message);

protected:
    void start() override;

private:
    QCoro::Task<> run(bool verifying);
    void setBusy(bool busy);
    void setMessage(const QString &message, bool ok);

    QString m_award;
    QVariant m_categoryId;
    QVariantMap m_nominee;
    QString m_phone;
    QString m_code;
    bool m_codeSent = false;
    bool m_busy = false;
    QString m_message;
    bool m_messageOk = false;
};
