#pragma once

#include "bench.h"
#include "core/app_state.h"

#include <QHash>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace bench {

// Protected storage that lives as long as the run.
class MemoryStore : public SecureStore
{
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;

private:
    QHash<QString, QString> m_values;
};

// A window holding one page of the program on a navigation stack, as the program shows it, with a
// session on `service` started as the program starts it (a guest; nothing opened or shared).
class PageWindow
{
public:
    explicit PageWindow(const QUrl &service);
    ~PageWindow();
    // Logs the session in (an account of the stand-in's demo with one room); false, with the reason in
    // `error`, when that fails. Before `open`.
    bool login(const QString &identifier, const QString &password, QString *error);
    // Loads the page with its properties; false (with the reason in `error`) on failure.
    bool open(const QString &pageUrl, QSize size, const QVariantMap &properties, QString *error);
    QQuickWindow *window() const { return m_window.get(); }
    QQuickItem *page() const;
    // The item with that object name under `in` (the page when null) that is visible, else null.
    QQuickItem *find(const QString &name, QQuickItem *in = nullptr) const;

private:
    MemoryStore m_store;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

} // namespace bench
