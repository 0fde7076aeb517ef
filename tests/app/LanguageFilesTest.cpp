#include "LanguageTestSupport.h"
#include "app/UiText.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <map>

// The shipped language files: every key of the table, nothing else, in the right section.
namespace {

struct LanguageCase {
    int number;
    const char* file;
    const char* section;
};

void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.file;
}

// Every key the code's table holds, which is every text the program looks up (see below).
QStringList expectedKeys() {
    return UiText::keys();
}

struct RawFile {
    QStringList sections;
    std::map<QString, QString> values;
    QStringList duplicates;
};

// A plain line scan, independent of the product's reader, so the file itself is what is checked.
RawFile scan(const QString& text) {
    RawFile raw;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            raw.sections.append(line.mid(1, line.indexOf(u']') - 1));
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        const QString key = line.left(eq);
        if (raw.values.count(key))
            raw.duplicates.append(key);
        raw.values[key] = eq < 0 ? QString() : line.mid(eq + 1);
    }
    return raw;
}

class LanguageFile : public ::testing::TestWithParam<LanguageCase> {
protected:
    static QString readText() {
        QFile file(sourceDir() + "/language/" + GetParam().file);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(file.readAll());
        EXPECT_FALSE(utf8.hasError()) << "not UTF-8";
        return text;
    }
};

TEST_P(LanguageFile, HoldsEveryKeyOnceInItsOwnSection) {
    const RawFile raw = scan(readText());
    EXPECT_EQ(raw.sections, QStringList{GetParam().section});
    EXPECT_TRUE(raw.duplicates.isEmpty()) << raw.duplicates.join(", ").toStdString();

    const QStringList expected = expectedKeys();
    QSet<QString> missing(expected.begin(), expected.end());
    for (const auto& [key, value] : raw.values) {
        EXPECT_TRUE(missing.remove(key)) << "unexpected key " << key.toStdString();
        EXPECT_FALSE(value.trimmed().isEmpty()) << key.toStdString() << " has no text";
        EXPECT_NE(value.front(), u'\t') << key.toStdString() << " starts with a tab";
        EXPECT_LE(value.size(), UiText::kMaxLength) << key.toStdString();
    }
    EXPECT_TRUE(missing.isEmpty()) << "missing " << QStringList(missing.values()).join(", ").toStdString();
}

// A copy-paste slip would show two list entries with the same name.
TEST_P(LanguageFile, NamesWithinEachListAreDistinct) {
    UiText texts(sourceDir());
    texts.loadUiTexts(GetParam().number);
    for (const QStringList& names : {texts.effectNames(), texts.borderNames(), texts.borderColorNames()}) {
        const QSet<QString> distinct(names.begin(), names.end());
        EXPECT_EQ(distinct.size(), names.size()) << names.join(" | ").toStdString();
    }
}

TEST_P(LanguageFile, LoadsEveryTextAsWritten) {
    const RawFile raw = scan(readText());
    UiText texts(sourceDir());
    texts.loadUiTexts(GetParam().number);
    for (const QString& key : expectedKeys()) {
        const auto it = raw.values.find(key);
        if (it == raw.values.end())
            continue; // reported by the key test
        const QString expected = key.startsWith("msg") ? u'\t' + it->second : it->second;
        EXPECT_EQ(texts.lookup(key), expected) << key.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, LanguageFile,
    ::testing::Values(LanguageCase{1, "simplifiedChinese.ini", "SimplifiedChinese"},
                      LanguageCase{2, "traditionallChinese.ini", "TraditionalChinese"},
                      LanguageCase{3, "english.ini", "English"}, LanguageCase{4, "arabic.ini", "Arabic"},
                      LanguageCase{5, "german.ini", "German"}, LanguageCase{6, "japanese.ini", "Japanese"},
                      LanguageCase{7, "korean.ini", "Korean"}, LanguageCase{8, "spanish.ini", "Spanish"}),
    [](const auto& info) { return std::string(info.param.section); });

} // namespace

// A key the code looks up by name but the table lacks would show an empty text in every language.
TEST(LanguageKeys, EveryKeyTheCodeLooksUpIsInTheTable) {
    const QStringList known = UiText::keys();
    // The literal is the whole argument, or the first of a count: lookup(QStringLiteral("key")),
    // lookup("key"), plural(QStringLiteral("key"), n).
    const QRegularExpression lookup(
        QStringLiteral(R"re((?:lookup|plural)\((?:QStringLiteral\("(\w+)"\)[),]|"(\w+)"[),]))re"));
    QDirIterator sources(sourceDir() + "/src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    int found = 0;
    while (sources.hasNext()) {
        QFile file(sources.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString code = QString::fromUtf8(file.readAll());
        for (auto m = lookup.globalMatch(code); m.hasNext();) {
            const QRegularExpressionMatch match = m.next();
            const QString key = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
            ++found;
            EXPECT_TRUE(known.contains(key)) << key.toStdString() << " in " << file.fileName().toStdString();
        }
    }
    EXPECT_GT(found, 0) << "the pattern no longer matches how the code looks texts up";
}
