#pragma once

#include "ui/common/loader.h"
#include "ui/common/screen.h"
#include "ui/common/toasts.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace vote_code {

// The code field's input rules, applied to every edit in this order: only 0-9, A-F and a-f are kept
// (the cursor moves back by the characters dropped before it), at most 8 characters (text typed or pasted
// into a full field, with nothing selected, is refused; any other edit that comes out longer, such as a
// paste over a selection or a long paste into a shorter field, is cut to 8), then upper case (cursor and
// selection unchanged).
struct Edit
{
    QString text;
    int cursor = 0;
    bool operator==(const Edit &) const = default;
};
constexpr int maxLength = 8;
Edit apply(const QString &before, const QString &after, int cursorAfter);

} // namespace vote_code

// The Vote tab: a shortcut to a voter's own election, a box for the code of an award or an election,
// and what is open for voting now. A public award's code opens its page; a members-only election's
// code asks the user to log in.
class VoteScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The voter's room for the "your election" card; null for anyone else.
    Q_PROPERTY(QVariant mine READ mine NOTIFY mineChanged)
    // False from the members-only dialog until 400 ms after it closed.
    Q_PROPERTY(bool fieldFocusable READ fieldFocusable NOTIFY fieldFocusableChanged)
    // Where failures are toasted; the engine's own (the ones the window shows) when none is given.

public:
    static constexpr int refocusMs = 400;

    explicit VoteScreen(QObject *parent = nullptr);

    Loader *loader() const { return m_loader; }
    QString code() const { return m_code; }
    void setCode(const QString &code);
    bool busy() const { return m_busy; }
    QVariant mine() const;
    bool fieldFocusable() const { return m_fieldFocusable; }

    // Applies the field's input rules to an edit: {text, cursor}.
    Q_INVOKABLE QVariantMap editCode(const QString &before, const QString &after, int cursorAfter) const;
    // Opens what the typed code belongs to: the own room without asking the service, else a look-up.
    Q_INVOKABLE void find();
    // Opens the voter's own election: its award page for a public room with an award, else the ballot.
    Q_INVOKABLE void openMine();
    // The members-only dialog has closed: the field may take focus again 400 ms later.
    Q_INVOKABLE void dialogClosed();

signals:
    void codeChanged();
    void busyChanged();
    void mineChanged();
    void fieldFocusableChanged();
    // The page should take the keyboard focus away from the code field.
    void leaveField();
    void openAward(const QString &id);
    void openBallot();
    // A members-only election: the page shows the log-in dialog with this title.
    void membersOnly(const QString &title);

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    QCoro::Task<> lookUp(QString code);
    std::optional<QJsonObject> voterRoom() const;
    void setBusy(bool busy);
    void setFieldFocusable(bool focusable);

    Loader *m_loader = nullptr;
    QString m_code;
    bool m_busy = false;
    bool m_fieldFocusable = true;
    QTimer m_refocus;
};
