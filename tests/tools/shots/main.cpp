// kelvora-shots: renders pages of the interface against the sandbox's demo data to PNG files, so that
// every screen can be looked at without clicking through.
//
//   kelvora-shots --out DIR [--pages home,awards] [--layouts narrow,wide] [--langs sw,en] [--list]
//
// Files are named <page>-<layout>-<lang>.png; narrow is 420 by 860, wide 1280 by 800.
#include "core/app_state.h"
#include "fakes.h"
#include "page_harness.h"
#include "pages.h"
#include "sandbox_process.h"
#include "ui/shell/app_ui.h"
#include "wait.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdio>

namespace {

struct Layout
{
    QString name;
    QSize size;
};

// Runs the event loop until `done` holds or `ms` milliseconds have passed; false means the time
// ran out. The page steps get it through their ShotContext.
bool waitFor(const std::function<bool()> &done, int ms)
{
    return QTest::qWaitFor(done, ms);
}

// Walks the item tree depth first and leaves out a hidden or fully transparent item with all its
// children, so a panel inside a hidden page does not count.
bool showsErrorPanel(QQuickItem *item)
{
    if (!item->isVisible() || item->opacity() == 0)
        return false;
    if (item->objectName() == QLatin1String("errorPanel"))
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), showsErrorPanel);
}

// Takes one picture with a fresh platform, state and engine, so neither the session nor the open
// pages carry over from the picture before. The sandbox is shared, so changes a step makes to its
// data do carry over. False means that no picture was saved.
bool render(SandboxProcess &sandbox, const ShotPage &page, const Layout &layout, const QString &lang, const QDir &out)
{
    const QUrl base = sandbox.baseUrl();
    FakePlatform platform;
    // Stored before AppState is built, so the language is in place when the session starts.
    platform.store.values.insert(QStringLiteral("lang"), lang);
    AppState state(base, platform.platform());
    QQmlApplicationEngine engine;
    app_ui::prepareEngine(engine, &state);
    engine.load(app_ui::mainUrl());
    if (engine.rootObjects().isEmpty())
        return false;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    window->resize(layout.size);
    window->show();
    await(state.start());
    if (!state.ready()) {
        std::fprintf(stderr, "the session did not start: %s\n", qPrintable(state.startError().value_or(QString())));
        return false;
    }
    if (!page.account.isEmpty()) {
        // The result has a value when the login answers with accounts to choose from instead of
        // signing in. A page's account has to sign in directly, so that counts as a failure here.
        const auto choices = await(state.login(page.account, QStringLiteral("kura1234")));
        if (choices || !state.account()) {
            std::fprintf(stderr, "the demo account %s did not sign in\n", qPrintable(page.account));
            return false;
        }
    }
    ShotContext context{&state, window, waitFor, [&sandbox](const QString &phone) { return sandbox.smsCode(phone); }};
    if (!page.show(context))
        return false;
    // A step may point `capture` at another window, as the hall pictures do; settling, the error
    // check and the picture itself then all use that one.
    QQuickWindow *drawn = context.capture ? context.capture : window;
    // Let pages load, images arrive and transitions end.
    if (!PageHarness::waitSettled(drawn))
        std::fprintf(stderr, "%s did not settle\n", qPrintable(page.name));
    // A page that failed to load is not a picture of the page.
    if (showsErrorPanel(drawn->contentItem())) {
        std::fprintf(stderr, "%s shows its error panel\n", qPrintable(page.name));
        return false;
    }
    const QString file = out.filePath(QStringLiteral("%1-%2-%3.png").arg(page.name, layout.name, lang));
    return drawn->grabWindow().save(file);
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt reads these when the application and its windows are created, so they are set before
    // either exists. A value that the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // Progress lines appear as each picture is written, also through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders pages of Kelvora with the demo data to PNG files."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the pictures."), QStringLiteral("dir"),
                      QStringLiteral("shots")});
    parser.addOption(
        {QStringLiteral("pages"), QStringLiteral("Pages to render (default: all)."), QStringLiteral("names")});
    parser.addOption({QStringLiteral("layouts"), QStringLiteral("narrow, wide or both."), QStringLiteral("names"),
                      QStringLiteral("narrow,wide")});
    parser.addOption(
        {QStringLiteral("langs"), QStringLiteral("sw, en or both."), QStringLiteral("codes"), QStringLiteral("sw,en")});
    parser.addOption({QStringLiteral("list"), QStringLiteral("List the pages and stop.")});
    parser.process(app);

    const QList<ShotPage> pages = shotPages();
    // Answered before the fonts and the sandbox are needed, so the list can be printed without
    // either.
    if (parser.isSet(QStringLiteral("list"))) {
        for (const ShotPage &page : pages)
            std::printf("%-20s %-20s %s\n", qPrintable(page.name),
                        qPrintable(page.account.isEmpty() ? QStringLiteral("guest") : page.account),
                        qPrintable(page.description));
        return 0;
    }
    if (!app_ui::prepareApplication()) {
        std::fprintf(stderr, "the program's fonts are missing\n");
        return 1;
    }
    // Empty parts are dropped, so without --pages the list is empty, which the loop below takes as
    // "all pages".
    const QStringList wanted = parser.value(QStringLiteral("pages")).split(u',', Qt::SkipEmptyParts);
    const QStringList layoutNames = parser.value(QStringLiteral("layouts")).split(u',', Qt::SkipEmptyParts);
    const QStringList langs = parser.value(QStringLiteral("langs")).split(u',', Qt::SkipEmptyParts);
    QList<Layout> layouts;
    if (layoutNames.contains(QStringLiteral("narrow")))
        layouts.append({QStringLiteral("narrow"), QSize(420, 860)});
    if (layoutNames.contains(QStringLiteral("wide")))
        layouts.append({QStringLiteral("wide"), QSize(1280, 800)});

    QDir out(parser.value(QStringLiteral("out")));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(out.path()));
        return 1;
    }
    SandboxProcess sandbox(QStringLiteral("demo"));
    if (!sandbox.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(sandbox.errorString()));
        return 1;
    }
    int failed = 0;
    // Pages go in the order of shotPages(), not in that of --pages, because the last steps change
    // demo data that earlier ones show. With the default options one page makes 2 layouts times 2
    // languages, so 4 pictures.
    for (const ShotPage &page : pages) {
        if (!wanted.isEmpty() && !wanted.contains(page.name))
            continue;
        for (const Layout &layout : layouts) {
            for (const QString &lang : langs) {
                const bool ok = render(sandbox, page, layout, lang, out);
                std::printf("%s %s-%s-%s\n", ok ? "wrote" : "FAILED", qPrintable(page.name), qPrintable(layout.name),
                            qPrintable(lang));
                // A failed picture does not stop the run; it is counted, and the exit code becomes
                // 1.
                failed += ok ? 0 : 1;
            }
        }
    }
    return failed == 0 ? 0 : 1;
}
