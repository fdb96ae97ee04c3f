// The list model under a live list view: how long a reload takes to reach the view when the rows come back
// in the same order, with one row changed, and turned round. A list of 10,000 (a large members' room) must
// stay quick in every case; the turned-round list is where telling the view each move would cost seconds.
#include "bench.h"
#include "ui/common/map_list_model.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace bench {

namespace {

QList<QVariantMap> members(int count)
{
    QList<QVariantMap> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append({{QStringLiteral("id"), i},
                     {QStringLiteral("name"), QStringLiteral("Member %1").arg(i)},
                     {QStringLiteral("status"), QStringLiteral("registered")}});
    return rows;
}

} // namespace

void measureModel(const Options &options, Results &results)
{
    const int count = options.quick ? 2000 : 10000;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\n"
                      "Window { width: 420; height: 860; visible: true\n"
                      "  property alias model: list.model\n"
                      "  ListView { id: list; anchors.fill: parent\n"
                      "    delegate: Text { required property string name; text: name; height: 40 } } }\n",
                      QUrl());
    std::unique_ptr<QObject> window(component.create());
    if (!window) {
        results.fail(QStringLiteral("the list window for the model could not be made: ") + component.errorString());
        return;
    }
    MapListModel model({QStringLiteral("name"), QStringLiteral("status")});
    window->setProperty("model", QVariant::fromValue(&model));
    const QList<QVariantMap> rows = members(count);
    model.setRows(rows);

    QList<QVariantMap> changed = rows;
    changed[count / 2].insert(QStringLiteral("status"), QStringLiteral("pending"));
    QList<QVariantMap> reversed(rows.rbegin(), rows.rend());

    const auto time = [&](const QList<QVariantMap> &next) {
        QList<double> ms;
        for (int run = 0; run < std::max(options.runs, 3); ++run) {
            model.setRows(rows);
            QElapsedTimer timer;
            timer.start();
            model.setRows(next);
            ms.append(timer.nsecsElapsed() / 1e6);
        }
        return median(ms);
    };
    const QString n = QString::number(count);
    results.add(QStringLiteral("Model of %1 rows, the same rows again (ms)").arg(n), fixed(time(rows), 2));
    results.add(QStringLiteral("Model of %1 rows, one row changed (ms)").arg(n), fixed(time(changed), 2));
    const double turned = time(reversed);
    results.add(QStringLiteral("Model of %1 rows, turned round (ms)").arg(n), fixed(turned, 1), QStringLiteral("< 100"),
                turned < 100);
}

} // namespace bench
