#pragma once

#include "ui/common/saver.h"
#include "ui/common/screen.h"
#include "ui/organizer_screens/decisions/org_decisions_rules.h"

#include <QDateTime>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// A new decision: the question, its explanation, the answers one per line (three to start with, in the
// program's language), when it closes (three days on at first), who may answer (a public room only) and
// when results show. Nothing is checked here: the service answers what is wrong, and the form keeps
// everything typed. `created` tells the page to close once the service took it.
class NewDecisionScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    // The decisions list's form token, given by the page that opens this one.
    Q_PROPERTY(QString csrf MEMBER m_csrf NOTIFY inputChanged)
    Q_PROPERTY(QString question MEMBER m_question NOTIFY inputChanged)
    Q_PROPERTY(QString details MEMBER m_details NOTIFY inputChanged)
    Q_PROPERTY(QString answers MEMBER m_answers NOTIFY inputChanged)
    Q_PROPERTY(QDateTime closesAt READ closesAt NOTIFY closesAtChanged)
    Q_PROPERTY(QString closesText READ closesText NOTIFY closesAtChanged)
    Q_PROPERTY(QString audience MEMBER m_audience NOTIFY inputChanged)
    Q_PROPERTY(QString results MEMBER m_results NOTIFY inputChanged)
    Q_PROPERTY(bool publicRoom READ publicRoom CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using Screen::Screen;

    QDateTime closesAt() const { return m_closesAt; }
    QString closesText() const;
    bool publicRoom() const;
    bool busy() const { return m_saver && m_saver->busy(); }
    org_decisions_rules::NewDecision decision() const;

    // A closing time picked; null (the picker cancelled) keeps the one before.
    Q_INVOKABLE void setClosesAt(const QVariant &moment);
    Q_INVOKABLE void create();
    QCoro::Task<bool> createNow();

signals:
    void inputChanged();
    void closesAtChanged();
    void busyChanged();
    void created();

protected:
    void start() override;

private:
    QCoro::Task<QString> send(org_decisions_rules::Write write);

    Saver *m_saver = nullptr;
    QString m_csrf;
    QString m_question;
    QString m_details;
    QString m_answers;
    QDateTime m_closesAt;
    QString m_audience = QStringLiteral("public");
    QString m_results = QStringLiteral("live");
};
