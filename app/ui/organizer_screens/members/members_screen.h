#pragma once

#include "core/kelvora_api.h"
#include "ui/common/loader.h"
#include "ui/common/map_list_model.h"
#include "ui/common/saver.h"
#include "ui/common/screen.h"
#include "ui/common/search_query.h"

#include <QJsonObject>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The people who may vote in a members' election. The service searches (by name or number); the screen
// filters the last load by status without asking again. The organizer allows a member to vote or sets
// them back to pending, removes one, adds one through the add sheet, or many through the pasted list.
//
// A room may have 10,000 members: the rows are a model that a reload bringing the same members leaves as
// it is, and the page's list makes only the rows in sight.
class MembersScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(Saver *saver READ saver CONSTANT)
    Q_PROPERTY(SearchQuery *search READ search CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The members that pass the filter, in the service's order: {id, name, line, registered}.
    Q_PROPERTY(MapListModel *rows READ rows CONSTANT)
    // "all", "registered" or "pending".
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    // The filter chips: {key, label, selected}, the label with the service's count.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    // The form token of the last load (for the pasted list too).
    Q_PROPERTY(QString csrf READ csrf NOTIFY loaded)
    // The member whose change or removal was saved, until the list that shows it is in: its menu stays
    // off meanwhile, so that the same change cannot be asked for twice.
    Q_PROPERTY(QString settling READ settling NOTIFY settlingChanged)
    // The add sheet's refusal ("" when none).
    Q_PROPERTY(QString addError READ addError NOTIFY addErrorChanged)
    // Files can be saved (the platform has a saver).
    Q_PROPERTY(bool canExport READ canExport CONSTANT)

public:
    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    Saver *saver() const { return m_saver; }
    SearchQuery *search() const { return m_search; }
    bool busy() const { return m_saver && m_saver->busy(); }
    MapListModel *rows() const { return m_rows; }
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    QVariantList chips() const;
    QString csrf() const { return m_csrf; }
    QString settling() const { return m_settling; }
    QString addError() const { return m_addError; }
    bool canExport() const;

    Q_INVOKABLE QString nameOf(const QString &id) const;

    Q_INVOKABLE void setStatus(const QString &id, const QString &status);
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void add(const QString &name, const QString &phone, const QString &email, bool allowNow);
    Q_INVOKABLE void clearAddError();
    // The members that pass the filter as a spreadsheet file, handed to the platform's saver.
    Q_INVOKABLE void exportList();

    QCoro::Task<bool> setStatusNow(QString id, QString status);
    QCoro::Task<bool> removeNow(QString id);
    QCoro::Task<bool> addNow(QString name, QString phone, QString email, bool allowNow);
    QCoro::Task<bool> exportNow();

    const QList<QJsonObject> &members() const { return m_members; }

signals:
    void busyChanged();
    void loaded();
    void filterChanged();
    void chipsChanged();
    void settlingChanged();
    void addErrorChanged();
    // The add sheet's member was added: the sheet closes.
    void added();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    void take();
    void showRows();
    QJsonObject memberOf(const QString &id) const;
    QCoro::Task<bool> saveFor(QString id, Params fields);
    QCoro::Task<QString> send(Params fields);
    void setSettling(const QString &id);

    Loader *m_loader = nullptr;
    Saver *m_saver = nullptr;
    SearchQuery *m_search = nullptr;
    MapListModel *m_rows = nullptr;
    QList<QJsonObject> m_members;
    QJsonObject m_counts;
    QString m_filter = QStringLiteral("all");
    QString m_csrf;
    QString m_settling;
    bool m_settleOnLoad = false;
    QString m_addError;
};
