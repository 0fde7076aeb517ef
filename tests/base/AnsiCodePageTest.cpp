/*
 * Checks how locale names map to Windows code pages, how the system page is picked from LC_ALL,
 * LC_CTYPE and LANG, how bytes convert both ways in a given page, and how an XML file with no
 * declared encoding falls back to the locale's page. Tests that depend on the locale use the
 * LocaleEnvironment guard, which sets the three variables for the length of one scope and restores
 * them on leaving it.
 */
#include "base/AnsiCodePage.h"
#include "program/XmlDocument.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
public:
    // The defaults for LC_CTYPE and LANG are empty, so a test that names only LC_ALL does not pick
    // up whatever the runner's environment holds in the other two.
    LocaleEnvironment(const char* lcAll, const char* lcCtype = "", const char* lang = "") {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            saved_[i] = qgetenv(kNames[i]);
            // Whether each variable was set is kept apart from its value, because qgetenv gives an
            // empty array both for an unset variable and for one set to empty.
            had_[i] = qEnvironmentVariableIsSet(kNames[i]);
        }
        qputenv("LC_ALL", lcAll);
        qputenv("LC_CTYPE", lcCtype);
        qputenv("LANG", lang);
    }
    // A variable that was set gets its old value back; one that was unset is removed rather than
    // left as an empty string.
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (had_[i])
                qputenv(kNames[i], saved_[i]);
            else
                qunsetenv(kNames[i]);
        }
    }
    // Copying is deleted so that two guards can never both restore the same saved values.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    // The index into kNames is also the index into saved_ and had_.
    static constexpr std::array<const char*, 3> kNames{"LC_ALL", "LC_CTYPE", "LANG"};
    std::array<QByteArray, 3> saved_;
    std::array<bool, 3> had_{};
};

} // namespace

TEST(AnsiCodePage, LocaleNamesMapToWindowsCodePages) {
    struct Case {
        const char* locale;
        int codePage;
    };
    // Modifiers count: "sr_RS" gives 1251 but "sr_RS@latin" gives 1250. "C", "POSIX" and the empty
    // name all give 1252.
    const Case cases[] = {
        {"zh_CN.UTF-8", 936},   {"zh_SG", 936},       {"zh_TW.UTF-8", 950},  {"zh_HK.Big5-HKSCS", 950},
        {"ja_JP.eucJP", 932},   {"ko_KR.UTF-8", 949}, {"ar_EG.UTF-8", 1256}, {"fa_IR", 1256},
        {"ru_RU.KOI8-R", 1251}, {"uk_UA", 1251},      {"sr_RS", 1251},       {"sr_RS@latin", 1250},
        {"pl_PL.UTF-8", 1250},  {"el_GR", 1253},      {"tr_TR", 1254},       {"he_IL", 1255},
        {"lt_LT", 1257},        {"vi_VN", 1258},      {"th_TH", 874},        {"de_DE@euro", 1252},
        {"en_US.UTF-8", 1252},  {"pt_BR", 1252},      {"C", 1252},           {"C.UTF-8", 1252},
        {"POSIX", 1252},        {"", 1252},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnsiCodePage::forLocale(QString::fromLatin1(c.locale)), c.codePage) << c.locale;
}

// LC_ALL wins over LC_CTYPE, which wins over LANG; an empty variable counts as unset.
TEST(AnsiCodePage, SystemCodePageFollowsTheLocaleVariablesInOrder) {
    {
        const LocaleEnvironment env("ja_JP.UTF-8", "ko_KR.UTF-8", "ru_RU.UTF-8");
        EXPECT_EQ(AnsiCodePage::system(), 932);
    }
    {
        const LocaleEnvironment env("", "ko_KR.UTF-8", "ru_RU.UTF-8");
        EXPECT_EQ(AnsiCodePage::system(), 949);
    }
    {
        const LocaleEnvironment env("", "", "ru_RU.UTF-8");
        EXPECT_EQ(AnsiCodePage::system(), 1251);
    }
    {
        // All three variables are empty here, so none decides and the Western page 1252 results.
        const LocaleEnvironment env("");
        EXPECT_EQ(AnsiCodePage::system(), 1252);
    }
}

TEST(AnsiCodePage, ConvertsBothWays) {
    struct Case {
        int codePage;
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {936, "\xC4\xE3\xBA\xC3", QStringLiteral("你好")},
        {950, "\xA7\x41\xA6\x6E", QStringLiteral("你好")},
        {932, "\x93\xFA\x96\x7B", QStringLiteral("日本")},
        {949, "\xC7\xD1\xB1\xB9", QStringLiteral("한국")},
        {1256, "\xD3\xE1\xC7\xE3", QStringLiteral("سلام")},
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", QStringLiteral("Привет")},
        {1252, "\x80\xE9", QStringLiteral("€é")},
        {65001, "\xE2\x82\xAC", QStringLiteral("€")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiCodePage::toUnicode(c.bytes, c.codePage), c.text) << c.codePage;
        EXPECT_EQ(AnsiCodePage::fromUnicode(c.text, c.codePage), c.bytes) << c.codePage;
    }
}

TEST(AnsiCodePage, BadInputIsReplacedNotDropped) {
    // A character the code page lacks, a surrogate pair, a lone surrogate.
    EXPECT_EQ(AnsiCodePage::fromUnicode(QStringLiteral("a你b\U0001F600c"), 1252), QByteArray("a?b?c"));
    EXPECT_EQ(AnsiCodePage::fromUnicode(QString(QChar(0xD800)) + u'x', 936), QByteArray("?x"));
    // An undefined byte, and a lead byte cut off at the end.
    EXPECT_EQ(AnsiCodePage::toUnicode("a\x81z", 1252), QStringLiteral("a\uFFFDz"));
    // 0xC4 is a lead byte in 936, and with no trail byte after it the whole character becomes one
    // U+FFFD.
    EXPECT_EQ(AnsiCodePage::toUnicode("a\xC4", 936), QStringLiteral("a\uFFFD"));
    // A code page iconv does not know is read as Western.
    EXPECT_EQ(AnsiCodePage::toUnicode("\x80", 12345), QStringLiteral("€"));
    // The guard is set before the call, so code page 0 resolves to 936 from zh_CN.
    const LocaleEnvironment env("zh_CN.UTF-8");
    EXPECT_EQ(AnsiCodePage::toUnicode("\xC4\xE3", 0), QStringLiteral("你")); // 0: the system's
}

// Without mark, declaration or leading '<', bytes that are not UTF-8 are in the user's code page.
TEST(AnsiCodePage, XmlFileWithoutDeclaredEncodingFallsBackToTheLocale) {
    struct Case {
        const char* locale;
        QByteArray bytes;
        QString text;
    };
    // Under "C" the same bytes are read as 1252, giving one character per byte.
    const Case cases[] = {
        {"zh_CN.UTF-8", " <r><v>\xC4\xE3\xBA\xC3</v></r>", QStringLiteral("你好")},
        {"C", " <r><v>\xC4\xE3\xBA\xC3</v></r>", QStringLiteral("\u00C4\u00E3\u00BA\u00C3")},
        {"ru_RU.UTF-8", "\r\n<r><v>\xCF\xF0\xE8\xE2\xE5\xF2</v></r>", QStringLiteral("Привет")},
        {"zh_CN.UTF-8", " <r><v>\xE4\xBD\xA0\xE5\xA5\xBD</v></r>", QStringLiteral("你好")}, // valid UTF-8
    };
    for (const Case& c : cases) {
        // The guard lives inside the loop body, so each case's locale is undone before the next
        // case sets its own.
        const LocaleEnvironment env(c.locale);
        XmlDocument doc;
        doc.loadBytes(c.bytes);
        ASSERT_TRUE(doc.findNextChild(QStringLiteral("v"))) << c.locale;
        EXPECT_EQ(doc.childText(), c.text) << c.locale;
    }
}
