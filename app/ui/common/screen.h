#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

class AppState;
class Toasts;

// The base of a screen's class: its page creates it in QML, and it finds the session there; a test that
// makes a screen itself hands it the session with `setState`. `start` runs once the session is known.
class Screen : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    // Where the screen's toasts go: the engine's one (which the window draws) unless a page hands over
    // another.
    Q_PROPERTY(Toasts *toasts READ toasts WRITE setToasts NOTIFY toastsChanged)

public:
    explicit Screen(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);

    Toasts *toasts() const;
    void setToasts(Toasts *toasts);
    // Shows a toast: a success (`ok`) or a failure.
    void toast(const QString &text, bool ok = true) const;

signals:
    void toastsChanged();

protected:
    // The session is known: make loaders, connect to the session.
    virtual void start() {}

    void classBegin() override;
    void componentComplete() override {}

private:
    AppState *m_state = nullptr;
    QPointer<Toasts> m_toasts;
};
