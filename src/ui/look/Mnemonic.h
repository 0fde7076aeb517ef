#pragma once

#include <QSet>
#include <QString>

// Gives captions keyboard mnemonics (the underlined letter reached with Alt), each letter once per
// window. A caption in an alphabet marks its first free letter; a caption in a script without
// letters to mark (Chinese, Japanese, Korean) gets the English caption's letter in brackets, as
// those desktops do; a caption in a script that joins its letters (Arabic) gets none, since a
// mark would split the joined word.
class Mnemonic {
public:
    // `caption` with a mnemonic; `english` is the built-in caption whose letter is borrowed where
    // the caption has none. A caption that already holds one keeps it.
    QString mark(const QString& caption, const QString& english = {});
    // Frees every letter, for a window that takes new captions.
    void clear() { taken_.clear(); }

    // The caption without its mnemonic, as it is shown.
    static QString plain(const QString& caption);
    // Whether `caption` is written in a script that joins its letters.
    static bool joinsLetters(const QString& caption);

private:
    bool take(QChar letter);

    QSet<QChar> taken_;
};
