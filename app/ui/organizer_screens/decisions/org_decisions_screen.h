#pragma once

#include "ui/common/loader.h"
#include "ui/common/map_list_model.h"
#include "ui/common/saver.h"
#include "ui/common/screen.h"
#include "ui/organizer_screens/decisions/org_decisions_rules.h"

#include <QJsonObject>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The room's decisions as the organizer runs them: each with its state, answers so far, who may answer
// and its running results (always shown to the organizer); shared, closed early, deleted, or its results
// saved as a file. New decisions are made on their own page, which gets this list's form token.
class OrgDecisionsScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)
    Q_PROPERTY(bool canExport READ canExport CONSTANT)
    // The decisions in the service's order: `org_decisions_rules::card`.
    Q_PROPERTY(MapListModel *rows READ rows CONSTANT)
    // The form token of the last load, handed to the new decision's page.
    Q_PROPERTY(QString csrf READ csrf NOTIFY loaded)

public:
    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    bool busy() const { return m_saver && m_saver->busy(); }
    bool exporting() const { return m_exporting; }
    bool canExport() const;
    MapListModel *rows() const { return m_rows; }
    QString csrf() const { return m_csrf; }

    Q_INVOKABLE QString questionOf(const QString &id) const;
    // The writes, each after the page's confirmation. An id not in the list sends nothing.
    Q_INVOKABLE void close(const QString &id);
    Q_INVOKABLE void remove(const QString &id);
    QCoro::Task<bool> closeNow(QString id);
    QCoro::Task<bool> removeNow(QString id);
    // The question and its address on WhatsApp.
    Q_INVOKABLE void share(const QString &id);
    // The decision's results as "csv" or "pdf", through the save dialog.
    Q_INVOKABLE void exportAs(const QString &id, const QString &format);

signals:
    void busyChanged();
    void exportingChanged();
    void loaded();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    void take();
    QJsonObject decisionOf(const QString &id) const;
    QCoro::Task<bool> save(org_decisions_rules::Write write);
    QCoro::Task<QString> send(org_decisions_rules::Write write);
    QCoro::Task<> runExport(QVariantMap results, QString format);

    Loader *m_loader = nullptr;
    Saver *m_saver = nullptr;
    MapListModel *m_rows = nullptr;
    QList<QJsonObject> m_decisions;
    QString m_csrf;
    bool m_exporting = false;
};
