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
    // Whether there are results to save as a file (shown, with positions) and a way to save one.
    Q_PROPERTY(bool canExport READ canExport NOTIFY resultsChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

public:
    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    // room, visible, final, showNoPositions, positions: [{name, candidates: [{name, percent, votes, winner}]}]
    QVariantMap results() const { return m_results; }
    bool canExport() const;
    bool exporting() const { return m_exporting; }

    // Saves the shown results as "csv" or "pdf" through the desktop's save dialog, then toasts where they
    // went (or that they could not be saved; a cancelled dialog says nothing). Ignored while one runs.
    Q_INVOKABLE void exportAs(const QString &format);

signals:
    void resultsChanged();
    void exportingChanged();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    void loaded();
    QCoro::Task<> runExport(QString format);
    void setExporting(bool exporting);

    Loader *m_loader = nullptr;
    QVariantMap m_results;
    bool m_exporting = false;
};
