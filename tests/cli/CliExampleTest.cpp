// The example program that README offers a new user works as README says, and touches nothing.
#include "Dravikctl.h"

#include <QDirIterator>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

TEST(CliExample, TheExampleProgramRendersAndEncodesEveryItemWithoutAWord) {
    const QString examples = QStringLiteral(DRAVIK_SOURCE_DIR "/examples");
    const QStringList before = filesUnder(examples);
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    const Dravikctl dravikctl(examples);

    const auto render = dravikctl.run({QStringLiteral("render"), examples + QStringLiteral("/welcome.xml"),
                                       QStringLiteral("-o"), out.filePath(QStringLiteral("try.png"))});
    EXPECT_EQ(render.exitCode, 0) << render.err.toStdString();
    EXPECT_TRUE(render.out.startsWith(QStringLiteral("4 records"))) << render.out.toStdString();
    // No item is refused and none lights nothing: every item of the example shows on its sign.
    EXPECT_EQ(render.err, QString());

    const auto encode = dravikctl.run({QStringLiteral("encode"), examples + QStringLiteral("/welcome.xml"),
                                       QStringLiteral("-o"), out.filePath(QStringLiteral("try.bin"))});
    EXPECT_EQ(encode.exitCode, 0) << encode.err.toStdString();
    EXPECT_EQ(encode.err, QString());

    EXPECT_EQ(filesUnder(examples), before);
}
