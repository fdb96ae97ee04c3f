/*
 * Installs the build tree once into a temporary prefix, then tests that one copy: which files
 * exist, whether outside validators accept them, and how the program behaves when started from
 * there. The tests share this prefix, so a test that changes it has to put it back. Outside tools
 * go through one blocking helper that returns exit code and output together, so a failed check can
 * print what the tool said. The package test does not use the prefix: it runs CPack on the build
 * tree and inspects the resulting archive with dpkg-deb.
 */
#include "install_layout.h"
#include "program_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// What `cmake --install` puts in place, where a Linux desktop looks for it, and the Debian package made
// from it.
namespace {

// A code of -1 stands for a process that did not start, crashed or ran out of time, so comparing
// with 0 covers these cases too.
struct Ran
{
    int code = -1;
    QByteArray output;
};

// Blocks until the program ends. An empty folder keeps the test's own working directory.
Ran run(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    // Error text joins the normal output, so the messages of a failed tool show up in the QVERIFY2
    // calls that print it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // The limit is four minutes. waitForFinished also returns false when the program could not be
    // started; a process still running at the limit is killed when the QProcess is destroyed on
    // return.
    if (!process.waitForFinished(240000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, process.readAll()};
    return {process.exitCode(), process.readAll()};
}

// Gives a path relative to the prefix: a folder "bin" and the name "kelvora" would give
// "bin/kelvora".
QString inLayout(const char *folder, const QString &name)
{
    return QString::fromUtf8(folder) + QLatin1Char('/') + name;
}

QString appId()
{
    return QString::fromUtf8(install_layout::appId);
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private:
    // Filled by initTestCase and deleted with the test object, so nothing stays installed after
    // the run.
    QTemporaryDir m_prefix;

    // The path must be relative: QTemporaryDir::filePath answers an absolute one with an empty
    // string.
    QString installed(const QString &path) const { return m_prefix.filePath(path); }

private slots:
    // Qt Test runs this before the tests, and skips them all when it fails, so they can rely on a
    // finished install.
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        const Ran install =
            run(QStringLiteral(CMAKE_COMMAND_PATH), {QStringLiteral("--install"), QStringLiteral(KELVORA_BUILD_DIR),
                                                     QStringLiteral("--prefix"), m_prefix.path()});
        QVERIFY2(install.code == 0, install.output.constData());
    }

    void placesEveryFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("pixels"); // for icons; 0 otherwise
        QTest::newRow("program") << inLayout(install_layout::bindir, "kelvora") << 0;
        QTest::newRow("stand-in service") << inLayout(install_layout::libexecdir, "kelvora-sandbox") << 0;
        QTest::newRow("app library") << inLayout(install_layout::libdir, "libapp.so") << 0;
        QTest::newRow("desktop entry") << inLayout(install_layout::datadir, "applications/" + appId() + ".desktop")
                                       << 0;
        QTest::newRow("metainfo") << inLayout(install_layout::datadir, "metainfo/" + appId() + ".metainfo.xml") << 0;
        // Both %1 marks take the size: 48 gives icons/hicolor/48x48/apps/ and a picture that must
        // measure 48 by 48.
        for (const int size : {48, 64, 96, 128, 256, 512}) {
            const QString icon = QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId());
            QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(size)))
                << inLayout(install_layout::datadir, icon) << size;
        }
        // An SVG has no fixed pixel size, so 0 leaves just the check that the file exists.
        QTest::newRow("scalable icon") << inLayout(install_layout::datadir,
                                                   "icons/hicolor/scalable/apps/" + appId() + ".svg")
                                       << 0;
    }
    void placesEveryFile()
    {
        QFETCH(QString, path);
        QFETCH(int, pixels);
        QVERIFY2(QFileInfo::exists(installed(path)), qPrintable(path));
        // A file that is not a readable image has an invalid size, so it fails here as well as one
        // of the wrong dimensions.
        if (pixels)
            QCOMPARE(QImageReader(installed(path)).size(), QSize(pixels, pixels));
    }

    // The checks a software centre and a desktop's menu run on these files.
    void desktopFilesPassTheirValidators_data()
    {
        QTest::addColumn<QString>("tool");
        // The last argument must be the file's path within the prefix, because the test turns that
        // one into a full path.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("package");
        QTest::newRow("desktop entry") << "desktop-file-validate"
                                       << QStringList{inLayout(install_layout::datadir,
                                                               "applications/" + appId() + ".desktop")}
                                       << "desktop-file-utils";
        QTest::newRow("metainfo") << "appstreamcli"
                                  << QStringList{"validate", "--no-net",
                                                 inLayout(install_layout::datadir,
                                                          "metainfo/" + appId() + ".metainfo.xml")}
                                  << "appstream";
    }
    void desktopFilesPassTheirValidators()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        QFETCH(QString, package);
        const QString program = QStandardPaths::findExecutable(tool);
        // A missing validator is a failure, not a skip, and the message names the package that
        // brings it.
        QVERIFY2(!program.isEmpty(), qPrintable(tool + " is missing (Debian package " + package + ")"));
        // QFETCH made a copy, so the row's own data stays as it was.
        arguments.last() = installed(arguments.last());
        const Ran check = run(program, arguments);
        QVERIFY2(check.code == 0, check.output.constData());
    }

    // The installed program finds its library through its run path and its stand-in service in its
    // libexec folder, not in the build tree.
    void installedProgramRunsTheDemoFromItsPlace()
    {
        if (!QByteArray(KELVORA_BUILD_SERVICE_URL).isEmpty())
            QSKIP("This build talks to a configured service: it has no demo to start.");
        program_run::Run program;
        QVERIFY(program.start(installed(inLayout(install_layout::bindir, "kelvora")), {}));
        QVERIFY2(program.waitForDemo(), program.output().constData());
        // On Linux, /proc/<pid>/exe links to the binary the process really runs, whatever name it
        // was started by.
        const QString sandbox = QFileInfo(QStringLiteral("/proc/%1/exe").arg(program.sandbox)).symLinkTarget();
        // The kernel reports paths with symbolic links resolved, so the prefix must be made
        // canonical before comparing, or a linked temporary folder would fail the test.
        QCOMPARE(sandbox, QDir(m_prefix.path()).canonicalPath() + QLatin1Char('/') +
                              inLayout(install_layout::libexecdir, "kelvora-sandbox"));
        // The maps file lists the files mapped into the process by full path, which shows the copy
        // of the library that was loaded. It has to be read while the program still runs.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program.process.processId()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QString library =
            QDir(m_prefix.path()).canonicalPath() + QLatin1Char('/') + inLayout(install_layout::libdir, "libapp.so");
        QVERIFY2(maps.readAll().contains(library.toUtf8()), qPrintable(library));
        // This sends SIGTERM, and the program must then end by itself with code 0 within 15
        // seconds.
        program.process.terminate();
        QVERIFY(program.process.waitForFinished(15000));
        QCOMPARE(program.process.exitCode(), 0);
    }

    // Without its own stand-in service the installed program starts no demo at all: it holds no path of
    // the build tree to fall back on (whoever made that folder where the program is installed would
    // choose what it runs).
    void installedProgramRunsNoStandInFromTheBuildTree()
    {
        const QString program = installed(inLayout(install_layout::bindir, "kelvora"));
        QFile binary(program);
        QVERIFY(binary.open(QIODevice::ReadOnly));
        // Searches the raw bytes of the binary. This stands before the skip, so it also covers
        // builds with a configured service.
        QVERIFY(!binary.readAll().contains(QByteArray(KELVORA_SANDBOX_BIN)));
        if (!QByteArray(KELVORA_BUILD_SERVICE_URL).isEmpty())
            QSKIP("This build talks to a configured service: it has no demo to start.");
        const QString sandbox = installed(inLayout(install_layout::libexecdir, "kelvora-sandbox"));
        QVERIFY(QFile::rename(sandbox, sandbox + QStringLiteral(".away")));
        // A failing QVERIFY returns from the function at once; the guard still moves the service
        // back, so the shared prefix is whole again for other tests.
        const auto restore = qScopeGuard([&] { QFile::rename(sandbox + QStringLiteral(".away"), sandbox); });
        // This local hides the helper function run() for the rest of the test.
        program_run::Run run;
        QVERIFY(run.start(program, {}));
        QVERIFY(run.process.waitForFinished(30000));
        QCOMPARE(run.process.exitCode(), 1);
        QVERIFY2(run.output().contains("The demo service could not be started."), run.output().constData());
    }

    void debianPackageHoldsTheInstall()
    {
        QTemporaryDir out;
        // The package is written to the temporary folder, which is also the working directory, so
        // the build tree gets no .deb from this step.
        const Ran pack = run(QStringLiteral(CPACK_COMMAND_PATH),
                             {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                              QStringLiteral(KELVORA_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out.path()},
                             out.path());
        QVERIFY2(pack.code == 0, pack.output.constData());
        const QStringList debs = QDir(out.path()).entryList({QStringLiteral("*.deb")});
        // Also protects constFirst below, which needs a list that is not empty.
        QCOMPARE(debs.size(), 1);
        const QString deb = out.filePath(debs.constFirst());
        const Ran contents = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
        QCOMPARE(contents.code, 0);
        // The listing names files from the package root, hence "./usr/..." where the earlier tests
        // use the temporary prefix.
        for (const QString &path :
             {QStringLiteral("./usr/bin/kelvora"), QStringLiteral("./usr/libexec/kelvora/kelvora-sandbox"),
              QStringLiteral("./usr/share/applications/") + appId() + QStringLiteral(".desktop"),
              QStringLiteral("./usr/share/metainfo/") + appId() + QStringLiteral(".metainfo.xml"),
              QStringLiteral("./usr/share/icons/hicolor/scalable/apps/") + appId() + QStringLiteral(".svg")})
            QVERIFY2(contents.output.contains(path.toUtf8()), qPrintable(path));
        // Just the end of the path is compared, as the library folder above it can differ between
        // architectures.
        QVERIFY2(contents.output.contains("/kelvora/libapp.so"), contents.output.constData());
        const Ran depends =
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Depends")});
        QCOMPARE(depends.code, 0);
        // Found by dpkg-shlibdeps from the binaries, and the QML modules named by hand.
        QVERIFY2(depends.output.contains("libqt6quick6"), depends.output.constData());
        QVERIFY2(depends.output.contains("qml6-module-qtquick-controls"), depends.output.constData());
    }
};

// Creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
