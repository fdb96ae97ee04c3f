#pragma once

#include "ui/common/loader.h"
#include "ui/common/map_list_model.h"
#include "ui/common/saver.h"
#include "ui/common/screen.h"
#include "ui/organizer_screens/positions/positions_rules.h"

#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// What is voted on: the positions of a members' election or, in a public award room, its categories. The
// organizer adds, renames and deletes them one at a time, or adds a ready-made list at once. The room's
// kind decides the texts, the paths and the fields sent (`positions_rules`).
//
// The organizer screens' pattern, whole: a loader for the list, a saver for every write (one at a time,
// reported by toast, the list loaded again after it), a list model that changes only what changed. The
// page asks its questions (text, confirmation, the template sheet) and hands the answers here.
class PositionsScreen : public Screen
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Loader *loader READ loader CONSTANT)
    Q_PROPERTY(Saver *saver READ saver CONSTANT)
    // A write is on its way: every control that would start another is disabled.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool publicRoom READ publicRoom CONSTANT)
    // The positions in order: {id, number, name, line, hidden}.
    Q_PROPERTY(MapListModel *rows READ rows CONSTANT)
    // The ready-made lists of the last load: {index, title, description, icon, namesLine, names}.
    Q_PROPERTY(QVariantList templates READ templates NOTIFY loaded)
    // Which body the page shows: "list", "templates" (no positions, but ready-made lists) or "empty".
    Q_PROPERTY(QString body READ body NOTIFY loaded)

public:
    using Screen::Screen;

    Loader *loader() const { return m_loader; }
    Saver *saver() const { return m_saver; }
    bool busy() const { return m_saver && m_saver->busy(); }
    bool publicRoom() const;
    MapListModel *rows() const { return m_rows; }
    QVariantList templates() const { return m_templates; }
    QString body() const;
    QString csrf() const { return m_csrf; }

    // The texts that differ by room kind: title, the add button and question, its hint, the empty list.
    Q_INVOKABLE QString text(const QString &what) const;

    // The writes, each after the page's question was answered. An empty name, or a rename to the same
    // name, sends nothing. The `...Now` forms yield whether the write was sent and succeeded.
    Q_INVOKABLE void add(const QString &name);
    Q_INVOKABLE void rename(const QString &id, const QString &name);
    Q_INVOKABLE void remove(const QString &id);
    // The ticked names of a ready-made list, in its order; nothing is sent for none.
    Q_INVOKABLE void applyTemplate(const QStringList &names);
    // The name of a position by id ("" when it is not in the list).
    Q_INVOKABLE QString nameOf(const QString &id) const;

    QCoro::Task<bool> addNow(QString name);
    QCoro::Task<bool> renameNow(QString id, QString name);
    QCoro::Task<bool> removeNow(QString id);
    QCoro::Task<bool> applyTemplateNow(QStringList names);

signals:
    void busyChanged();
    void loaded();

protected:
    void start() override;

private:
    QCoro::Task<QVariant> fetch();
    void take();
    QJsonObject positionOf(const QString &id) const;
    QCoro::Task<bool> save(positions_rules::Write write);
    QCoro::Task<QString> send(positions_rules::Write write);

    Loader *m_loader = nullptr;
    Saver *m_saver = nullptr;
    MapListModel *m_rows = nullptr;
    QList<QJsonObject> m_positions;
    QVariantList m_templates;
    QString m_csrf;
};
