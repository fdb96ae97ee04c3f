#pragma once

#include <QObject>
#include <QQmlParserStatus>

class AppState;

// The base of a screen's class: its page creates it in QML, and it finds the session there; a test that
// makes a screen itself hands it the session with `setState`. `start` runs once the session is known.
class Screen : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    explicit Screen(QObject *parent = nullptr);

    AppState *state() const { return m_state; }
    void setState(AppState *state);

protected:
    // The session is known: make loaders, connect to the session.
    virtual void start() {}

    void classBegin() override;
    void componentComplete() override {}

private:
    AppState *m_state = nullptr;
};
