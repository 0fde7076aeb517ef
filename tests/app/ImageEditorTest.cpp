// Which image editor System > Image editor starts, and with which arguments.
#include "app/ImageEditor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct SettingCase {
    const char* setting;
    ImageEditor::Command expected;
};

// The setting is split into words at spaces, double quotes keeping spaces in a word, and nothing a
// shell would do with them happens: no variables, no command separators, no globbing.
const SettingCase kSettings[] = {
    {"gimp", {"gimp", {}}},
    {"  pinta  ", {"pinta", {}}},
    {R"("/opt/My Editor/bin/editor" --new "two words")",
     {"/opt/My Editor/bin/editor", {"--new", "two words"}}},
    {"mtpaint; rm -rf ~", {"mtpaint;", {"rm", "-rf", "~"}}},
    {"krita $HOME *.bmp `id`", {"krita", {"$HOME", "*.bmp", "`id`"}}},
};

TEST(ImageEditor, TheSettingsCommandIsSplitIntoProgramAndArguments) {
    QTemporaryDir emptyPath; // even with known editors missing, the setting is taken as it is
    for (const SettingCase& c : kSettings) {
        const auto command = ImageEditor::choose(QString::fromUtf8(c.setting), {emptyPath.path()});
        ASSERT_TRUE(command.has_value()) << c.setting;
        EXPECT_EQ(command->program, c.expected.program) << c.setting;
        EXPECT_EQ(command->arguments, c.expected.arguments) << c.setting;
    }
}

bool makeFile(const QString& path, bool executable) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n") < 0)
        return false;
    f.close();
    return !executable || f.setPermissions(f.permissions() | QFile::ExeOwner);
}

TEST(ImageEditor, WithoutASettingTheFirstInstalledKnownEditorIsStarted) {
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    const QStringList path = {first.path(), second.path()};
    // Blank settings look on the path too.
    for (const char* setting : {"", "   "}) {
        EXPECT_FALSE(ImageEditor::choose(QString::fromLatin1(setting), path).has_value())
            << "nothing installed: '" << setting << "'";
    }
    // A file that may not be run is no editor; an editor earlier in the list wins over one
    // earlier on the path.
    ASSERT_TRUE(makeFile(first.filePath(QStringLiteral("pinta")), false));
    ASSERT_TRUE(makeFile(first.filePath(QStringLiteral("gimp")), true));
    ASSERT_TRUE(makeFile(second.filePath(QStringLiteral("kolourpaint")), true));
    const auto command = ImageEditor::choose(QString(), path);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->program, second.filePath(QStringLiteral("kolourpaint")));
    EXPECT_TRUE(command->arguments.isEmpty());
}

} // namespace
