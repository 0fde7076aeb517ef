/*
 * Checks that dataFilePath joins a data folder and a plain file name, adding the slash when the
 * folder lacks one, and gives nullopt for every name isSafeDataFileName refuses: empty, dot names,
 * separators of either kind, a drive path and an embedded NUL.
 */
#include "program/DataFileName.h"

#include <gtest/gtest.h>

TEST(DataFileName, OnlyPlainNamesAreJoinedToTheDataFolder) {
    const QString folder = QStringLiteral("/opt/dravik/data/");
    EXPECT_EQ(dataFilePath(folder, QStringLiteral("26121409370125.rtf")),
              QStringLiteral("/opt/dravik/data/26121409370125.rtf"));
    // "..rtf" only begins with dots and is neither "." nor "..", so it counts as a plain name.
    EXPECT_EQ(dataFilePath(QStringLiteral("/opt/dravik/data"), QStringLiteral("..rtf")),
              QStringLiteral("/opt/dravik/data/..rtf"));
    EXPECT_EQ(dataFilePath(folder, QStringLiteral("größe €.rtf")), folder + QStringLiteral("größe €.rtf"));

    const QString unsafe[] = {
        QString(),
        QStringLiteral("."),
        QStringLiteral(".."),
        QStringLiteral("../app.ini"),
        QStringLiteral("sub/x.rtf"),
        QStringLiteral("/etc/passwd"),
        QStringLiteral("..\\..\\app.ini"),
        QStringLiteral("C:\\data\\x.rtf"),
        QStringLiteral("x.rtf") + QChar(0) + QStringLiteral(".txt"),
    };
    for (const QString& name : unsafe) {
        EXPECT_FALSE(isSafeDataFileName(name)) << name.toStdString();
        EXPECT_EQ(dataFilePath(folder, name), std::nullopt) << name.toStdString();
    }
}
