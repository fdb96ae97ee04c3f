// The layers of app/: core <- ui/common <- each ui/<group> <- ui/shell. A screen group never includes or
// names another group or the shell; common names no group; core includes nothing of ui/. Headers of the
// app are included by their path from app/. The organizer group is split further: each tool's folder
// (ui/organizer_screens/<tool>/) and the dashboard (the group's own files) use the pieces of
// ui/organizer_screens/shared/, never each other. The QML module is flat, so every QML type name is
// defined once in the whole app. This test reads the sources and names every break.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The text without comments and string literals, so that a word in either is not taken for a use.
QString codeOnly(const QString &text)
{
    static const QRegularExpression noise(QStringLiteral("//[^\\n]*|/\\*.*?\\*/|\"(?:[^\"\\\\\\n]|\\\\.)*\""),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString out = text;
    return out.replace(noise, QStringLiteral(" "));
}

const QString organizerGroup = QStringLiteral("organizer_screens");
const QString organizerShared = QStringLiteral("organizer_screens/shared");

// The unit under app/ui a file belongs to: its group's folder, or for the organizer group a tool's
// folder ("organizer_screens/positions"); "" outside app/ui.
QString folderOf(const QString &appRelative)
{
    const QStringList parts = appRelative.split(QLatin1Char('/'));
    if (parts.size() <= 2 || parts.at(0) != QLatin1String("ui"))
        return {};
    if (parts.at(1) == organizerGroup && parts.size() > 3)
        return parts.at(1) + QLatin1Char('/') + parts.at(2);
    return parts.at(1);
}

struct Source
{
    QString path; // from app/
    QString text;
};

QList<Source> sourcesOf(const QString &appDir)
{
    QList<Source> out;
    QDirIterator it(appDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.append({QDir(appDir).relativeFilePath(path), readAll(path)});
    }
    std::sort(out.begin(), out.end(), [](const Source &a, const Source &b) { return a.path < b.path; });
    return out;
}

// Every break of the layering rule in the tree at `appDir`, one line each.
QStringList breaches(const QString &appDir)
{
    const QList<Source> sources = sourcesOf(appDir);

    // Which folder of app/ui owns each QML type name: QML files by name, C++ types by their QML name.
    static const QRegularExpression element(
        QStringLiteral("class\\s+(\\w+)[^;{]*\\{[^}]*?QML_(?:NAMED_)?ELEMENT(?:\\((\\w+)\\))?"));
    QHash<QString, QString> owner;
    QHash<QString, QString> definedIn; // each QML type name and the file that defines it
    QStringList found;
    const auto define = [&](const QString &name, const QString &folder, const QString &path) {
        if (definedIn.contains(name)) {
            found << path + QStringLiteral(": defines the QML type ") + name + QStringLiteral(" of ") +
                         definedIn.value(name) + QStringLiteral(" again");
            return;
        }
        definedIn.insert(name, path);
        owner.insert(name, folder);
    };
    for (const Source &s : sources) {
        const QString folder = folderOf(s.path);
        if (folder.isEmpty())
            continue;
        if (s.path.endsWith(QLatin1String(".qml"))) {
            define(QFileInfo(s.path).baseName(), folder, s.path);
        } else if (s.path.endsWith(QLatin1String(".h"))) {
            auto it = element.globalMatch(s.text);
            while (it.hasNext()) {
                const auto m = it.next();
                define(m.captured(2).isEmpty() ? m.captured(1) : m.captured(2), folder, s.path);
            }
        }
    }

    const auto mayUse = [](const QString &user, const QString &used) {
        if (user == used || used == QLatin1String("common"))
            return true;
        // The organizer tools and the dashboard share the organizer group's own pieces.
        if (used == organizerShared && (user == organizerGroup || user.startsWith(organizerGroup + QLatin1Char('/'))))
            return true;
        return user == QLatin1String("shell"); // the shell alone names every group
    };

    static const QRegularExpression include(QStringLiteral("#include\\s+\"([^\"]+)\""));
    static const QRegularExpression word(QStringLiteral("\\b[A-Z]\\w*\\b"));
    static const QRegularExpression pageAddress(QStringLiteral("qrc:/Kelvora/(ui/[\\w/]+\\.qml)"));
    for (const Source &s : sources) {
        const QString folder = folderOf(s.path);
        const bool inCore = s.path.startsWith(QLatin1String("core/"));
        auto includes = include.globalMatch(s.text);
        while (includes.hasNext()) {
            const QString target = includes.next().captured(1);
            if (target.endsWith(QLatin1String(".moc")))
                continue;
            if (!QFileInfo::exists(appDir + QLatin1Char('/') + target)) {
                found << s.path + QStringLiteral(": includes \"") + target + QStringLiteral("\", not a path from app/");
                continue;
            }
            if (inCore && target.startsWith(QLatin1String("ui/")))
                found << s.path + QStringLiteral(": core includes ") + target;
            const QString used = folderOf(target);
            if (!folder.isEmpty() && !used.isEmpty() && !mayUse(folder, used))
                found << s.path + QStringLiteral(": includes ") + target;
        }
        if (folder.isEmpty() || folder == QLatin1String("shell"))
            continue;
        if (s.path.endsWith(QLatin1String(".qml"))) {
            QSet<QString> named;
            auto words = word.globalMatch(codeOnly(s.text));
            while (words.hasNext()) {
                const QString name = words.next().captured(0);
                const QString used = owner.value(name);
                if (!used.isEmpty() && !mayUse(folder, used) && !named.contains(name)) {
                    named.insert(name);
                    found << s.path + QStringLiteral(": names ") + name + QStringLiteral(" of ui/") + used;
                }
            }
        }
        if (folder != QLatin1String("shell")) {
            auto pages = pageAddress.globalMatch(s.text);
            while (pages.hasNext()) {
                const QString used = folderOf(pages.next().captured(1));
                if (!mayUse(folder, used))
                    found << s.path + QStringLiteral(": opens a page of ui/") + used;
            }
        }
    }
    return found;
}

void write(const QString &root, const QString &path, const QByteArray &text)
{
    const QString full = root + QLatin1Char('/') + path;
    QDir().mkpath(QFileInfo(full).path());
    QFile file(full);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestLayering : public QObject
{
    Q_OBJECT

private slots:
    void theAppKeepsItsLayers()
    {
        const QStringList found = breaches(QStringLiteral(KELVORA_SOURCE_DIR "/app"));
        if (!found.isEmpty())
            qWarning().noquote() << found.join(QLatin1Char('\n'));
        QVERIFY2(found.isEmpty(), qPrintable(QString::number(found.size()) + QStringLiteral(" breaches")));
    }

    // The check itself, on a small tree with one breach of each kind and uses that are allowed.
    void eachKindOfBreachIsFound()
    {
        QTemporaryDir dir;
        const QString app = dir.path();
        write(app, "core/api.h", "#include \"ui/common/kit.h\"\n");
        write(app, "ui/common/kit.h", "class Kit : public QObject {\n    QML_ELEMENT\n};\n");
        write(app, "ui/common/Card.qml", "Item { TapCard {} }\n");
        write(app, "ui/common/TapCard.qml", "Item {}\n");
        write(app, "ui/alpha/AlphaPage.qml",
              "Item {\n  Card {}\n  // BetaPage in a comment is no use\n  property string s: \"BetaPage\"\n"
              "  BetaPage {}\n}\n");
        write(app, "ui/alpha/alpha.cpp",
              "#include \"ui/alpha/alpha.h\"\n#include \"ui/beta/beta.h\"\n#include \"kit.h\"\n");
        write(app, "ui/alpha/alpha.h", "class Alpha : public QObject {\n    QML_NAMED_ELEMENT(AlphaState)\n};\n");
        write(app, "ui/beta/beta.h", "");
        write(app, "ui/beta/BetaPage.qml", "Item { property url u: \"qrc:/Kelvora/ui/alpha/AlphaPage.qml\" }\n");
        write(app, "ui/common/Other.qml", "Item { AlphaState {} }\n");
        write(app, "ui/shell/Main.qml", "Item { AlphaPage {} BetaPage {} }\n");
        // The organizer group: tools use the shared pieces, not each other; the dashboard uses them too;
        // common never does. A QML type name defined twice in the flat module is a break.
        write(app, "ui/organizer_screens/shared/AddButton.qml", "Item {}\n");
        write(app, "ui/organizer_screens/DashPage.qml", "Item { AddButton {} }\n");
        write(app, "ui/organizer_screens/one/OnePage.qml", "Item { AddButton {} TwoPage {} }\n");
        write(app, "ui/organizer_screens/two/TwoPage.qml", "Item { AddButton {} }\n");
        write(app, "ui/organizer_screens/two/Card.qml", "Item {}\n");
        write(app, "ui/common/Third.qml", "Item { AddButton {} }\n");

        QStringList expected{
            "core/api.h: core includes ui/common/kit.h",
            "ui/alpha/AlphaPage.qml: names BetaPage of ui/beta",
            "ui/alpha/alpha.cpp: includes \"kit.h\", not a path from app/",
            "ui/alpha/alpha.cpp: includes ui/beta/beta.h",
            "ui/beta/BetaPage.qml: opens a page of ui/alpha",
            "ui/common/Other.qml: names AlphaState of ui/alpha",
            "ui/common/Third.qml: names AddButton of ui/organizer_screens/shared",
            "ui/organizer_screens/one/OnePage.qml: names TwoPage of ui/organizer_screens/two",
            "ui/organizer_screens/two/Card.qml: defines the QML type Card of ui/common/Card.qml again",
        };
        QStringList found = breaches(app);
        found.sort();
        if (found != expected)
            qWarning().noquote() << found.join(QLatin1Char('\n'));
        QCOMPARE(found, expected);
    }
};

QTEST_GUILESS_MAIN(TestLayering)
#include "tst_layering.moc"
