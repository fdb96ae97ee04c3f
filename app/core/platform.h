#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

// The native services the application needs from the program that hosts it. The host installs real
// implementations at start; tests install fakes that record what was asked.

// Per-user protected key-value storage. The program keeps three values there: "lang", the device token
// (one per service, `AppState::tokenKey`) and "notify" (whether desktop notifications are on).
class SecureStore
{
public:
    virtual ~SecureStore() = default;
    // The stored value, or nothing when the key is absent or the storage could not be read.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Whether the value was written.
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
};

// Opens an address in the system's browser or handler.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when the address was refused or could not be handed over.
    virtual bool open(const QUrl &url) = 0;
};

// Shares an in-memory file with a text (the posters).
class Sharer
{
public:
    virtual ~Sharer() = default;
    // False when sharing failed; a user who cancels is not a failure.
    virtual QCoro::Task<bool> share(QByteArray data, QString fileName, QString mimeType, QString text) = 0;
};

// Lets the user pick an image file; an empty path when nothing was picked.
class ImagePicker
{
public:
    virtual ~ImagePicker() = default;
    virtual bool hasCamera() const = 0;
    virtual QCoro::Task<QString> pickImage(bool fromCamera) = 0;
};

// A short vibration where the device has one.
class Haptics
{
public:
    virtual ~Haptics() = default;
    virtual void impact() = 0;
};

// The system clipboard's text.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    // The text on the clipboard; empty when it holds none.
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};

// The desktop's notifications, for what happens while the person looks elsewhere. A notification carries
// the route of the page it is about (its target); a click on it hands the target back.
class Notifier
{
public:
    virtual ~Notifier() = default;
    // Shows it without waiting for the desktop; where no notification service answers, nothing shows.
    virtual void show(const QString &title, const QString &body, const QString &target) = 0;
    void onClicked(std::function<void(const QString &target)> handler) { m_clicked = std::move(handler); }

protected:
    void clicked(const QString &target)
    {
        if (m_clicked)
            m_clicked(target);
    }

private:
    std::function<void(const QString &)> m_clicked;
};

// Saves a file the program made (the election results' exports) where the person chooses, through the
// desktop's save dialog.
class FileSaver
{
public:
    struct Request
    {
        QString lang;      // the dialog's language
        QString titleKey;  // the text-table key of the dialog's title
        QString fileName;  // the proposed name, "Results-B7A2C9-2026-03-01.csv"
        QString filterKey; // the text-table key that names the kind of file in the dialog's filter
        QString suffix;    // "csv": the filter's pattern, and added to a name typed without it
    };
    enum class Outcome { Saved, Cancelled, Failed };
    struct Result
    {
        Outcome outcome = Outcome::Cancelled;
        QString path; // where it was saved, or where it could not be
    };
    virtual ~FileSaver() = default;
    virtual QCoro::Task<Result> save(Request request, QByteArray data) = 0;
};

// The services as one bundle, owned by whoever installed them (the host, or a test).
struct Platform
{
    SecureStore *store = nullptr;
    UrlOpener *urls = nullptr;
    Sharer *sharer = nullptr;
    ImagePicker *images = nullptr;
    Haptics *haptics = nullptr;
    Clipboard *clipboard = nullptr;
    FileSaver *files = nullptr;
    Notifier *notifier = nullptr; // none: nothing is ever shown
};
