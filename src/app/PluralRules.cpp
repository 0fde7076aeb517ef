/*
 * Maps a language number and a count to the index of a plural form, then takes that form out of a
 * "|"-separated text.
 */
#include "app/PluralRules.h"

#include <QStringList>

#include <algorithm>

namespace {

// Language numbers as the settings store them.
constexpr int kSimplifiedChinese = 1;
constexpr int kTraditionalChinese = 2;
constexpr int kArabic = 4;
constexpr int kJapanese = 6;
constexpr int kKorean = 7;

bool hasOneForm(int language) {
    return language == kSimplifiedChinese || language == kTraditionalChinese || language == kJapanese ||
           language == kKorean;
}

int arabicForm(qint64 n) {
    // Past 2, the last two digits decide: 103 ends in 3 and takes "few" (3), 111 ends in 11 and
    // takes "many" (4), while 100 and 102 take "other" (5).
    const qint64 lastTwo = n % 100;
    if (n == 0)
        return 0;
    if (n == 1)
        return 1;
    if (n == 2)
        return 2;
    if (lastTwo >= 3 && lastTwo <= 10)
        return 3;
    if (lastTwo >= 11)
        return 4;
    return 5;
}

} // namespace

int PluralRules::formCount(int language) {
    if (hasOneForm(language))
        return 1;
    return language == kArabic ? 6 : 2;
}

int PluralRules::formIndex(int language, qint64 n) {
    // A count is never negative; its size decides the form.
    n = n < 0 ? -n : n;
    if (hasOneForm(language))
        return 0;
    if (language == kArabic)
        return arabicForm(n);
    return n == 1 ? 0 : 1;
}

QString PluralRules::choose(const QString& forms, int language, qint64 n) {
    const QStringList each = forms.split(u'|');
    // Clamped to the last form: an Arabic count of 100 in a text of two forms takes form 1.
    const int index = std::min(formIndex(language, n), static_cast<int>(each.size()) - 1);
    return each[index];
}
