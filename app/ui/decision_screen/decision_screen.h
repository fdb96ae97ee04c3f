#pragma once

#include "ui/common/screen.h"

#include <QJsonObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class Loader;

// One decision: its question, state and audience, the viewer's recorded answer, the answer form while it
// is open (one press for a signed-in member, an SMS code for anyone else) and its results.
class DecisionScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    // The decision's identifier, as the ballot and the live list name it.
    Q_PROPERTY(QString d READ d WRITE setD NOTIFY dChanged)
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    // What the page shows, worked out from the loaded decision (see `rebuild`).
    Q_PROPERTY(QVariantMap view READ view NOTIFY viewChanged)
    // The chosen option id; undefined until one is chosen.
    Q_PROPERTY(QVariant selected READ selectedValue NOTIFY formChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY formChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY formChanged)
    // An SMS code was sent and not yet used: the code field shows instead of the phone field.
    Q_PROPERTY(bool codeStep READ codeStep NOTIFY formChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY formChanged)
    // The last outcome to show under the form; undefined for none. `noticeGood` picks green or red.
    Q_PROPERTY(QVariant notice READ noticeValue NOTIFY formChanged)
    Q_PROPERTY(bool noticeGood READ noticeGood NOTIFY formChanged)

public:
    using Screen::Screen;

    QString d() const { return m_d; }
    void setD(const QString &d);
    Loader *loader() const { return m_loader; }
    QVariantMap view() const { return m_view; }
    QJsonObject decision() const;
    std::optional<qint64> selected() const { return m_selected; }
    QString phone() const { return m_phone; }
    void setPhone(const QString &phone);
    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool codeStep() const { return m_codeStep; }
    bool busy() const { return m_busy; }
    std::optional<QString> notice() const { return m_notice; }
    bool noticeGood() const { return m_noticeGood; }

    Q_INVOKABLE void select(qint64 optionId);
    // The three buttons of the answer form: a member's one-press answer, asking for an SMS code, and
    // confirming the answer with that code.
    Q_INVOKABLE void vote();
    Q_INVOKABLE void sendCode();
    Q_INVOKABLE void confirmCode();
    // Shares the question and the decision's address through WhatsApp.
    Q_INVOKABLE void share();

    // Posts the answer with `action` ("member", "send" or "verify").
    QCoro::Task<> answer(QString action);

signals:
    void dChanged();
    void viewChanged();
    void formChanged();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    void rebuild();
    QVariant selectedValue() const { return m_selected ? QVariant(*m_selected) : QVariant(); }
    QVariant noticeValue() const { return m_notice ? QVariant(*m_notice) : QVariant(); }

    QString m_d;
    Loader *m_loader = nullptr;
    QVariantMap m_view;
    std::optional<qint64> m_selected;
    QString m_phone;
    QString m_code;
    bool m_codeStep = false;
    bool m_busy = false;
    std::optional<QString> m_notice;
    bool m_noticeGood = false;
};
