/*
 * Tests how UiText picks a language number. The locale table maps exact language and region pairs,
 * stored numbers pass through, and kAuto reads LC_ALL, LC_MESSAGES and LANG in that order.
 * LocaleEnvironment sets those three variables for one scope and restores them, so each case sees
 * only its own locale.
 */
#include "LanguageTestSupport.h"
#include "app/UiText.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

// Choosing the language: a stored number, or the system locale for "Auto".
namespace {

// Sets the locale variables for one test and puts the old values back afterwards.
class LocaleEnvironment {
public:
    // A null pointer unsets the variable, and any other value, the empty string included, is set.
    // The old value is saved first, but only if it was set.
    LocaleEnvironment(const char* lcAll, const char* lcMessages, const char* lang) {
        const std::array<const char*, 3> values = {lcAll, lcMessages, lang};
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (qEnvironmentVariableIsSet(kNames[i]))
                saved_[i] = qgetenv(kNames[i]);
            if (values[i])
                qputenv(kNames[i], values[i]);
            else
                qunsetenv(kNames[i]);
        }
    }
    // Variables that were unset before are unset again, so no test leaves a locale behind.
    ~LocaleEnvironment() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (saved_[i])
                qputenv(kNames[i], *saved_[i]);
            else
                qunsetenv(kNames[i]);
        }
    }
    // A copy would restore the same variables a second time from its own saved values.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::array<std::optional<QByteArray>, 3> saved_;
};

// The codeset after the dot and the modifier after @ are ignored, a hyphen works like an
// underscore, and a script between language and region is passed over.
TEST(LanguageChoice, LocaleTableMatchesOnlyExactRegions) {
    const struct {
        const char* locale;
        int language;
    } cases[] = {
        {"zh_CN.UTF-8", 1},
        {"zh_TW", 2},
        {"zh_HK.Big5-HKSCS", 2},
        {"zh-HK", 2},
        {"zh_Hant_TW", 2},
        {"ar_SA.UTF-8", 4},
        {"de_DE@euro", 5},
        {"de_DE.UTF-8", 5},
        {"ja_JP.eucJP", 6},
        {"ko_KR.UTF-8", 7},
        {"es_ES", 8},
        {"es_ES@traditional", 8},
        // Regions not in the table fall back to English even when the language has a file.
        {"de_AT.UTF-8", 3},
        {"de_CH", 3},
        {"zh_SG", 3},
        {"ar_EG", 3},
        {"es_MX", 3},
        {"de", 3},
        {"en_US.UTF-8", 3},
        {"fr_FR", 3},
        {"C", 3},
        {"C.UTF-8", 3},
        {"POSIX", 3},
        {"", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UiText::languageForLocale(c.locale), c.language) << c.locale;
}

TEST(LanguageChoice, StoredNumbersAreKept) {
    LocaleEnvironment env("ja_JP.UTF-8", nullptr, nullptr);
    // 9 and -1 have no table entry, yet with a Japanese locale set they come back unchanged: only
    // kAuto consults the locale.
    for (int language : {1, 2, 3, 4, 5, 6, 7, 8, 9, -1})
        EXPECT_EQ(UiText::resolveLanguage(language), language);
}

TEST(LanguageChoice, AutoFollowsLcAllThenLcMessagesThenLang) {
    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        int language;
    } cases[] = {
        {"ko_KR.UTF-8", "de_DE.UTF-8", "ja_JP.UTF-8", 7},
        {nullptr, "de_DE.UTF-8", "ja_JP.UTF-8", 5},
        {"", "de_CH.UTF-8", "de_DE.UTF-8", 3}, // an empty variable counts as unset
        {nullptr, nullptr, "ar_SA.UTF-8", 4},
        {nullptr, "", "es_ES.UTF-8", 8},
    };
    // In the third case LC_ALL is empty, so LC_MESSAGES de_CH decides and gives English. LANG
    // de_DE is not consulted after a set variable whose region has no entry.
    for (const auto& c : cases) {
        LocaleEnvironment env(c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(UiText::resolveLanguage(UiText::kAuto), c.language)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(LanguageChoice, AutoOnHongKongLoadsTraditionalChineseAndSwissGermanLoadsEnglish) {
    // Each block loads again under its own locale, and its environment is restored at the block's
    // end, before the next is set.
    UiText texts(sourceDir());
    {
        LocaleEnvironment env("zh_HK.UTF-8", nullptr, nullptr);
        texts.loadUiTexts(UiText::kAuto);
        EXPECT_EQ(texts.lookup("send"), QString::fromUtf8("傳送"));
    }
    {
        LocaleEnvironment env("de_CH.UTF-8", nullptr, nullptr);
        texts.loadUiTexts(UiText::kAuto);
        EXPECT_EQ(texts.lookup("send"), "Send");
    }
}

} // namespace
