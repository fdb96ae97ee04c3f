#pragma once

#include "ui/common/loader.h"
#include "ui/common/saver.h"
#include "ui/common/screen.h"

#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// Many members at once from a pasted list (names and numbers, one person per line). The service reads
// the list twice: a check that says who is ready and who is not, then the add.
//
// The preview always belongs to the text in the field: any change drops it, a check's answer for an
// older text is not shown, and "add" sends only the text that was checked. The add reloads the member
// list that opened the page (`reloads`), also when the page was left while it ran.
class PasteScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    // The member list's form token (its last load's).
    Q_PROPERTY(QString csrf READ csrf WRITE setCsrf NOTIFY csrfChanged)
    // The member list's loader, loaded again after an add.
    Q_PROPERTY(Loader *reloads READ reloads WRITE setReloads NOTIFY reloadsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool canCheck READ canCheck NOTIFY changed)
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY changed)
    Q_PROPERTY(int ready READ ready NOTIFY changed)
    // {kind, count} of the amber pills, in their order.
    Q_PROPERTY(QVariantList problems READ problems NOTIFY changed)
    // The plan's note ("" when none).
    Q_PROPERTY(QString limit READ limit NOTIFY changed)
    // {ready, title, subtitle}.
    Q_PROPERTY(QVariantList previewRows READ previewRows NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)

public:
    using Screen::Screen;

    QString csrf() const { return m_csrf; }
    void setCsrf(const QString &csrf);
    Loader *reloads() const { return m_reloads; }
    void setReloads(Loader *loader);
    QString text() const { return m_text; }
    void setText(const QString &text);
    bool busy() const { return m_saver && m_saver->busy(); }
    bool canCheck() const;
    bool hasPreview() const { return m_preview.has_value(); }
    int ready() const;
    QVariantList problems() const;
    QString limit() const;
    QVariantList previewRows() const;
    bool canAdd() const { return !busy() && hasPreview() && ready() > 0; }

    // Replaces the text with the clipboard's, when it holds text.
    Q_INVOKABLE void fillFromClipboard();
    Q_INVOKABLE void check();
    Q_INVOKABLE void add();

    QCoro::Task<bool> checkNow();
    QCoro::Task<bool> addNow();

signals:
    void csrfChanged();
    void reloadsChanged();
    void textChanged();
    void busyChanged();
    void changed();
    // The list was added: the page closes.
    void added();

protected:
    void start() override;

private:
    QCoro::Task<QString> checkText(QString text, int version);
    QCoro::Task<QString> addText(QString text);

    Saver *m_saver = nullptr;
    QPointer<Loader> m_reloads;
    QString m_csrf;
    QString m_text;
    // Every change of the text counts up; a check's answer for an older one is dropped.
    int m_version = 0;
    std::optional<QJsonObject> m_preview;
    QString m_previewed;
};
