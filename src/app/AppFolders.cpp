#include "app/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef DRAVIK_SHARE_FROM_BIN
#define DRAVIK_SHARE_FROM_BIN "../share/dravik"
#endif

namespace {

QString withSlash(const QString& folder) {
    QString f = QDir::cleanPath(QDir(folder).absolutePath());
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

bool hasLanguageFolder(const QString& folder) {
    return QFileInfo(folder + QStringLiteral("language")).isDir();
}

QString executableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

AppFolders AppFolders::portable(const QString& folder) {
    AppFolders f;
    f.exeFolder = withSlash(folder);
    f.shareFolder = f.exeFolder;
    f.userFolder = f.exeFolder;
    return f;
}

AppFolders AppFolders::forExecutable(const QString& exeFolder, const QString& xdgDataHome,
                                     const QString& home) {
    AppFolders f = portable(exeFolder);
    // Language files beside the executable win: a build folder or a copied folder stays portable
    // even when it happens to sit in a bin/ beside a share/dravik.
    if (hasLanguageFolder(f.exeFolder))
        return f;
    const QString share = withSlash(f.exeFolder + QStringLiteral(DRAVIK_SHARE_FROM_BIN));
    if (!hasLanguageFolder(share))
        return f;
    f.shareFolder = share;
    f.installed = true;
    // XDG base directory rules: a relative XDG_DATA_HOME is ignored.
    const QString dataHome = !xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome)
                                 ? xdgDataHome
                                 : home + QStringLiteral("/.local/share");
    f.userFolder = withSlash(dataHome + QStringLiteral("/dravik"));
    return f;
}

AppFolders AppFolders::current() {
    const QString home = qEnvironmentVariable("HOME");
    return forExecutable(executableFolder(), qEnvironmentVariable("XDG_DATA_HOME"),
                         home.isEmpty() ? QDir::homePath() : home);
}
