#pragma once

// Timing marks for the benchmark (bench/): with KELVORA_BENCH_MARKS=1 in the environment the program
// prints one line on standard output at each moment the benchmark times,
//     mark <name> at <ms> cpu <ms> peak-kb <kB>
// where `at` is the machine's monotonic clock (the one std::chrono::steady_clock reads, shared by every
// process), `cpu` the process's CPU time so far and `peak-kb` its peak resident memory. Off by default;
// header-only so that the benchmark's floor program prints the same lines without linking the program.

#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace bench_marks {

inline bool enabled()
{
    static const bool on = qEnvironmentVariableIntValue("KELVORA_BENCH_MARKS") == 1;
    return on;
}

// Peak resident memory in kB (VmHWM), 0 where it cannot be read.
inline long peakKb()
{
#ifndef Q_OS_LINUX
    return 0;
#else
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmHWM: %ld", &kb) == 1)
            break;
    }
    std::fclose(status);
    return kb;
#endif
}

// CPU time of the process so far in ms, 0 where it cannot be read.
inline double cpuMs()
{
#ifdef Q_OS_LINUX
    timespec cpu{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) == 0)
        return cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6;
#endif
    return 0;
}

inline void print(const char *name)
{
    const double at =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::printf("mark %s at %.3f cpu %.3f peak-kb %ld\n", name, at, cpuMs(), peakKb());
    std::fflush(stdout);
}

// Whether an item named `objectName` under `root` is visible and holds a child of some size (the
// delegates of a repeater or a view, once made).
inline bool holdsShown(QQuickItem *root, const QString &objectName)
{
    if (!root || !root->isVisible())
        return false;
    if (root->objectName() == objectName) {
        const auto children = root->childItems();
        for (QQuickItem *child : children) {
            if (child->isVisible() && child->width() > 0 && child->height() > 0)
                return true;
        }
    }
    const auto children = root->childItems();
    for (QQuickItem *child : children) {
        if (holdsShown(child, objectName))
            return true;
    }
    return false;
}

// Prints "first-frame" when the window's first frame is on screen and, when `shown` is given,
// `shownName` when the first frame is on screen that holds what `shown` (asked before each frame, on the
// interface thread, until it says yes) found.
inline void watch(QQuickWindow *window, const char *shownName = nullptr, std::function<bool(QQuickItem *)> shown = {})
{
    if (!enabled() || !window)
        return;
    struct State
    {
        // pending: seen on the interface thread; armed: synchronised into the frame being drawn.
        std::atomic<bool> first{true}, pending{false}, armed{false}, done{false};
    };
    auto state = std::make_shared<State>();
    if (shown) {
        QObject::connect(
            window, &QQuickWindow::afterAnimating, window,
            [window, state, shown] {
                if (!state->pending && shown(window->contentItem())) {
                    state->pending = true;
                    window->update();
                }
            },
            Qt::DirectConnection);
        QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [state] {
                if (state->pending)
                    state->armed = true;
            },
            Qt::DirectConnection);
    }
    // Emitted on the thread that renders; the mark is taken there, at the swap itself.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [state, shownName] {
            if (state->first.exchange(false))
                print("first-frame");
            if (state->armed && !state->done.exchange(true))
                print(shownName);
        },
        Qt::DirectConnection);
}

} // namespace bench_marks
