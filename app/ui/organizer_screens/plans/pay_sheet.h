#pragma once

#include "ui/common/screen.h"

#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// Pays one plan order by mobile money: a prompt sent to the payer's phone, then status checks until the
// service says the payment completed, failed or was cancelled, or until the checks run out; or a manual
// transfer to the service's Lipa Number, whose details the service confirms later.
//
// Money moves here, so the sheet holds to a few rules:
// - each prompt has its own reference; a status answer counts only while the sheet waits, and only for
//   the prompt it waits for; "completed" is final;
// - one status check at a time; every tick counts toward the time-out, a check that failed or brought
//   no status too, so the wait always ends (and the sheet can then be left);
// - "try again" after a time-out first asks once more about the last prompt, and sends a new one only
//   when that one is known to have failed;
// - while a prompt or the transfer details are on their way the sheet stays as it is (no way back).
class PaySheet : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    // The "plans" answer (its form token and payment settings) and the order to pay; set once.
    Q_PROPERTY(QVariantMap answer READ answer WRITE setAnswer NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap order READ order WRITE setOrder NOTIFY inputsChanged)
    // "choose", "phone", "wait", "done", "failed", "sent" or "manual".
    Q_PROPERTY(QString step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString promptPhone READ promptPhone WRITE setPromptPhone NOTIFY fieldsChanged)
    Q_PROPERTY(QString transactionId READ transactionId WRITE setTransactionId NOTIFY fieldsChanged)
    Q_PROPERTY(QString senderName READ senderName WRITE setSenderName NOTIFY fieldsChanged)
    Q_PROPERTY(QString senderPhone READ senderPhone WRITE setSenderPhone NOTIFY fieldsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The sheet must stay open: a prompt or the details are on their way, or the payment is awaited.
    Q_PROPERTY(bool holdOpen READ holdOpen NOTIFY busyChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString resultMessage READ resultMessage NOTIFY stepChanged)
    // What the sheet hands back when it closes now: true from "done", false from "failed" or "sent",
    // nothing otherwise.
    Q_PROPERTY(QVariant result READ result NOTIFY stepChanged)
    Q_PROPERTY(bool autoPay READ autoPay NOTIFY inputsChanged)
    Q_PROPERTY(QString planName READ planName NOTIFY inputsChanged)
    Q_PROPERTY(QString amountText READ amountText NOTIFY inputsChanged)
    Q_PROPERTY(QString creditLine READ creditLine NOTIFY inputsChanged)
    Q_PROPERTY(QString lipa READ lipa NOTIFY inputsChanged)
    Q_PROPERTY(QString lipaName READ lipaName NOTIFY inputsChanged)
    Q_PROPERTY(QString lipaStep READ lipaStep NOTIFY inputsChanged)
    // Status checks of the present wait, and how they are paced (tests make them short).
    Q_PROPERTY(int checks READ checks NOTIFY checksChanged)
    Q_PROPERTY(int checkInterval READ checkInterval WRITE setCheckInterval NOTIFY checksChanged)
    Q_PROPERTY(int maxChecks READ maxChecks WRITE setMaxChecks NOTIFY checksChanged)

public:
    explicit PaySheet(QObject *parent = nullptr);

    QVariantMap answer() const { return m_answer; }
    void setAnswer(const QVariantMap &answer);
    QVariantMap order() const { return m_order; }
    void setOrder(const QVariantMap &order);
    QString step() const { return m_step; }
    QString promptPhone() const { return m_promptPhone; }
    void setPromptPhone(const QString &v);
    QString transactionId() const { return m_transactionId; }
    void setTransactionId(const QString &v);
    QString senderName() const { return m_senderName; }
    void setSenderName(const QString &v);
    QString senderPhone() const { return m_senderPhone; }
    void setSenderPhone(const QString &v);
    bool busy() const { return m_busy; }
    bool holdOpen() const { return m_busy || m_step == QLatin1String("wait"); }
    bool canGoBack() const;
    QString error() const { return m_error; }
    QString resultMessage() const { return m_resultMessage; }
    QVariant result() const;
    bool autoPay() const;
    QString planName() const;
    QString amountText() const;
    QString creditLine() const;
    QString lipa() const;
    QString lipaName() const;
    QString lipaStep() const;
    int checks() const { return m_checks; }
    int checkInterval() const { return m_timer.interval(); }
    void setCheckInterval(int ms);
    int maxChecks() const { return m_maxChecks; }
    void setMaxChecks(int n);
    QString reference() const { return m_reference; }

    Q_INVOKABLE void chooseAuto();
    Q_INVOKABLE void chooseManual();
    // "back" of the phone and manual steps; nothing while a post is on its way.
    Q_INVOKABLE void back();
    Q_INVOKABLE void sendPrompt();
    Q_INVOKABLE void sendManual();
    // "try again" of the failed step.
    Q_INVOKABLE void retry();

    QCoro::Task<bool> sendPromptNow();
    QCoro::Task<bool> sendManualNow();
    QCoro::Task<> retryNow();

signals:
    void inputsChanged();
    void stepChanged();
    void fieldsChanged();
    void busyChanged();
    void errorChanged();
    void checksChanged();

protected:
    void ready() override;

private:
    void setStep(const QString &step, const QString &message = {});
    void setBusy(bool busy);
    void setError(const QString &error);
    QString page() const;
    void wait();
    void tick();
    QCoro::Task<> check(QString reference, int round);
    // An answer with a status for the prompt awaited; true when it ended the wait.
    bool apply(const QJsonObject &answer);
    void timeOut();
    void completed();
    void failed(const QString &message);

    QVariantMap m_answer;
    QVariantMap m_order;
    QString m_step = QStringLiteral("choose");
    QString m_promptPhone, m_transactionId, m_senderName, m_senderPhone;
    bool m_busy = false;
    QString m_error;
    QString m_resultMessage;
    // The prompt sent last, and whether its outcome is known (a time-out leaves it unknown).
    QString m_reference;
    bool m_referenceSettled = true;
    QTimer m_timer;
    int m_checks = 0;
    int m_maxChecks = 45;
    // Each wait has its number: a check's answer counts only in the wait that sent it.
    int m_wait = 0;
    bool m_checking = false;
};
