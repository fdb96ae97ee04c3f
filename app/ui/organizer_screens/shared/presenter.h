#pragma once

#include "ui/common/screen.h"

#include <QJSValue>
#include <QJsonObject>
#include <QPointer>
#include <QQuickWindow>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// What the presenter window shows the hall, in a language of its own. Two kinds of source:
// - "meeting": it follows the chair's meeting screen, handed over as `source` (any object with an
//   `answer` property, the service's "meeting" answer, and a `changed` signal), and asks the service
//   for nothing itself: the chair's screen already polls.
// - "award" (`itemId` the award's id), "decision" (`itemId` the decision's) and "election" (the room's
//   own results): nobody else loads these, so it loads them and polls while it is shown.
// `board` is what the window draws (presenter_rules).
class Presenter : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY kindChanged)
    Q_PROPERTY(QObject *source READ source WRITE setSource NOTIFY kindChanged)
    // "sw" or "en"; the chair's language at first.
    Q_PROPERTY(QString lang READ lang WRITE setLang NOTIFY langChanged)
    // The hall sees nothing but black.
    Q_PROPERTY(bool blank READ blank WRITE setBlank NOTIFY blankChanged)
    Q_PROPERTY(QVariantMap board READ board NOTIFY boardChanged)
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(int pollInterval READ pollInterval WRITE setPollInterval NOTIFY pollIntervalChanged)

public:
    static constexpr int defaultPollMs = 10000;
    // Entries per category, position or question.
    static constexpr int leaders = 3;
    using Screen::Screen;

    QString kind() const { return m_kind; }
    void setKind(const QString &kind);
    QString itemId() const { return m_itemId; }
    void setItemId(const QString &id);
    QObject *source() const { return m_source; }
    void setSource(QObject *source);
    QString lang() const { return m_lang; }
    void setLang(const QString &lang);
    bool blank() const { return m_blank; }
    void setBlank(bool blank);
    QVariantMap board() const { return m_board; }
    Loader *loader() const { return m_loader; }
    int pollInterval() const;
    void setPollInterval(int ms);

    // A text of the table in the presenter's language.
    Q_INVOKABLE QString t(const QString &key, const QJSValue &params = QJSValue()) const;
    // Puts the window where `presenter_rules::place` says for the screen the chair's window is on, and
    // shows it; true when it went full screen on another screen.
    Q_INVOKABLE bool show(QQuickWindow *window, QQuickWindow *chair);

signals:
    void kindChanged();
    void langChanged();
    void blankChanged();
    void boardChanged();
    void pollIntervalChanged();

protected:
    void start() override;
    void ready() override;

private slots:
    void follow();

private:
    QCoro::Task<QVariant> fetch();
    void take();
    void setBoard(const QVariantMap &board);

    QString m_kind;
    QString m_itemId;
    QPointer<QObject> m_source;
    QString m_lang;
    bool m_blank = false;
    QVariantMap m_board;
    Loader *m_loader = nullptr;
};
