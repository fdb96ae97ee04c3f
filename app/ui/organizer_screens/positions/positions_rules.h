#pragma once

#include "core/kelvora_api.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

// The rules of the positions screen: what it sends for each write in each kind of room, and how a
// position and a ready-made list are shown. Plain functions, so that every case is a table in the tests.
namespace positions_rules {

// Where a write goes and how: a page post (answered by a page, its outcome read from the flash) or the
// award categories' form (answered by JSON).
struct Write
{
    QString path;
    bool pagePost = true;
    Params fields;
};

Write add(bool publicRoom, const QString &csrf, const QString &name);
// A category keeps its description and its hidden state when renamed.
Write rename(bool publicRoom, const QString &csrf, const QJsonObject &position, const QString &name);
Write remove(bool publicRoom, const QString &csrf, const QJsonObject &position);
// The ticked names in the list's order, numbered from 0 without gaps: "names[0]", "names[1]", ...
Write applyTemplate(bool publicRoom, const QString &csrf, const QStringList &names);

// A position's line under its name: the candidates, those waiting (only above 0), "hidden" when it is
// hidden from voters; `t` gives a text by key with {n}.
QString detailLine(const QJsonObject &position, const std::function<QString(const QString &, qint64)> &t);
// The first three names joined by ", ", then "..." when there are four or more.
QString namesLine(const QStringList &names);
// The icon drawn for a template's icon name from the service's pages.
QString templateIcon(const QString &name);
// A template's names in text form, in order (null or absent: none).
QStringList templateNames(const QJsonObject &tpl);

} // namespace positions_rules
