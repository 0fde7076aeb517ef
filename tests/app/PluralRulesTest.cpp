// Counted sentences take the form their language uses for the count.
#include "app/PluralRules.h"
#include "LanguageTestSupport.h"
#include "app/UiText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kSimplifiedChinese = 1;
constexpr int kEnglish = 3;
constexpr int kArabic = 4;
constexpr int kGerman = 5;
constexpr int kJapanese = 6;
constexpr int kKorean = 7;
constexpr int kSpanish = 8;

TEST(PluralRules, PicksEachLanguagesFormForTheCount) {
    const struct {
        int language;
        qint64 count;
        int form;
    } cases[] = {
        // Arabic: zero, one, two, few (3..10 in the last two digits), many (11..99), other.
        {kArabic, 0, 0},
        {kArabic, 1, 1},
        {kArabic, 2, 2},
        {kArabic, 3, 3},
        {kArabic, 10, 3},
        {kArabic, 11, 4},
        {kArabic, 99, 4},
        {kArabic, 100, 5},
        {kArabic, 102, 5},
        {kArabic, 103, 3},
        {kArabic, 111, 4},
        // English, German, Spanish: one and other; zero is "other".
        {kEnglish, 0, 1},
        {kEnglish, 1, 0},
        {kEnglish, 2, 1},
        {kGerman, 1, 0},
        {kGerman, 11, 1},
        {kSpanish, 1, 0},
        {kSpanish, 100, 1},
        // Chinese, Japanese, Korean: one form for every count.
        {kSimplifiedChinese, 1, 0},
        {kJapanese, 2, 0},
        {kKorean, 100, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluralRules::formIndex(c.language, c.count), c.form)
            << "language " << c.language << ", count " << c.count;
}

TEST(PluralRules, ATextWithFewerFormsThanItsLanguageReadsWhole) {
    const QString arabic = QStringLiteral("a|b|c|d|e|f");
    EXPECT_EQ(PluralRules::choose(arabic, kArabic, 2), QStringLiteral("c"));
    EXPECT_EQ(PluralRules::choose(arabic, kArabic, 100), QStringLiteral("f"));
    // One form serves every count; two forms leave Arabic's later counts on the last one.
    EXPECT_EQ(PluralRules::choose(QStringLiteral("%1 pages"), kArabic, 11), QStringLiteral("%1 pages"));
    EXPECT_EQ(PluralRules::choose(QStringLiteral("one|other"), kArabic, 7), QStringLiteral("other"));
    EXPECT_EQ(PluralRules::choose(QString(), kEnglish, 7), QString());
}

// Every shipped file gives each counted text as many forms as its language has, so no count falls
// on a form meant for another.
TEST(PluralRules, ShippedCountedTextsHoldTheirLanguagesForms) {
    for (int language = 1; language <= UiText::kLanguageCount; ++language) {
        UiText texts(sourceDir());
        texts.loadUiTexts(language);
        const QString counted = texts.lookup(QStringLiteral("pagesOnScreen"));
        EXPECT_EQ(counted.count(u'|') + 1, PluralRules::formCount(language)) << "language " << language;
    }
}

TEST(PluralRules, TheLoadedLanguageDecidesAndAMissingTextCountsInEnglish) {
    const auto pages = [](const UiText& texts, int n) {
        return UiText::fill(texts.plural(QStringLiteral("pagesOnScreen"), n),
                            {QString::number(n), QStringLiteral("16"), QStringLiteral("64")});
    };
    UiText arabic(sourceDir());
    arabic.loadUiTexts(kArabic);
    // The dual says its count in words, without the number.
    EXPECT_EQ(pages(arabic, 2), QStringLiteral("صفحتان على شاشة 16 × 64."));
    EXPECT_EQ(pages(arabic, 11), QStringLiteral("11 صفحة على شاشة 16 × 64."));

    // No file: the English text, counted as English.
    const QTemporaryDir empty;
    UiText builtIn(empty.path());
    builtIn.loadUiTexts(kArabic);
    EXPECT_EQ(pages(builtIn, 1), QStringLiteral("1 page on the 16 x 64 screen."));
    EXPECT_EQ(pages(builtIn, 3), QStringLiteral("3 pages on the 16 x 64 screen."));
}

TEST(UiTextFill, PutsEachValueAtItsNumberWhereverItStands) {
    const QStringList values{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const struct {
        const char* text;
        const char* filled;
    } cases[] = {
        {"%1 on %2 x %3", "A on B x C"},
        {"%2 x %3 (%1)", "B x C (A)"},                   // another order
        {"two on %2 x %3", "two on B x C"},              // a number left out
        {"100% of %1, %9 and %", "100% of A, %9 and %"}, // no value for it: as written
    };
    for (const auto& c : cases)
        EXPECT_EQ(UiText::fill(QString::fromUtf8(c.text), values), QString::fromUtf8(c.filled)) << c.text;
}

} // namespace
