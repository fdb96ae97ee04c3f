#pragma once

#include "core/kelvora_api.h"
#include "ui/common/loader.h"
#include "ui/common/map_list_model.h"
#include "ui/common/saver.h"
#include "ui/common/screen.h"
#include "ui/common/search_query.h"

#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// The registered voters of a public award: searched on the service, filtered here by chips, allowed,
// blocked, reminded by SMS (one or all who have not voted), removed while they have not voted, and
// added with an invitation.
class AwardVotersScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(SearchQuery *search READ search CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The voters the filter shows: {id, name, phone, status, voted, allowed}.
    Q_PROPERTY(MapListModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    // How many would get a reminder; 0 also while the list shown is not the one of the query asked for.
    Q_PROPERTY(int remindCount READ remindCount NOTIFY loaded)
    Q_PROPERTY(QString sheetError READ sheetError NOTIFY sheetChanged)

public:
    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    SearchQuery *search() const { return m_search; }
    bool busy() const { return m_saver && m_saver->busy(); }
    MapListModel *rows() const { return m_rows; }
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    QVariantList chips() const;
    int remindCount() const;
    QString sheetError() const { return m_sheetError; }
    QString csrf() const;

    Q_INVOKABLE QString nameOf(const QString &id) const;
    Q_INVOKABLE QVariantList menuFor(const QString &status, bool voted) const;

    // "verify", "block" or "remind" for one voter.
    Q_INVOKABLE void bulkOne(const QString &bulkAction, const QString &id);
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void remindAll();
    Q_INVOKABLE void resetSheet();
    Q_INVOKABLE void add(const QString &name, const QString &phone, const QString &email, bool invite);

    QCoro::Task<bool> bulkNow(QString bulkAction, QStringList ids);
    QCoro::Task<bool> removeNow(QString id);
    QCoro::Task<bool> remindAllNow();
    QCoro::Task<bool> addNow(QString name, QString phone, QString email, bool invite);

signals:
    void busyChanged();
    void loaded();
    void filterChanged();
    void chipsChanged();
    void sheetChanged();
    void added();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    void take();
    void showRows();
    QCoro::Task<QString> send(Params form);
    QStringList reminderIds() const;

    Loader *m_loader = nullptr;
    Saver *m_saver = nullptr;
    SearchQuery *m_search = nullptr;
    MapListModel *m_rows = nullptr;
    QJsonObject m_answer;
    QString m_answerQuery; // the query the shown answer is for
    QString m_filter = QStringLiteral("all");
    QString m_sheetError;
};
