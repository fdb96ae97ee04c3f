#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One program at a time, per user. The first start listens on a local socket; a later start connects,
// hands over its link (one line; an empty line when it has none) and ends, and the first opens the link
// and comes to the front. A socket left behind by a first start that crashed does not stop a start.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum Outcome {
        First,      // no program runs: this one listens now (or, when it could not, runs on alone)
        HandedOver, // the running program took the link: this one ends with 0
        Refused,    // a program runs but did not take the link: this one ends with 1
    };

    // The socket's name: the KELVORA_INSTANCE_NAME variable when set (tests use a private one), else
    // one per user (in the user's runtime folder on Linux, named by the user's SID on Windows); empty
    // when there is no such place (the program then runs without the one-program check).
    static QString defaultName();

    explicit SingleInstance(const QString &name = defaultName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Hands `link` to the running program, or starts listening when none answers.
    Outcome begin(const QString &link);

    bool listening() const;
    // How long a connection may take to send its line (2 s unless a test says otherwise).
    void setLineTimeout(int ms) { m_lineTimeoutMs = ms; }
    // How often the server looks whether it still listens (1 s unless a test says otherwise; before begin).
    void setRelistenInterval(int ms) { m_relistenMs = ms; }

    // The longest line taken: one link and its line end. A longer one is refused unread.
    static constexpr int maxLineBytes = 513;
    // The most connections served at once; more are closed at once.
    static constexpr int maxInFlight = 4;

signals:
    // A later start's link ("" when it had none): open it and come to the front.
    void received(const QString &link);

private:
    bool handOver(const QString &link, Outcome &outcome);
    bool listen(const QString &link, Outcome &outcome);
    void serve(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server = nullptr;
    int m_lineTimeoutMs = 2000;
    int m_relistenMs = 1000;
    int m_inFlight = 0;
};
