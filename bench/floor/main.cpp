// kelvora-bench-floor: the yardstick of the start figures. An empty Qt Quick Controls window with one
// button, shown the way the program shows its own (built hidden, then shown at 1280 by 720), printing the
// same timing marks.
#include "bench_marks.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "import QtQuick.Controls.Basic\n"
                    "ApplicationWindow {\n"
                    "    width: 1280; height: 720\n"
                    "    title: \"Floor\"\n"
                    "    Button { anchors.centerIn: parent; text: \"Button\" }\n"
                    "}\n");
    auto *window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    bench_marks::watch(window);
    window->show();
    return QGuiApplication::exec();
}
