/*
 * Turns the encoder's findings into warning lines for the command line. lines() takes the item
 * indices that unlitItems() finds in the stream and words one line per item, naming the item, the
 * screen and a likely cause picked from the item's type and the screen's rgb value. print() sends
 * each of those lines through printWarning(). cut() words one line per picture the encoder cut to
 * the screen's height.
 */
#include "cli/UnlitWarnings.h"

#include "cli/CliOutput.h"
#include "cli/ScreenLabel.h"
#include "encode/UnlitItems.h"
#include "program/ItemLabel.h"
#include "program/ProgramList.h"

namespace {

// The likely cause, in the screen's own terms.
QString cause(ItemType type, std::uint8_t rgb) {
    // For pictures the cause depends on geometry.rgb: the values 0 and 1 each get their own
    // wording, and any other value gets the general one.
    if (type == ItemType::Image) {
        switch (rgb) {
        case 0:
            return QStringLiteral(
                "a picture lights only pixels with red of 224 or more and no green or blue at "
                "all (white and grey stay dark)");
        case 1:
            return QStringLiteral(
                "a picture lights only pixels with red or green of 224 or more and no blue at "
                "all (white and grey stay dark)");
        default:
            return QStringLiteral("a picture lights only pixels with red, green or blue of 224 or more");
        }
    }
    // Texts speak of characters; every other type that is not a picture speaks of frames.
    const QString what =
        type == ItemType::Text ? QStringLiteral("its characters are") : QStringLiteral("its frames are");
    return QStringLiteral(
               "%1 black, in colours this screen lacks or dimmer than 224 of 255, or there are none")
        .arg(what);
}

} // namespace

QStringList UnlitWarnings::lines(const ProgramList& program, std::span<const std::uint8_t> stream,
                                 const SendGeometry& geometry) {
    QStringList out;
    const auto& items = program.items();
    for (const std::size_t i : unlitItems(items, stream, geometry)) {
        out << QStringLiteral("%1 lights no LED on a %2 screen: %3")
                   .arg(ItemLabel::of(items[i], i), ScreenLabel::of(geometry),
                        cause(items[i].type(), geometry.rgb));
    }
    return out;
}

void UnlitWarnings::print(const ProgramList& program, std::span<const std::uint8_t> stream,
                          const SendGeometry& geometry) {
    for (const QString& line : lines(program, stream, geometry))
        printWarning(line);
}

QStringList UnlitWarnings::cut(const ProgramList& program,
                               const std::vector<ProgramEncoder::CutPicture>& cuts,
                               const SendGeometry& geometry) {
    QStringList out;
    const auto& items = program.items();
    for (const ProgramEncoder::CutPicture& c : cuts) {
        // An index past the end of the program's items is skipped rather than read.
        if (c.item >= items.size())
            continue;
        // The same number fills both %3 places: for 40 rows on a 16-row screen with 24 lost, it
        // reads "is 40 rows tall: the 16-row screen shows its top 16 rows, the bottom 24 are
        // lost".
        out << QStringLiteral(
                   "%1 is %2 rows tall: the %3-row screen shows its top %3 rows, the bottom %4 are lost")
                   .arg(ItemLabel::of(items[c.item], c.item))
                   .arg(c.rows)
                   .arg(geometry.height)
                   .arg(c.rowsLost);
    }
    return out;
}
