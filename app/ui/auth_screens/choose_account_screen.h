#pragma once

#include "ui/common/screen.h"
#include "ui/common/toasts.h"

#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The accounts an identifier matches (a member of one room may organize another): the user picks one and
// the service signs the device in to it.
class ChooseAccountScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    // The choices as the service sent them (maps with `key`, `type`, `label`, `detail`).
    Q_PROPERTY(QVariantList choices READ choices WRITE setChoices NOTIFY choicesChanged)
    // What each card shows: `label`, `detail` and `icon`, in the order given.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY choicesChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Where a refused choice is toasted; the engine's own (the ones the window shows) when none is given.

public:
    using Screen::Screen;

    QVariantList choices() const { return m_choices; }
    void setChoices(const QVariantList &choices);
    QVariantList rows() const;
    bool busy() const { return m_busy; }

    // Signs in to the choice at `index`; does nothing while a choice is under way.
    Q_INVOKABLE void pick(int index);

    // The key sent back for a choice: its `key` in text form (numbers without a decimal part).
    static QString keyOf(const QVariantMap &choice);

signals:
    void choicesChanged();
    void busyChanged();
    // Signed in: the screen closes with the result true.
    void chosen();
    // The service refused the choice; the list stays open so that another can be tried.
    void failed(const QString &message);

private:
    QCoro::Task<> choose(QString key);
    void setBusy(bool busy);

    QVariantList m_choices;
    bool m_busy = false;
};
