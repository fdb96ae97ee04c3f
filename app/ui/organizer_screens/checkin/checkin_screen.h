#pragma once

#include "ui/common/loader.h"
#include "ui/common/screen.h"
#include "ui/organizer_screens/checkin/ticket_scanner.h"

#include <QJsonObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// Ticket check-in at the door: the event with its counter, a code checked by the service (typed, typed
// by a barcode or QR scanner that ends with Enter, or read by the computer's camera), the answer in a
// large panel, the last ones in, and the ticket settings on the service's page. `check` is the one way a
// code is checked, whatever reads it.
class CheckInScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Which body shows once loaded: "event" or "noEvent".
    Q_PROPERTY(QString body READ body NOTIFY dataChanged)
    Q_PROPERTY(QString title READ title NOTIFY dataChanged)
    Q_PROPERTY(QString eventLine READ eventLine NOTIFY dataChanged)
    Q_PROPERTY(QString counter READ counter NOTIFY dataChanged)
    Q_PROPERTY(double fill READ fill NOTIFY dataChanged)
    // The last ones in: {key, name, line, time}.
    Q_PROPERTY(QVariantList recent READ recent NOTIFY dataChanged)
    // The last answer: {state, heading, holder, message}; empty before the first check.
    Q_PROPERTY(QVariantMap answer READ answer NOTIFY answered)
    // The camera (`scan`, `stopScan`): its `status`.
    Q_PROPERTY(TicketScanner *scanner READ scanner CONSTANT)
    // What the camera read that is not a ticket: {kind: "link" or "unknown", text}; empty otherwise.
    Q_PROPERTY(QVariantMap scanNote READ scanNote NOTIFY scanNoteChanged)

public:
    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    bool busy() const { return m_busy; }
    QString body() const;
    QString title() const;
    QString eventLine() const;
    QString counter() const;
    double fill() const;
    QVariantList recent() const;
    QVariantMap answer() const;
    TicketScanner *scanner() const { return m_scanner; }
    QVariantMap scanNote() const;

    // Checks a code (trimmed; nothing for an empty one or while a check runs).
    Q_INVOKABLE void check(const QString &code);
    QCoro::Task<QString> checkNow(QString code);
    // Opens the ticket settings page in the browser, signed in. The data load again once it was asked to
    // open, and again when the window is active after it (a setup finished in the browser shows).
    Q_INVOKABLE void openSettings();

    // Turns the camera on: each ticket it reads is checked as a typed code is; it pauses while a check
    // runs.
    Q_INVOKABLE void scan();
    // Turns the camera off and releases it (as leaving the screen does).
    Q_INVOKABLE void stopScan();
    // Opens the voting address the camera read, as a link handed to the program is opened.
    Q_INVOKABLE void openScannedLink();

signals:
    void busyChanged();
    void dataChanged();
    // A check ended with `state` ("valid", "used", "invalid", "unsure").
    void answered(const QString &state);
    void scanNoteChanged();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    void take();
    void setBusy(bool busy);
    qint64 used() const;
    qint64 total() const;
    void scanned(const QString &text);
    void setScanNote(const QString &kind, const QString &link = {});

    Loader *m_loader = nullptr;
    QJsonObject m_data;
    QJsonObject m_answer;
    bool m_busy = false;
    bool m_settingsOpened = false;
    TicketScanner *m_scanner = nullptr;
    QString m_scanNote;
    QString m_scannedLink;
};
