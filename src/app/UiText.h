#pragma once

#include "app/StatusMessage.h"

#include <QString>
#include <QStringList>

#include <vector>

// The localized texts of the user interface, read from "language/<file>.ini" in the folder of the
// read-only files (the executable's folder when portable). Every key always has a text: a key missing from
// the file takes its family's fallback.
class UiText {
public:
    // Language numbers as stored in the settings; 0 picks one from the system locale.
    static constexpr int kAuto = 0;
    static constexpr int kEnglish = 3;
    static constexpr int kLanguageCount = 8; // numbers 1..8 have a file

    static constexpr int kEffectCount = 28;
    static constexpr int kBorderCount = 4;
    static constexpr int kBorderColorCount = 7;
    static constexpr int kMessageCount = 26;
    // Longest text kept, in UTF-16 code units (the tab before a message comes on top).
    static constexpr int kMaxLength = 254;

    // `folder` is the folder holding "language/"; texts start as if no file were found.
    explicit UiText(QString folder);

    // The number to load: `language` itself, except 0, which follows the system locale.
    static int resolveLanguage(int language);
    // 1..8 for the locales "zh_CN", "zh_TW", "zh_HK", "ar_SA", "de_DE", "ja_JP", "ko_KR", "es_ES"
    // (codeset and modifier ignored, "-" accepted for "_"); 3 for every other locale.
    static int languageForLocale(const QString& locale);
    // The locale of the user's messages: LC_ALL, LC_MESSAGES, LANG (first non-empty), else Qt's.
    static QString systemLocaleName();
    // "language/english.ini" for 3, relative to the folder holding "language/"; empty for numbers without a
    // file.
    static QString languageFile(int language);
    // "English" for 3; empty for numbers without a file.
    static QString languageSection(int language);
    // All keys in file order: named texts, "action%d", "border%d", "borderColor%d", "msg%d", panel
    // texts, then the editor's later texts (unlit items, file messages, "allPages", the image
    // editor's and the manual's messages, the card choice).
    static const QStringList& keys();

    // Replaces every text with the file's texts of the resolved language; a missing or unreadable
    // file leaves every key at its fallback.
    void loadUiTexts(int language);

    // The text of any key of keys(); empty for other keys.
    QString lookup(const QString& key) const;
    // The form of `key`'s text for the count `n` in the loaded language (the plural forms are
    // separated by "|"); its "%1" and the rest are left for the caller.
    QString plural(const QString& key, qint64 n) const;
    // `text` with each "%N" replaced by values[N-1]; a text may leave some out or put them in
    // any order (QString::arg would take the lowest present number for the first value).
    static QString fill(const QString& text, const QStringList& values);
    // The language whose texts are loaded: 1..8, English when no file was read.
    int language() const { return language_; }
    // Status message n (0..25), with its leading tab; empty outside the range.
    QString message(int n) const;
    QString message(StatusMessage m) const { return message(static_cast<int>(m)); }
    // Entries of the property panel's lists, by position.
    QStringList effectNames() const;
    QStringList borderNames() const;
    QStringList borderColorNames() const;

    const QString& folder() const { return folder_; }

private:
    QStringList family(const QString& prefix, int count) const;

    QString folder_;
    int language_ = kEnglish;
    std::vector<QString> texts_; // parallel to keys()
};
