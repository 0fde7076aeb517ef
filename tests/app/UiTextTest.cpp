#include "app/UiText.h"
#include "LanguageTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Loading texts: fallbacks per family, the length cut, the tab before messages, bad files.
namespace {

QString fixture(const char* name) {
    return QStringLiteral(DRAVIK_FIXTURES_DIR "/language/") + name;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Every text as it is without any file: empty, a lone tab for messages, the key for panel texts.
void expectAllFallbacks(const UiText& texts) {
    for (const char* key :
         {"file", "send", "programList", "timeDelay", "action0", "action27", "border3", "borderColor6"})
        EXPECT_EQ(texts.lookup(key), "") << key;
    for (int n = 0; n < UiText::kMessageCount; ++n)
        EXPECT_EQ(texts.message(n), "\t") << n;
    for (const char* key : {"addr", "port", "hostAddr", "getPara", "sendPara"})
        EXPECT_EQ(texts.lookup(key), key);
    // The editor's later texts read in English from a file that lacks them, "%1" kept for the name.
    EXPECT_EQ(texts.lookup("unlitItem").arg("Text1"), "Text1 lights no LED on this screen");
    EXPECT_EQ(texts.lookup("saveFailed").arg("/x.xml"), "Cannot save /x.xml");
}

TEST(UiText, WithoutAFileEveryTextTakesItsFallback) {
    QTemporaryDir noLanguageFolder;
    const struct {
        QString folder;
        int language;
    } cases[] = {
        {noLanguageFolder.path(), 3}, // the "language" folder is missing
        {sourceDir(), 9},             // no file for this number
        {sourceDir(), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UiText texts(c.folder);
        texts.loadUiTexts(c.language);
        expectAllFallbacks(texts);
    }
    expectAllFallbacks(UiText(sourceDir())); // before the first load
}

TEST(UiText, MissingKeysFallBackByFamily) {
    UiText texts(fixture("partial"));
    texts.loadUiTexts(UiText::kEnglish);

    EXPECT_EQ(texts.lookup("file"), "File");
    EXPECT_EQ(texts.lookup("new"), "");
    EXPECT_EQ(texts.effectNames().at(1), "Scroll left");
    EXPECT_EQ(texts.effectNames().at(0), "");
    EXPECT_EQ(texts.borderNames(), QStringList(4, QString()));
    EXPECT_EQ(texts.borderColorNames().at(6), "White");
    EXPECT_EQ(texts.borderColorNames().at(0), "");
    EXPECT_EQ(texts.message(2), "\tSending");
    EXPECT_EQ(texts.message(5), "\t");
    EXPECT_EQ(texts.lookup("port"), "Port");
    EXPECT_EQ(texts.lookup("addr"), "addr");
    // A key that is present but empty is not missing.
    EXPECT_EQ(texts.lookup("edit"), "");
    EXPECT_EQ(texts.message(4), "\t");
}

TEST(UiText, EveryMessageGetsOneTabInFront) {
    UiText texts(fixture("partial"));
    texts.loadUiTexts(UiText::kEnglish);
    EXPECT_EQ(texts.message(2), "\tSending");
    EXPECT_EQ(texts.message(3), "\t\tQuoted"); // its own tab survives quoting, ours comes on top
    EXPECT_EQ(texts.lookup("msg3"), texts.message(3));
    EXPECT_EQ(texts.message(-1), "");
    EXPECT_EQ(texts.message(UiText::kMessageCount), "");
    EXPECT_EQ(texts.lookup("file").front(), u'F'); // no tab outside the messages
}

// The cut counts UTF-16 code units, as the wide-character ini reader did; a surrogate pair is
// never split, so a character that would straddle the limit is dropped whole.
TEST(UiText, LongTextsAreCutTo254CodeUnits) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // two code units
    const QString han = QString::fromUtf8("中");                 // one code unit, three UTF-8 bytes
    const struct {
        const char* key;
        QString value;
        QString expected;
    } cases[] = {
        {"file", QString(254, u'a'), QString(254, u'a')},
        {"action0", QString(255, u'b'), QString(254, u'b')},
        {"addr", han.repeated(300), han.repeated(254)},
        {"border0", QString(253, u'x') + emoji, QString(253, u'x')},
        {"border1", QString(252, u'x') + emoji, QString(252, u'x') + emoji},
        {"msg0", QString(300, u'c'), u'\t' + QString(254, u'c')},
    };
    QByteArray ini = "[English]\n";
    for (const auto& c : cases)
        ini += QByteArray(c.key) + '=' + c.value.toUtf8() + '\n';
    QTemporaryDir dir;
    writeFile(dir.filePath("language/english.ini"), ini);

    UiText texts(dir.path());
    texts.loadUiTexts(UiText::kEnglish);
    for (const auto& c : cases)
        EXPECT_EQ(texts.lookup(c.key), c.expected) << c.key;
}

TEST(UiText, BrokenFileYieldsWhatCanBeRead) {
    UiText texts(fixture("broken"));
    texts.loadUiTexts(UiText::kEnglish);
    EXPECT_EQ(texts.lookup("send"), "Send");
    EXPECT_EQ(texts.message(4), "\tDone"); // last line without a line end
    EXPECT_EQ(texts.lookup("file"), "");
    EXPECT_EQ(texts.lookup("addr"), "addr");
}

TEST(UiText, FileWithoutItsSectionGivesFallbacks) {
    UiText texts(fixture("wrongSection"));
    texts.loadUiTexts(5);
    expectAllFallbacks(texts);
}

TEST(UiText, FolderInPlaceOfTheFileGivesFallbacks) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("language/english.ini");
    UiText texts(dir.path());
    texts.loadUiTexts(UiText::kEnglish);
    expectAllFallbacks(texts);
}

TEST(UiText, CrLfAndLfFilesReadAlike) {
    QFile source(sourceDir() + "/language/german.ini");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray crlf = source.readAll();
    ASSERT_FALSE(crlf.contains('\r'));
    crlf.replace("\n", "\r\n");
    QTemporaryDir dir;
    writeFile(dir.filePath("language/german.ini"), crlf);

    UiText lf(sourceDir());
    lf.loadUiTexts(5);
    UiText windows(dir.path());
    windows.loadUiTexts(5);
    for (const QString& key : UiText::keys())
        EXPECT_EQ(windows.lookup(key), lf.lookup(key)) << key.toStdString();
    EXPECT_EQ(windows.lookup("sendPara"), "Parameter senden");
}

// A language switch replaces every text; nothing of the previous language stays behind.
TEST(UiText, ReloadReplacesEveryText) {
    UiText texts(sourceDir());
    texts.loadUiTexts(5);
    ASSERT_EQ(texts.lookup("send"), "Senden");
    texts.loadUiTexts(UiText::kEnglish);
    EXPECT_EQ(texts.lookup("send"), "Send");
    EXPECT_EQ(texts.effectNames().size(), UiText::kEffectCount);
    texts.loadUiTexts(9);
    expectAllFallbacks(texts);
}

} // namespace
