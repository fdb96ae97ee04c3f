#pragma once

#include "ui/common/screen.h"
#include "ui/organizer_screens/plans/plans_rules.h"

#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The order sheet's state: how many members or voters to order of one plan, an estimate of the price,
// and the order placed with the service, which prices it. `placed` carries the order record that the
// payment sheet pays.
class PlanOrder : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString planName READ planName NOTIFY planChanged)
    Q_PROPERTY(QString priceLine READ priceLine NOTIFY planChanged)
    Q_PROPERTY(QString countLabel READ countLabel NOTIFY planChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY planChanged)
    Q_PROPERTY(QString countText READ countText WRITE setCountText NOTIFY countChanged)
    // The estimate, "" while the count is not above 0.
    Q_PROPERTY(QString estimate READ estimate NOTIFY countChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    using Screen::Screen;

    // A new order of `plan`, from the "plans" answer: the count starts at the room's count brought into
    // the plan's range, and the last error goes.
    Q_INVOKABLE void begin(const QVariantMap &answer, const QVariantMap &plan);

    QString planName() const;
    QString priceLine() const;
    QString countLabel() const;
    QString hint() const;
    QString countText() const { return m_countText; }
    void setCountText(const QString &text);
    qint64 count() const { return plans_rules::countOf(m_countText); }
    QString estimate() const;
    bool busy() const { return m_busy; }
    QString error() const { return m_error; }

    // Places the order; a count outside the range only shows the range. Nothing while busy.
    Q_INVOKABLE void place();
    QCoro::Task<bool> placeNow();

signals:
    void planChanged();
    void countChanged();
    void busyChanged();
    void errorChanged();
    void placed(const QVariantMap &order);

private:
    bool publicRoom() const;
    void setBusy(bool busy);
    void setError(const QString &error);

    QVariantMap m_answer;
    QVariantMap m_plan;
    QString m_countText;
    bool m_busy = false;
    QString m_error;
};
