#pragma once

#include "core/platform.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <stdexcept>

// In-memory protected storage; it can be told to fail its reads or writes.
class FakeStore : public SecureStore
{
public:
    QHash<QString, QString> values;
    bool failReads = false;
    bool failWrites = false;
    QStringList writes; // "key=value", in order

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (failReads || !values.contains(key))
            co_return std::nullopt;
        co_return values.value(key);
    }
    QCoro::Task<bool> write(QString key, QString value) override
    {
        writes.append(key + QLatin1Char('=') + value);
        if (failWrites)
            co_return false;
        values.insert(key, value);
        co_return true;
    }
};

class FakeUrlOpener : public UrlOpener
{
public:
    QList<QUrl> opened;
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
};

class FakeSharer : public Sharer
{
public:
    struct Shared
    {
        QByteArray data;
        QString fileName;
        QString mimeType;
        QString text;
    };
    QList<Shared> shared;
    bool fail = false;
    QCoro::Task<bool> share(QByteArray data, QString fileName, QString mimeType, QString text) override
    {
        shared.append({data, fileName, mimeType, text});
        co_return !fail;
    }
};

class FakeImagePicker : public ImagePicker
{
public:
    QString nextPath;
    bool camera = false;
    bool breaks = false; // the picker fails instead of answering
    QList<bool> asked;
    bool hasCamera() const override { return camera; }
    QCoro::Task<QString> pickImage(bool fromCamera) override
    {
        asked.append(fromCamera);
        if (breaks)
            throw std::runtime_error("the picker broke down");
        // A copy: GCC 12 moves a member named in `co_return`, which would empty it for the next pick.
        const QString path = nextPath;
        co_return path;
    }
};

class FakeHaptics : public Haptics
{
public:
    int impacts = 0;
    void impact() override { ++impacts; }
};

class FakeClipboard : public Clipboard
{
public:
    QString held;
    QStringList copied; // every text put there, in order
    QString text() const override { return held; }
    void setText(const QString &text) override
    {
        copied.append(text);
        held = text;
    }
};

class FakeNotifier : public Notifier
{
public:
    struct Shown
    {
        QString title;
        QString body;
        QString target;
    };
    QList<Shown> shown;
    void show(const QString &title, const QString &body, const QString &target) override
    {
        shown.append({title, body, target});
    }
    // The person clicks the notification about `target`.
    void click(const QString &target) { clicked(target); }
};

// Records what was saved and answers as told: saved at `path` (the default), cancelled, or failed.
class FakeFileSaver : public FileSaver
{
public:
    struct Saved
    {
        Request request;
        QByteArray data;
    };
    QList<Saved> saved;
    Outcome outcome = Outcome::Saved;
    QString path = QStringLiteral("/home/amina/Documents/results");
    QCoro::Task<Result> save(Request request, QByteArray data) override
    {
        saved.append({request, data});
        co_return Result{outcome, outcome == Outcome::Cancelled ? QString() : path};
    }
};

// Every fake at once, for tests that make an AppState.
struct FakePlatform
{
    FakeStore store;
    FakeUrlOpener urls;
    FakeSharer sharer;
    FakeImagePicker images;
    FakeHaptics haptics;
    FakeClipboard clipboard;
    FakeNotifier notifier;
    FakeFileSaver files;
    Platform platform() { return Platform{&store, &urls, &sharer, &images, &haptics, &clipboard, &files, &notifier}; }
};
