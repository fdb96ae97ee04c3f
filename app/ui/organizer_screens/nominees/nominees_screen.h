#pragma once

#include "core/kelvora_api.h"
#include "ui/common/loader.h"
#include "ui/common/map_list_model.h"
#include "ui/common/saver.h"
#include "ui/common/screen.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>

// The nominees of a public award: the chips by status, the list by category with each nominee's card and
// menu, approving all who wait, and the add sheet with its categories, phone, SMS and photo. Photos are
// picked through the platform's picker, checked and made small (`nominee_photo`), then uploaded.
class NomineesScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Rows of the list: sections, nominees and empty notes (`nominees_rules::listRows`).
    Q_PROPERTY(MapListModel *rows READ rows CONSTANT)
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    // The chips: {key, label, selected}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY loaded)
    // The award has no categories, as the last answer says (false while nothing was loaded).
    Q_PROPERTY(bool noCategories READ noCategories NOTIFY loaded)
    // The categories for the add sheet: {id, name}; and those ticked when it opens.
    Q_PROPERTY(QVariantList categories READ categories NOTIFY loaded)
    Q_PROPERTY(QStringList initialCategories READ initialCategories NOTIFY loaded)
    Q_PROPERTY(QString nextCode READ nextCode NOTIFY loaded)
    Q_PROPERTY(bool hasCamera READ hasCamera CONSTANT)
    // The add sheet's chosen photo (a local file) and its error box.
    Q_PROPERTY(QString sheetPhoto READ sheetPhoto NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetError READ sheetError NOTIFY sheetChanged)

public:
    using Screen::Screen;
    ~NomineesScreen() override;

    Loader *loader() const { return m_loader; }
    bool busy() const { return (m_saver && m_saver->busy()) || m_picking; }
    MapListModel *rows() const { return m_rows; }
    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);
    QVariantList chips() const;
    int pendingCount() const;
    bool noCategories() const;
    QVariantList categories() const;
    QStringList initialCategories() const;
    QString nextCode() const;
    bool hasCamera() const;
    QString sheetPhoto() const { return m_sheetPhoto; }
    QString sheetError() const { return m_sheetError; }
    // The form token: the answer's, else the session's.
    QString csrf() const;

    Q_INVOKABLE QString nameOf(const QVariant &memberId) const;
    // The menu of a card: {key, label, danger}.
    Q_INVOKABLE QVariantList menuFor(const QString &status, bool hasPhoto) const;

    Q_INVOKABLE void approve(const QVariant &memberId);
    Q_INVOKABLE void reject(const QVariant &memberId);
    Q_INVOKABLE void remove(const QVariant &memberId);
    Q_INVOKABLE void approveAll();
    // Picks a photo (from the camera when asked and there is one): for a nominee it is uploaded at once;
    // with no nominee it becomes the add sheet's photo.
    Q_INVOKABLE void pickPhoto(const QVariant &memberId, bool fromCamera = false);
    // The add sheet opens: its photo and error start empty.
    Q_INVOKABLE void resetSheet();
    // The add sheet's form: {firstName, lastName, code, phone, categories (ids in the order ticked), sms}.
    // Nothing is sent without a category. `added` tells the sheet to close.
    Q_INVOKABLE void add(const QVariantMap &form);

    QCoro::Task<bool> writeNow(QString action, QVariant memberId);
    QCoro::Task<bool> approveAllNow();
    QCoro::Task<bool> pickPhotoNow(QVariant memberId, bool fromCamera);
    QCoro::Task<bool> addNow(QVariantMap form);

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
    QCoro::Task<QString> send(Params form, QString photo);
    QString workDir();

    Loader *m_loader = nullptr;
    Saver *m_saver = nullptr;
    MapListModel *m_rows = nullptr;
    QJsonObject m_answer;
    QString m_filter = QStringLiteral("all");
    bool m_picking = false;
    QString m_sheetPhoto;
    QString m_sheetError;
    std::unique_ptr<QTemporaryDir> m_work;
};
