#pragma once

#include "ui/organizer_screens/checkin/frame_source.h"

#include <QFutureWatcher>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QVideoSink;

// The camera at the door. While on, every picture of its `FrameSource` goes to the preview, and a few a
// second are read for a QR code on a worker thread (a picture that arrives while one is being read is
// only shown). Each text read is handed on once: the same text again only once it has been out of
// sight for `repeatWindow`, so a ticket held in front of the camera is checked once. While paused (a
// check is on its way) pictures are shown and not handed on.
class TicketScanner : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the check-in screen")
    // "off", "starting" (no picture yet), "on", or "denied" (no camera, or the system refused it).
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)

public:
    using SourceMaker = std::function<FrameSource *(QObject *parent)>;
    // Milliseconds from any fixed moment.
    using Clock = std::function<qint64()>;

    explicit TicketScanner(QObject *parent = nullptr);
    ~TicketScanner() override;

    QString status() const { return m_status; }

    // Turns the camera on (again after "denied"); nothing while it is on.
    void start();
    // Turns the camera off and releases it.
    void stop();
    void setPaused(bool paused);
    // The view that shows the pictures: QML's VideoOutput (its `videoSink`), or null.
    Q_INVOKABLE void setPreview(QObject *videoOutput);

    // Where pictures come from: the system's camera unless a test hands over another. Made at each
    // start, destroyed at each stop.
    void setSourceMaker(SourceMaker maker) { m_makeSource = std::move(maker); }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // At most one picture read in this many milliseconds.
    int readInterval() const { return m_readInterval; }
    void setReadInterval(int ms) { m_readInterval = ms; }
    int repeatWindow() const { return m_repeatWindow; }
    void setRepeatWindow(int ms) { m_repeatWindow = ms; }
    // How many pictures have been read so far, whatever they held.
    int reads() const { return m_reads; }

signals:
    void statusChanged();
    // A text read from a QR code, handed on.
    void textRead(const QString &text);

private:
    void setStatus(const QString &status);
    void take(const QVideoFrame &frame);
    void readDone();
    // Whether `text` is new, remembering that it was seen now.
    bool fresh(const QString &text, qint64 now);

    SourceMaker m_makeSource;
    Clock m_clock;
    QPointer<FrameSource> m_source;
    QPointer<QVideoSink> m_preview;
    QFutureWatcher<QString> m_reading;
    QString m_status = QStringLiteral("off");
    bool m_paused = false;
    bool m_busyReading = false;
    // Scanning sessions: a reading that ends after the camera was turned off (or on again) is dropped.
    int m_session = 0;
    int m_readingSession = 0;
    qint64 m_lastRead = 0;
    bool m_hasRead = false;
    int m_reads = 0;
    int m_readInterval = 250;
    int m_repeatWindow = 3000;
    QHash<QString, qint64> m_seen;
};
