/*
 * Chooses mnemonics for captions and remembers the taken letters, without regard to case, across
 * calls until clear. mark keeps a caption's own marked letter, leaves joining scripts unmarked,
 * marks the first free letter or digit below U+2E80, and gives ideographic captions the English
 * caption's first free ASCII letter in brackets instead. plain takes both forms off again.
 */
#include "ui/look/Mnemonic.h"

#include <QRegularExpression>

namespace {

// Scripts whose letters join; joinsLetters uses this to keep marks out of them.
bool isJoining(QChar c) {
    switch (c.script()) {
    case QChar::Script_Arabic:
    case QChar::Script_Syriac:
    case QChar::Script_Nko:
    case QChar::Script_Mongolian:
    case QChar::Script_Mandaic:
        return true;
    default:
        return false;
    }
}

// Scripts written with many symbols and no case, where a marked symbol cannot be typed with Alt.
bool isIdeographic(QChar c) {
    switch (c.script()) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
        return true;
    default:
        return false;
    }
}

// The letter a caption's own mnemonic marks, or none.
QChar givenMnemonic(const QString& caption) {
    // A doubled ampersand is an escaped one and is skipped; a lone ampersand at the very end marks
    // nothing.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (caption[i + 1] != u'&')
                return caption[i + 1];
            ++i;
        }
    }
    return {};
}

} // namespace

// Lower-cased, so "F" and "f" count as one letter; false when the letter is already taken.
bool Mnemonic::take(QChar letter) {
    const QChar key = letter.toLower();
    if (taken_.contains(key))
        return false;
    taken_.insert(key);
    return true;
}

QString Mnemonic::mark(const QString& caption, const QString& english) {
    if (const QChar given = givenMnemonic(caption); !given.isNull()) {
        // The given letter is reserved even when another caption holds it already, so later
        // captions avoid it.
        take(given);
        return caption;
    }
    if (joinsLetters(caption))
        return caption;
    bool ideographic = false;
    // Marks the first free letter or digit outside the ideographic ranges: "Save" with "s" taken
    // gives "S&ave".
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        if (isIdeographic(c))
            ideographic = true;
        else if (c.isLetterOrNumber() && c.unicode() < 0x2E80 && take(c))
            return QString(caption).insert(i, u'&');
    }
    // A caption whose letters are all taken goes unmarked; only ideographic captions borrow a
    // letter.
    if (!ideographic)
        return caption;
    // "字体(&F):" and "保存(&A)..." as Chinese, Japanese and Korean desktops write them.
    for (const QChar c : english) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80 && take(c)) {
            QString out = caption;
            // The brackets go before a trailing colon (the full-width one too) or ellipsis and any
            // spaces after it: "字体:" with "Font" gives "字体(&F):".
            static const QRegularExpression trailing(QStringLiteral("(?:[:：]|\\.\\.\\.|…)\\s*$"));
            const auto colon = trailing.match(out);
            const qsizetype at = colon.hasMatch() ? colon.capturedStart() : out.size();
            return out.insert(at, QStringLiteral("(&") + c.toUpper() + u')');
        }
    }
    return caption;
}

QString Mnemonic::plain(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A marked letter keeps the letter and drops the ampersand, a doubled ampersand keeps one,
        // and a final ampersand stays.
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != u'&') {
                out.append(caption[i]);
                continue;
            }
        }
        out.append(caption[i]);
    }
    // A borrowed letter in brackets is not part of the words.
    static const QRegularExpression borrowed(QStringLiteral("\\([A-Z0-9]\\)"));
    // Bracketed letters are removed only from a caption holding "(&": "字体(&F):" becomes "字体(F):"
    // and then "字体:".
    return caption.contains(QStringLiteral("(&")) ? out.remove(borrowed) : out;
}

bool Mnemonic::joinsLetters(const QString& caption) {
    for (const QChar c : caption)
        if (isJoining(c))
            return true;
    return false;
}
