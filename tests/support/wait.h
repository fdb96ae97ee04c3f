/*
 * Lets ordinary code wait for a coroutine. await() starts a small capturing coroutine that awaits
 * the task, stores its result or exception in await()'s own locals and quits the nested loop.
 * Those locals are shared by reference, so await() may not return before the task has ended; when
 * the time runs out first, it ends the program with qFatal.
 */
#pragma once

#include <QEventLoop>
#include <QTimer>

#include <QCoroTask>

#include <exception>
#include <optional>

// Runs a task to its end in a nested event loop and hands back its result, or rethrows what it threw.
// (QCoro::waitFor never returns when the task throws.)
namespace testing_detail {

template<typename T>
QCoro::Task<> capture(QCoro::Task<T> &task, std::optional<T> &result, std::exception_ptr &error, bool &done,
                      QEventLoop &loop)
{
    try {
        result.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

inline QCoro::Task<> captureVoid(QCoro::Task<> &task, std::exception_ptr &error, bool &done, QEventLoop &loop)
{
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
    loop.quit();
}

} // namespace testing_detail

template<typename T> T await(QCoro::Task<T> task, int timeoutMs = 120000)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if constexpr (std::is_void_v<T>) {
        auto runner = testing_detail::captureVoid(task, error, done, loop);
        // A task that never suspended is finished already, and its quit() came before the loop
        // ran. Entering the loop then would block until the timeout.
        if (!done)
            loop.exec();
        if (!done)
            qFatal("A task did not end in time.");
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        auto runner = testing_detail::capture(task, result, error, done, loop);
        if (!done)
            loop.exec();
        if (!done)
            qFatal("A task did not end in time.");
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}
