/*
 * Shows the camera's pictures and samples them for QR codes, with one reading at a time on a
 * worker thread. `take` starts a reading and `readDone` receives its text back on this object's
 * thread, so the shared state needs no lock. `start` and `stop` both raise `m_session`, which is
 * how `readDone` recognises a reading from an earlier session.
 */
#include "ui/organizer_screens/checkin/ticket_scanner.h"

#include "ui/organizer_screens/checkin/camera_source.h"
#include "ui/organizer_screens/checkin/qr_reader.h"

#include <QElapsedTimer>
#include <QVariant>
#include <QVideoSink>
#include <QtConcurrent/QtConcurrentRun>

TicketScanner::TicketScanner(QObject *parent)
    : QObject(parent)
{
    m_makeSource = [](QObject *owner) -> FrameSource * { return new CameraSource(owner); };
    // Shared, so copies of the clock count from the same moment: the first call, which returns
    // about 0.
    m_clock = [timer = std::make_shared<QElapsedTimer>()] {
        if (!timer->isValid())
            timer->start();
        return timer->elapsed();
    };
    connect(&m_reading, &QFutureWatcher<QString>::finished, this, &TicketScanner::readDone);
}

TicketScanner::~TicketScanner()
{
    // The source (and with it the camera) goes first; a reading still on a worker thread finishes there
    // and is dropped with the watcher.
    delete m_source;
}

void TicketScanner::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void TicketScanner::start()
{
    if (m_source)
        return;
    ++m_session;
    m_seen.clear();
    m_hasRead = false;
    m_source = m_makeSource(this);
    connect(m_source, &FrameSource::frameArrived, this, &TicketScanner::take);
    connect(m_source, &FrameSource::failed, this, [this] {
        // Told from inside the source's own signal: it goes once that has returned.
        if (m_source)
            m_source->deleteLater();
        // Cleared at once, so `take` ignores late pictures and `start` can make a new source
        // before the old one is gone.
        m_source = nullptr;
        setStatus(QStringLiteral("denied"));
    });
    // Set before the source starts: `failed` may come during that call, and its "denied" must not
    // be overwritten.
    setStatus(QStringLiteral("starting"));
    m_source->start();
}

void TicketScanner::stop()
{
    ++m_session;
    delete m_source;
    if (m_preview)
        m_preview->setVideoFrame(QVideoFrame());
    setStatus(QStringLiteral("off"));
}

void TicketScanner::setPaused(bool paused)
{
    m_paused = paused;
}

void TicketScanner::setPreview(QObject *videoOutput)
{
    m_preview = videoOutput ? videoOutput->property("videoSink").value<QVideoSink *>() : nullptr;
}

void TicketScanner::take(const QVideoFrame &frame)
{
    if (!m_source)
        return;
    if (m_status == QLatin1String("starting"))
        setStatus(QStringLiteral("on"));
    if (m_preview)
        m_preview->setVideoFrame(frame);
    const qint64 now = m_clock();
    // With an interval of 250 and a reading begun at 1000, a picture at 1200 is only shown and one
    // at 1250 is read, if the reading has ended. `m_hasRead` lets the first picture through.
    if (m_busyReading || (m_hasRead && now - m_lastRead < m_readInterval))
        return;
    m_busyReading = true;
    m_hasRead = true;
    m_lastRead = now;
    m_readingSession = m_session;
    m_reading.setFuture(QtConcurrent::run(&qr_reader::read, frame));
}

void TicketScanner::readDone()
{
    // Cleared even for a dropped reading, or no picture would be read again.
    m_busyReading = false;
    ++m_reads;
    const QString text = m_reading.result();
    if (text.isEmpty() || m_readingSession != m_session || !m_source)
        return;
    const qint64 now = m_clock();
    if (m_paused) {
        // Still in sight while its check runs: the check's own ticket is not checked again after it.
        if (m_seen.contains(text))
            m_seen.insert(text, now);
        return;
    }
    if (fresh(text, now))
        emit textRead(text);
}

bool TicketScanner::fresh(const QString &text, qint64 now)
{
    for (auto it = m_seen.begin(); it != m_seen.end();) {
        if (now - it.value() >= m_repeatWindow)
            it = m_seen.erase(it);
        else
            ++it;
    }
    const bool isNew = !m_seen.contains(text);
    // Repeats renew the time too. With a window of 3000, a text seen at 1000 and 3500 is still a
    // repeat at 6400, but new at 6500 if that sighting is missed.
    m_seen.insert(text, now);
    return isNew;
}
