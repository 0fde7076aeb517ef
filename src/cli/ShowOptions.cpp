/*
 * Turns the values of the show command's options into ShowOptions fields, checking each one
 * against the range or names it accepts. isOption, isFlag and names expose the two option tables
 * to the command-line reader. set() is called once per option, in the order of the line, and
 * either records the value or writes a reason. Image, animation and clock append to items, so
 * those items keep the order of the line. Every other option overwrites its field, so the last one
 * given wins.
 */
#include "cli/ShowOptions.h"

#include <QRegularExpression>

#include <array>
#include <utility>

namespace {

// Options that expect a value after them; image, animation and render also refuse an empty one in
// set().
const QStringList kValueOptions{
    QStringLiteral("effect"),       QStringLiteral("speed"),     QStringLiteral("stay"),
    QStringLiteral("hold"),         QStringLiteral("border"),    QStringLiteral("border-color"),
    QStringLiteral("border-speed"), QStringLiteral("align"),     QStringLiteral("y-offset"),
    QStringLiteral("face"),         QStringLiteral("size"),      QStringLiteral("color"),
    QStringLiteral("image"),        QStringLiteral("animation"), QStringLiteral("render"),
    QStringLiteral("wrap"),
};
// Options that stand alone; set() ignores whatever value they are given.
const QStringList kFlags{
    QStringLiteral("rtl"),       QStringLiteral("bold"),  QStringLiteral("italic"),
    QStringLiteral("underline"), QStringLiteral("clock"), QStringLiteral("allow-empty"),
};

// The names a script is likely to write; the sign shows at most these seven.
constexpr std::array<std::pair<const char*, std::uint32_t>, 9> kColorNames{{
    {"red", 0x0000FF},
    {"green", 0x00FF00},
    {"yellow", 0x00FFFF},
    {"blue", 0xFF0000},
    {"purple", 0xFF00FF},
    {"magenta", 0xFF00FF},
    {"cyan", 0xFFFF00},
    {"white", 0xFFFFFF},
    {"black", 0x000000},
}};

// "1".."6" as the editor's lists show them, stored as positions 0..5.
std::optional<int> listPosition(const QString& value, int first, int last) {
    // Maps first..last onto 0..last-first: speed "3" with first 1 gives 2, and y-offset "-9" with
    // first -9 gives 0 while "9" gives 18. A non-integer or an out-of-range number gives nothing.
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    if (!ok || n < first || n > last)
        return std::nullopt;
    return n - first;
}

std::optional<int> alignment(const QString& value) {
    // Accepts a word in any case, an arrow-like symbol, or the stored number itself.
    const QString v = value.trimmed().toLower();
    if (v == u"left" || v == u"<<" || v == u"0")
        return 0;
    if (v == u"center" || v == u"centre" || v == u"||" || v == u"1")
        return 1;
    if (v == u"right" || v == u">>" || v == u"2")
        return 2;
    return std::nullopt;
}

} // namespace

bool ShowOptions::isOption(const QString& name) {
    return kValueOptions.contains(name);
}

bool ShowOptions::isFlag(const QString& name) {
    return kFlags.contains(name);
}

bool ShowOptions::addsItem(const QString& name) {
    return name == u"image" || name == u"animation" || name == u"clock";
}

QStringList ShowOptions::names() {
    return kValueOptions + kFlags;
}

std::optional<std::uint32_t> ShowOptions::parseColor(const QString& text) {
    // Named colours are tried before the #RRGGBB form; lowercasing first lets the hex pattern list
    // only lowercase digits.
    const QString v = text.trimmed().toLower();
    for (const auto& [name, rgb] : kColorNames) {
        if (v == QLatin1String(name))
            return rgb;
    }
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$"));
    const QRegularExpressionMatch m = hex.match(v);
    if (!m.hasMatch())
        return std::nullopt;
    // Shifts bind tighter than |, so "#FF8000" yields 0xFF | 0x80<<8 | 0x00<<16 = 0x0080FF, with
    // red in the low byte and blue in the high one.
    const auto part = [&m](int i) { return m.captured(i).toUInt(nullptr, 16); };
    return part(1) | part(2) << 8 | part(3) << 16;
}

bool ShowOptions::set(const QString& name, const QString& value, QString* error) {
    // Writes the message through error and returns false, so error must point somewhere whenever
    // set() can fail.
    const auto refuse = [&](const QString& expected) {
        *error = QStringLiteral("--%1 %2: expected %3").arg(name, value, expected);
        return false;
    };
    if (name == u"image" || name == u"animation") {
        if (value.isEmpty())
            return refuse(QStringLiteral("a file name"));
        items.push_back({name == u"image" ? Source::Kind::Image : Source::Kind::Animation, value});
    } else if (name == u"clock") {
        // The clock takes no file, so the value of its item stays empty.
        items.push_back({Source::Kind::Clock, {}});
    } else if (name == u"effect" || name == u"border" || name == u"border-color") {
        // An empty name would silently mean the first of the list.
        if (value.trimmed().isEmpty())
            return refuse(QStringLiteral("a number or a name 'dravikctl help show' lists"));
        (name == u"effect" ? effect : name == u"border" ? border : borderColor) = value;
    } else if (name == u"wrap") {
        const QString v = value.trimmed().toLower();
        if (v != u"words" && v != u"fill")
            return refuse(QStringLiteral("words or fill"));
        wrapWords = v == u"words";
    } else if (name == u"allow-empty") {
        allowEmpty = true;
    } else if (name == u"speed" || name == u"stay" || name == u"hold" || name == u"border-speed") {
        // All four share the 1..6 scale, stored as 0..5; hold writes the same field as stay.
        const auto position = listPosition(value, 1, 6);
        if (!position)
            return refuse(QStringLiteral("1 to 6"));
        (name == u"speed" ? speed : name == u"border-speed" ? borderSpeed : stay) = position;
    } else if (name == u"align") {
        align = alignment(value);
        if (!align)
            return refuse(QStringLiteral("left, center or right"));
    } else if (name == u"y-offset") {
        yOffset = listPosition(value, -9, 9);
        if (!yOffset)
            return refuse(QStringLiteral("-9 to 9"));
    } else if (name == u"face") {
        if (value.trimmed().isEmpty())
            return refuse(QStringLiteral("a font family"));
        // The face is kept trimmed; whether such a font is installed is checked later, when
        // ShowProgram builds the program.
        face = value.trimmed();
    } else if (name == u"size") {
        const auto position = listPosition(value, 9, 16);
        if (!position)
            return refuse(QStringLiteral("a size in points from 9 to 16"));
        // The position 0..7 is turned back into points, so "12" stays 12.
        points = *position + 9;
    } else if (name == u"color") {
        color = parseColor(value);
        if (!color)
            return refuse(QStringLiteral("red, green, yellow, blue, purple, cyan, white or #RRGGBB"));
    } else if (name == u"render") {
        if (value.isEmpty())
            return refuse(QStringLiteral("a file name"));
        render = value;
    } else if (name == u"rtl") {
        rightToLeft = true;
    } else if (name == u"bold") {
        bold = true;
    } else if (name == u"italic") {
        italic = true;
    } else if (name == u"underline") {
        underline = true;
    } else {
        *error = QStringLiteral("show takes no option --%1").arg(name);
        return false;
    }
    return true;
}
