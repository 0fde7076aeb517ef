/*
 * Parses the `send-para` options into optional overrides, then merges them with the configured
 * screen into a ParaBlock. set() is called once per option and matches each value against the
 * ScreenPara label lists. apply() fills every override left unset from the configured ScreenPara.
 * It also checks that the width is a whole multiple of the height within the allowed range.
 */
#include "cli/ParaOverrides.h"

#include "screen/ScreenPara.h"

#include <QStringList>

namespace {

// A label of `labels` (case and the place-holding backticks of the colour modes ignored) or an
// index into them.
std::optional<std::uint8_t> choice(const QString& value, const QStringList& labels) {
    // Backticks are dropped and case is ignored on both sides, so a label matches however it is
    // typed.
    const auto plain = [](QString s) { return s.remove(u'`').toLower(); };
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (plain(labels[i]) == plain(value))
            return static_cast<std::uint8_t>(i);
    }
    // A value is read as an index only after no label matched, so on the height list "12" is the
    // label, not index 12.
    bool ok = false;
    const int index = value.toInt(&ok);
    if (ok && index >= 0 && index < labels.size())
        return static_cast<std::uint8_t>(index);
    return std::nullopt;
}

// It always returns false, so a caller can `return bad(...)`; `error` may be null.
bool bad(QString* error, const QString& name, const QString& value, const QString& allowed) {
    if (error)
        *error = QStringLiteral("--%1 %2: expected %3").arg(name, value, allowed);
    return false;
}

} // namespace

const QStringList& ParaOverrides::names() {
    // Built once on first use and returned by reference; isOption() checks names against this
    // list.
    static const QStringList names{
        QStringLiteral("addr"), QStringLiteral("height"), QStringLiteral("width"),  QStringLiteral("rgb"),
        QStringLiteral("oe"),   QStringLiteral("data"),   QStringLiteral("bright"), QStringLiteral("bat")};
    return names;
}

bool ParaOverrides::isOption(const QString& name) {
    return names().contains(name);
}

bool ParaOverrides::set(const QString& name, const QString& value, QString* error) {
    if (name == u"addr") {
        const auto a = choice(value, ScreenPara::addrLabels());
        if (!a)
            return bad(error, name, value, QStringLiteral("a card address 0..254"));
        addr = a;
    } else if (name == u"height") {
        const auto h = choice(value, ScreenPara::heightLabels());
        // Only the row counts themselves: index 1 would read as one row.
        if (!h || value != ScreenPara::heightLabels()[*h])
            return bad(error, name, value, QStringLiteral("12, 14 or 16"));
        // The stored height is the row count the label stands for, not the label's index.
        height = ScreenPara::kHeights[*h];
    } else if (name == u"width") {
        bool ok = false;
        const int w = value.toInt(&ok);
        if (!ok || w <= 0)
            return bad(error, name, value, QStringLiteral("a number of columns"));
        width = w;
    } else if (name == u"rgb") {
        // The field takes whatever choice() returned, so a rejected value leaves it empty as well
        // as reporting the error.
        if (!(rgb = choice(value, ScreenPara::rgbLabels())))
            return bad(error, name, value, QStringLiteral("0 (R), 1 (RG) or 2 (RGB)"));
    } else if (name == u"oe") {
        std::optional<std::uint8_t> o = choice(value, ScreenPara::oeLabels());
        // "high" is accepted by name even when the oe label list does not match it, and stands for
        // 1.
        if (!o && value.compare(u"high", Qt::CaseInsensitive) == 0)
            o = 1;
        if (!(oe = o))
            return bad(error, name, value, QStringLiteral("0 (Low) or 1 (High)"));
    } else if (name == u"data") {
        if (!(data = choice(value, ScreenPara::dataLabels())))
            return bad(error, name, value, QStringLiteral("0 (595) or 1 (5026)"));
    } else if (name == u"bright") {
        if (!(bright = choice(value, ScreenPara::brightLabels())))
            return bad(error, name, value, QStringLiteral("0 or 1"));
    } else if (name == u"bat") {
        if (!(bat = choice(value, ScreenPara::batLabels())))
            return bad(error, name, value, QStringLiteral("0 (Hide) or 1 (Show)"));
    } else {
        if (error)
            *error = QStringLiteral("unknown option --%1").arg(name);
        return false;
    }
    return true;
}

bool ParaOverrides::apply(const ScreenPara& screen, ParaBlock* out, QString* error) const {
    // Without --height the configured height is used.
    const int rows = height.value_or(screen.height());
    // The width factor comes from the configured screen, so with 96 x 16 configured the factor is
    // 6 and --height 12 alone gives 72 columns.
    const int factor = screen.width() / screen.height();
    const int columns = width.value_or(factor * rows);
    const int minFactor = ScreenPara::kMinWidthFactor;
    const int maxFactor = minFactor + ScreenPara::kWidthCount - 1;
    // For example, 100 columns on 16 rows is refused because 100 % 16 is 4; 72 on 12 passes with a
    // factor of 6 if 6 lies in the range.
    if (columns % rows != 0 || columns / rows < minFactor || columns / rows > maxFactor) {
        // The message lists the allowed widths for these rows: the smallest, the next one, and the
        // largest.
        if (error)
            *error = QStringLiteral("a width of %1 columns does not fit %2 rows: it must be %3 to %4 times "
                                    "the height (%5, %6, ... %7)")
                         .arg(columns)
                         .arg(rows)
                         .arg(minFactor)
                         .arg(maxFactor)
                         .arg(minFactor * rows)
                         .arg((minFactor + 1) * rows)
                         .arg(maxFactor * rows);
        return false;
    }
    ParaBlock p;
    p.addr = addr.value_or(screen.addr);
    p.height = static_cast<std::uint8_t>(rows);
    p.width = static_cast<std::uint16_t>(columns);
    p.rgb = rgb.value_or(screen.rgb);
    p.oe = oe.value_or(screen.oe);
    p.polarity = data.value_or(screen.polarity);
    p.bright = bright.value_or(screen.bright);
    p.bat = bat.value_or(screen.bat);
    // Only the low byte of the configured buffer size fits the block's field.
    p.maxBuffer = static_cast<std::uint8_t>(screen.max_buffer_size & 0xFF);
    *out = p;
    return true;
}
