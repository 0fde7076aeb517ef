#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What `show` puts on the sign: its items in the order of the command line and the attributes
// every item gets. Names of effects, borders and border colours stay as typed until the
// language's lists are at hand (ShowProgram); everything else is checked here.
struct ShowOptions {
    struct Source {
        enum class Kind { Text, StandardInput, Image, Animation, Clock };
        Kind kind = Kind::Text;
        QString value; // the text, or the picture's or animation's file
    };

    std::vector<Source> items;
    QString effect;                 // a number 0..27 or a name; empty: the editor's default
    QString border;                 // likewise, 0..3
    QString borderColor;            // likewise, 0..6
    std::optional<int> speed;       // list position 0..5 (the option takes "1".."6")
    std::optional<int> stay;        // list position 0..5
    std::optional<int> borderSpeed; // list position 0..5
    std::optional<int> align;       // 0 left, 1 centre, 2 right
    std::optional<int> yOffset;     // list position 0..18 (the option takes -9..9)
    bool rightToLeft = false;
    QString face;                       // empty: the configured face
    std::optional<int> points;          // 9..16; empty: the configured size
    std::optional<std::uint32_t> color; // red in the low byte; empty: the configured colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString render; // --render FILE.png: draw the pages instead of sending
    // --wrap words: pages break between words, as a person would; --wrap fill: every page filled
    // to its last column, as the editor lays out a text.
    bool wrapWords = true;
    bool allowEmpty = false; // --allow-empty: an empty text is a deliberate blank page

    // Reads the value of option `name` ("effect", "speed", ...); false with the reason in
    // `error` for a value the option does not take. Flags take an empty value.
    bool set(const QString& name, const QString& value, QString* error);

    // Options that take a value, and flags that take none.
    static bool isOption(const QString& name);
    static bool isFlag(const QString& name);
    // Options that add an item where they stand on the line.
    static bool addsItem(const QString& name);
    // Every option and flag, without the dashes.
    static QStringList names();

    // "red", "#FF8000", ...: the colour with red in the low byte; nothing for anything else.
    static std::optional<std::uint32_t> parseColor(const QString& text);
};
