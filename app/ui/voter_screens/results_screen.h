#pragma once

#include "ui/common/screen.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

class Loader;

// The results of the signed-in account's own election room, position by position.
class ResultsScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(QVariantMap results READ results NOTIFY resultsChanged)

public:
    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    // room, visible, showNoPositions, positions: [{name, candidates: [{name, percent, votes, winner}]}]
    QVariantMap results() const { return m_results; }

signals:
    void resultsChanged();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    void loaded();

    Loader *m_loader = nullptr;
    QVariantMap m_results;
};
