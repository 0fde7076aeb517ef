#pragma once

#include <QStringList>

// The families a person can pick for text: those fontconfig knows, the same configuration the
// text renderer matches faces through, so a picked family is the one the sign gets.

// Every family name of every installed face, each once, sorted without regard to case.
QStringList fontFamilies();
// `names` sorted without regard to case (names differing only in case keep a fixed order),
// with exact repeats dropped.
QStringList sortedFamilies(QStringList names);
// The family the text renderer draws `family` with: itself when installed, else the face the
// configuration puts in its place (Liberation Sans for Arial), else the sans-serif match, as for
// an empty name. Empty when no face is installed at all.
QString standInFamily(const QString& family);
