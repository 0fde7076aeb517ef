#pragma once

#include "link/ParaBlock.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct ScreenPara;

// The screen parameters that `send-para` options replace in the configured set-up.
struct ParaOverrides {
    std::optional<std::uint8_t> addr;
    std::optional<int> height;
    std::optional<int> width;
    std::optional<std::uint8_t> rgb;
    std::optional<std::uint8_t> oe;
    std::optional<std::uint8_t> data;
    std::optional<std::uint8_t> bright;
    std::optional<std::uint8_t> bat;

    // Reads the value of option `name` ("addr", "height", ...), as an index or a label of its list;
    // false with the reason in `error` for a value outside the list or an unknown option.
    bool set(const QString& name, const QString& value, QString* error);

    // The configured parameters with these replaced. A new height without a new width keeps the
    // width's multiple of the height. False, with the reason, when the width is not 3 to 24 times
    // the height.
    bool apply(const ScreenPara& screen, ParaBlock* out, QString* error) const;

    static bool isOption(const QString& name);
    // "addr", "height", ... without the dashes.
    static const QStringList& names();
};
