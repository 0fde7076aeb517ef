#pragma once

#include <QString>

// The UI texts the program list needs: the first part of new item names and the root label.
// The defaults are the built-in English captions, used until the language texts are applied.
struct ProgramLabels {
    QString text = QStringLiteral("Text");
    QString image = QStringLiteral("Image");
    QString animation = QStringLiteral("Animation");
    QString time = QStringLiteral("Time");
    QString programList = QStringLiteral("Program list");
};
