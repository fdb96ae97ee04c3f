#pragma once

#include "ui/common/screen.h"

#include <QHash>
#include <QJsonObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class Loader;

// The member's own screen in a private election: the room, a live meeting to join, the decisions that
// wait for an answer, and the ballot with one candidate per position, which can be sent again while the
// room's voting is open.
class VoterHome : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // What the page shows, worked out from the last loaded ballot (see `view`).
    Q_PROPERTY(QVariantMap ballot READ ballot NOTIFY ballotChanged)
    // The shown choice of every answered position: position id (as text) -> candidate id.
    Q_PROPERTY(QVariantMap shownChoices READ shownChoices NOTIFY choicesChanged)

public:
    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    bool busy() const { return m_busy; }
    QVariantMap ballot() const { return m_ballot; }
    QVariantMap shownChoices() const;

    // The ballot as last loaded (an empty object before the first load).
    QJsonObject answer() const;
    // The picks made on this screen since the last successful submission.
    QHash<qint64, qint64> choices() const { return m_choices; }

    // Picks a candidate for a position; only while the room's voting is open.
    Q_INVOKABLE void choose(qint64 positionId, qint64 candidateId);
    // Sends the ballot; an incomplete one is refused with a toast and nothing is sent.
    Q_INVOKABLE void submit();
    // Loads the ballot again from scratch (after a meeting or a decision was closed).
    Q_INVOKABLE void reload();

    QCoro::Task<> send();

signals:
    void busyChanged();
    void ballotChanged();
    void choicesChanged();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    void loaded();
    std::optional<qint64> shownChoice(const QJsonObject &position) const;
    void setBusy(bool busy);

    Loader *m_loader = nullptr;
    bool m_busy = false;
    QHash<qint64, qint64> m_choices;
    QVariantMap m_ballot;
};
