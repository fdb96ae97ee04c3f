#pragma once

#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The one transient message of the interface. Screens call `show`; the root view draws it. A new toast
// replaces the one shown at once and runs its own full time.
class Toasts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool ok READ ok NOTIFY changed)
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // Grows with every toast, so that the view can tell a new toast from the one it shows.
    Q_PROPERTY(int serial READ serial NOTIFY changed)

public:
    static constexpr int shownMs = 3500;

    // No default constructor: QML must make the engine's instance through `create`, so that C++
    // (`of`) and QML see the same object.
    explicit Toasts(QObject *parent);
    static Toasts *create(QQmlEngine *engine, QJSEngine *);
    // The instance of the engine that runs `qmlObject`; null outside an engine.
    static Toasts *of(const QObject *qmlObject);

    QString text() const { return m_text; }
    bool ok() const { return m_ok; }
    bool shown() const { return m_shown; }
    int serial() const { return m_serial; }

    Q_INVOKABLE void show(const QString &text, bool ok = true);
    Q_INVOKABLE void hide();

signals:
    void changed();

private:
    QString m_text;
    bool m_ok = true;
    bool m_shown = false;
    int m_serial = 0;
    QTimer m_timer;
};
