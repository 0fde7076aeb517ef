/*
 * Exercises IniFile's three paths: parsing and lookup (fromBytes, then value, intValue and
 * hasSection), editing (setValue, then toBytes), and files on disk (load and save). Most read
 * checks are table rows. Each row runs raw bytes through fromBytes and compares the optional
 * result, where std::nullopt means the key must not be found. The writing checks compare whole
 * output byte arrays, which pins CR LF line ends and the survival of lines that were not edited.
 * The two helpers use QFile directly, so what a test verifies on disk never passes through the
 * IniFile code under test.
 */
#include "base/IniFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One read scenario: the raw bytes, the section and key asked for, and the expected optional
// value; name goes into the failure message so the failing row can be found inside the loop.
struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    std::optional<QString> expected;
};

// Returns a marker text rather than an empty array when the file cannot be opened, so a missing
// file never compares equal to an expected empty content.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// True only if the file opens and the byte count written equals the input size; callers ASSERT on
// it so no check runs against a partial file.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Rows pin the lookup rules: case-blind names, trimmed blanks, first key and first same-named
// section win (a later [App] is never searched), one matching pair of quotes stripped, a
// byte-order mark skipped, and text after the closing bracket ignored.
TEST(IniFile, ReadsValuesAsWindowsDoes) {
    const std::vector<ReadCase> cases = {
        {"names ignore case", "[app]\nLanguage=2\n", "App", "language", "2"},
        {"blanks around names and values", "  [ App ]  \n\t font  =  Arial Black \t\n", "App", "font",
         "Arial Black"},
        {"first key wins", "[App]\nsize=1\nsize=2\n", "App", "size", "1"},
        {"first section wins", "[App]\na=1\n[App]\nsize=2\n", "App", "size", std::nullopt},
        {"line without equals skipped", "[App]\nsize\nsize=4\n", "App", "size", "4"},
        {"double quotes removed", "[App]\nfont=\" Arial \"\n", "App", "font", " Arial "},
        {"single quotes removed", "[App]\nfont='x'\n", "App", "font", "x"},
        {"unmatched quotes kept", "[App]\nfont=\"x'\n", "App", "font", "\"x'"},
        {"lone quote kept", "[App]\nfont=\"\n", "App", "font", "\""},
        {"equals inside value", "[App]\nfont=a=b\n", "App", "font", "a=b"},
        {"empty value", "[App]\nfont=\n", "App", "font", ""},
        {"key before any section", "font=x\n[App]\n", "App", "font", std::nullopt},
        {"key of another section", "[App]\n[Other]\nfont=x\n", "App", "font", std::nullopt},
        {"comment line", "[App]\n;font=x\n", "App", "font", std::nullopt},
        {"text after the bracket", "[App] ; main\nfont=x\n", "App", "font", "x"},
        {"unclosed bracket is no section", "[App\nfont=x\n", "App", "font", std::nullopt},
        {"byte-order mark", "\xEF\xBB\xBF[App]\r\nfont=x\r\n", "App", "font", "x"},
        {"CR LF line ends", "[App]\r\nfont=x\r\n", "App", "font", "x"},
        {"UTF-8 text", "[App]\nfont=\xE5\xAE\x8B\xE4\xBD\x93\n", "App", "font", QStringLiteral(u"宋体")},
        {"last line without line end", "[App]\nfont=x", "App", "font", "x"},
    };
    // A fresh IniFile per row; comparing optionals keeps an empty value ("") distinct from a
    // missing key (nullopt).
    for (const ReadCase& c : cases)
        EXPECT_EQ(IniFile::fromBytes(c.file).value(c.section, c.key), c.expected) << c.name;
}

// Parsing stops at the first non-digit ("12abc" gives 12), honours 0x, 0b and 0o prefixes, and
// treats a leading zero as decimal ("09" gives 9). Results wrap to 32 bits: 4294967297 is 2^32 + 1
// and gives 1, while 2147483648 is 2^31 and gives INT32_MIN. An empty value gives the default -99.
TEST(IniFile, ReadsIntegersAsGetPrivateProfileInt) {
    const std::vector<std::pair<QByteArray, int>> cases = {
        {"300", 300}, {"-1", -1},
        {"+7", 7},    {"12abc", 12},
        {"abc", 0},   {"0x1F", 31},
        {"0b101", 5}, {"0o17", 15},
        {"09", 9},    {"\" 5\"", 5},
        {"", -99},    {"4294967297", 1},
        {"- 3", 0},   {"2147483648", INT32_MIN},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IniFile::fromBytes("[App]\nk=" + text + "\n").intValue("App", "k", -99), expected)
            << text.constData();
    // A key that is absent also gives the default, the same result as the empty value in the
    // table.
    EXPECT_EQ(IniFile::fromBytes("[App]\n").intValue("App", "k", -99), -99);
}

TEST(IniFile, WritingKeepsEverythingElseUntouched) {
    // Latin-1 bytes in a comment are not UTF-8 and must come back byte for byte.
    IniFile ini = IniFile::fromBytes("; r\xE9glages\n"
                                     "[App]\n"
                                     "  Language = 5 \n"
                                     "custom=keep me\n"
                                     "\n"
                                     "; before Other\n"
                                     "[Other]\n"
                                     "language=9\n"
                                     "junk line\n");
    // "APP" finds the existing [App]; the output shows the file's own spelling "Language" kept and
    // the blanks around it dropped.
    ini.setValue("APP", "language", "1");
    // A new key goes after the section's last key line, ahead of the blank line and comment that
    // come before [Other].
    ini.setValue("App", "font", "Arial");
    // An unknown section is appended at the end after a blank line; the second call overwrites, so
    // only x=z is written.
    ini.setValue("Third", "x", "y");
    ini.setValue("Third", "x", "z");
    // Every line end comes back as CR LF, while the Latin-1 comment and "junk line" (a line with
    // no equals sign) are kept as they were.
    EXPECT_EQ(ini.toBytes(), QByteArray("; r\xE9glages\r\n"
                                        "[App]\r\n"
                                        "Language=1\r\n"
                                        "custom=keep me\r\n"
                                        "font=Arial\r\n"
                                        "\r\n"
                                        "; before Other\r\n"
                                        "[Other]\r\n"
                                        "language=9\r\n"
                                        "junk line\r\n"
                                        "\r\n"
                                        "[Third]\r\n"
                                        "x=z\r\n"));
    // The case-blind match also covers sections created by setValue.
    EXPECT_TRUE(ini.hasSection("third"));
    EXPECT_FALSE(ini.hasSection("Fourth"));
}

TEST(IniFile, NewFileLineBreaksAndUnwritableNames) {
    IniFile ini;
    // CR and LF are removed from the value rather than escaped, so "/tmp/a\r\n[Evil]\nb" stays on
    // one line and cannot open a section.
    ini.setValue("App", "xmlFileName", "/tmp/a\r\n[Evil]\nb");
    ini.setValue("App", "font", "Arial");
    EXPECT_EQ(ini.toBytes(), QByteArray("[App]\r\nxmlFileName=/tmp/a[Evil]b\r\nfont=Arial\r\n"));
    // Reparsing the output proves the text is only part of a value.
    EXPECT_FALSE(IniFile::fromBytes(ini.toBytes()).hasSection("Evil"));

    // Names that would not read back as themselves are not written at all.
    const QByteArray before = ini.toBytes();
    // Each key fails in its own way, by the read rules above: it trims to nothing, starts a
    // comment, splits at "=", starts with a bracket, or breaks the line. Each call is dropped,
    // even with a harmless value.
    for (const char* key : {"", "  ", ";comment", "a=b", "[Evil]", "[x", "k\nj"})
        ini.setValue("App", key, "]");
    // A section name with a line break is refused in the same way.
    ini.setValue("Bad\nSection", "k", "v");
    EXPECT_EQ(ini.toBytes(), before);
}

TEST(IniFile, SurvivesBinaryTruncatedAndHugeInput) {
    QByteArray noise(64 * 1024, '\0');
    // A fixed seed gives the same noise on every run, so a failure repeats.
    QRandomGenerator gen(7);
    for (char& c : noise)
        c = static_cast<char>(gen.bounded(256));
    // The leading newline makes [App] start a line, whatever the last noise byte is.
    noise += "\n[App]\nfont=after noise\n";
    const IniFile ini = IniFile::fromBytes(noise);
    EXPECT_EQ(ini.value("App", "font"), "after noise");
    // Output reparsed and written again is byte-identical, so toBytes is stable after one pass.
    EXPECT_EQ(IniFile::fromBytes(ini.toBytes()).toBytes(), ini.toBytes());

    EXPECT_EQ(IniFile::fromBytes("[App]\nfont=tru").value("App", "font"), "tru");
    EXPECT_EQ(IniFile::fromBytes("[Ap").value("Ap", "x"), std::nullopt);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString huge = dir.filePath("huge.ini");
    // The newline padding alone is kMaxSize bytes, so with the header the file is strictly larger
    // than kMaxSize.
    ASSERT_TRUE(writeBytes(huge, "[App]\nfont=x\n" + QByteArray(IniFile::kMaxSize, '\n')));
    IniFile loaded;
    EXPECT_FALSE(loaded.load(huge));
    // After the refused load, the rejected file's [App] is not visible on the object.
    EXPECT_FALSE(loaded.hasSection("App"));
    EXPECT_FALSE(loaded.load(dir.path()));
    EXPECT_FALSE(loaded.load(dir.filePath("missing.ini")));
}

TEST(IniFile, SaveReplacesWholeFileOrLeavesItAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("app.ini");
    ASSERT_TRUE(writeBytes(path, "[App]\nfont=old\n"));
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    ini.setValue("App", "font", "new");
    // Save rewrites the loaded file in CR LF form.
    ASSERT_TRUE(ini.save(path));
    EXPECT_EQ(fileBytes(path), QByteArray("[App]\r\nfont=new\r\n"));

    // A parent that is a regular file makes every write fail.
    EXPECT_FALSE(ini.save(path + "/app.ini"));
    EXPECT_EQ(fileBytes(path), QByteArray("[App]\r\nfont=new\r\n"));
    // Hidden files are listed too, so a leftover temporary file from the failed save would be
    // caught.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"app.ini"});
}
