#pragma once

#include "ui/common/loader.h"
#include "ui/common/screen.h"

#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The room's service plan: the plan now with what the room uses of it, an order still waiting for its
// payment, and the plans the organizer may move up to. Choosing one opens the order sheet (`PlanOrder`);
// an order is paid in the payment sheet (`PaySheet`), after which the plans load again, whatever came
// of it.
class PlansScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    // The last "plans" answer, handed whole to the sheets.
    Q_PROPERTY(QVariantMap answer READ answer NOTIFY loaded)
    Q_PROPERTY(bool publicRoom READ publicRoom NOTIFY loaded)
    Q_PROPERTY(QString currentName READ currentName NOTIFY loaded)
    Q_PROPERTY(QString usageLine READ usageLine NOTIFY loaded)
    // The order waiting for payment (empty when none) and its line: plan · TZS amount.
    Q_PROPERTY(QVariantMap pending READ pending NOTIFY loaded)
    Q_PROPERTY(QString pendingLine READ pendingLine NOTIFY loaded)
    // One card per plan, in the service's order: {plan, name, current, canBuy, dimmed, priceLine, features}.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY loaded)

public:
    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    QVariantMap answer() const { return m_answer; }
    bool publicRoom() const;
    QString currentName() const;
    QString usageLine() const;
    QVariantMap pending() const;
    QString pendingLine() const;
    QVariantList cards() const { return m_cards; }

    // A payment sheet closed: the plans load again, and a completed payment is told.
    Q_INVOKABLE void paymentClosed(const QVariant &result);

signals:
    void loaded();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    void take();

    Loader *m_loader = nullptr;
    QVariantMap m_answer;
    QVariantList m_cards;
};
