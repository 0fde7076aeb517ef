#pragma once

#include <QString>

// Picks the form of a counted sentence for a language. A text with counts holds one form per
// plural category of its language, separated by "|", in CLDR's order: English, German and Spanish
// "one|other"; Chinese, Japanese and Korean one form; Arabic "zero|one|two|few|many|other".
class PluralRules {
public:
    // How many forms a text of `language` (a resolved language number, 1..8) holds.
    static int formCount(int language);
    // The position of the form for `n` among the language's forms.
    static int formIndex(int language, qint64 n);
    // The form for `n` out of `forms`; a text with fewer forms than its language has takes its last
    // one, so a text without "|" always reads whole.
    static QString choose(const QString& forms, int language, qint64 n);
};
