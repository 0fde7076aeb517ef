#pragma once

#include <QStringList>

// The families a person can pick for text: those fontconfig knows, the same configuration the
// text renderer matches faces through, so a picked family is the one the sign gets.

// Every family name of every installed face, each once, sorted without regard to case.
QStringList fontFamilies();
// `names` sorted without regard to case (names differing only in case keep a fixed order),
// with exact repeats dropped.
QStringList sortedFamilies(QStringList names);
