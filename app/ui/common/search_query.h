#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// What a list screen searches for. The search field edits `text`; `query` is what the list was last
// asked for (the text trimmed). `searched` tells the screen to load again, which it does with its
// loader's `reload`: the list, its scroll position and the focus stay while the answer comes, and only the
// answer of the latest load is shown (the loader drops older ones).
//
// With `pause` at 0 (the default) only a submit searches. With a pause, typing searches too, once the
// typing has stopped that long, so that a word typed fast is one load, not one per letter.
class SearchQuery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a screen makes its own")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(int pause READ pause WRITE setPause NOTIFY pauseChanged)

public:
    explicit SearchQuery(QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString query() const { return m_query; }
    int pause() const { return m_pause; }
    void setPause(int ms);
    // A typed text waits for its pause.
    bool waiting() const { return m_timer.isActive(); }

    // The field was submitted: its text trimmed is searched now, also when it is the query already (a
    // submit is how a person asks for the list again).
    Q_INVOKABLE void submit();

signals:
    void textChanged();
    void queryChanged();
    void pauseChanged();
    // Load the list again for `query`.
    void searched();

private:
    void settle();

    QString m_text;
    QString m_query;
    int m_pause = 0;
    QTimer m_timer;
};
