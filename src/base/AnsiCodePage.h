#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// Windows code pages on Linux. Files written by the sign's Windows tools are in the "ANSI" code
// page of the writer's locale (936 in China, 1252 in Western Europe, ...); we pick the same
// number for the user's locale and convert through iconv.
class AnsiCodePage {
public:
    // The ANSI code page Windows uses for the user's locale, from LC_ALL, LC_CTYPE and LANG in
    // the order setlocale reads them. Read on every call, so a changed environment counts.
    static int system();
    // The ANSI code page for a locale name such as "zh_CN.UTF-8", "sr_RS@latin" or "C" (1252).
    static int forLocale(QStringView locale);

    // Bytes in a Windows code page to text. Invalid bytes become U+FFFD. Code page 0 is the
    // system's; a code page iconv does not know is read as 1252.
    static QString toUnicode(QByteArrayView bytes, int codePage);
    // Text to bytes in a Windows code page; a character the code page lacks becomes '?'.
    static QByteArray fromUnicode(QStringView text, int codePage);

    // The iconv name of a Windows code page number ("CP936", "UTF-8" for 65001, ...).
    static QByteArray iconvName(int codePage);
    // Conversions by iconv encoding name; nothing when iconv does not know the name.
    static std::optional<QString> decode(QByteArrayView bytes, const QByteArray& encoding);
    static std::optional<QByteArray> encode(QStringView text, const QByteArray& encoding);
};
