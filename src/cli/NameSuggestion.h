#pragma once

#include <QString>
#include <QStringList>

// "Did you mean" for a mistyped command or option.
class NameSuggestion {
public:
    // The candidate `word` most likely misspells: the nearest by letters changed, added, removed
    // or swapped (case ignored), one for words of up to four letters and two for longer ones, or
    // the only candidate it begins. Empty when none is that near.
    static QString closest(const QString& word, const QStringList& candidates);

    // Letters changed, added, removed or swapped next to each other that turn `a` into `b`.
    static int distance(const QString& a, const QString& b);
};
