/*
 * Keeps the rich-text box's character format in step with the face, size and colour lists, the
 * colour button and the bold, italic and underline toggles. The constructor first selects the
 * saved choice with signals blocked, then connects each control to apply. apply reads chosen(),
 * writes the face, colour and size back to AppSettings and gives the format to the box. Colours
 * are stored as packed 0xBBGGRR integers, and sizes are stored as list positions that twipsOf
 * turns into twips.
 */
#include "ui/TextFormatter.h"

#include "app/AppSettings.h"
#include "ui/ColorButton.h"
#include "ui/RichTextBox.h"
#include "ui/TextItemControls.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Red goes in the low byte and blue in the high byte: pure red packs to 0x0000FF.
std::uint32_t rgbOf(const QColor& color) {
    const QColor c = color.toRgb();
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

// This is the inverse of rgbOf: for example, 0x0000FF unpacks to red 255, green 0, blue 0.
QColor colorOf(std::uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                  static_cast<int>(rgb >> 16 & 0xFF));
}

// Position 0 gives 180 twips (9 pt at 20 twips a point), and position 3 gives 240 twips (12 pt).
int twipsOf(int sizePosition) {
    return sizePosition * 20 + 180;
}

} // namespace

TextFormatter::TextFormatter(AppSettings& settings, TextItemControls& controls, QObject* parent)
    : QObject(parent), settings_(settings), controls_(controls) {
    // Preselecting comes before the connections below, so filling the controls does not run apply
    // and overwrite the settings.
    preselect();
    controls_.box()->setAutoColor(settings_.color);
    controls_.box()->clearTo(defaultFormat());

    for (QComboBox* list : {controls_.fontList(), controls_.sizeList()})
        connect(list, &QComboBox::currentIndexChanged, this, &TextFormatter::apply);
    connect(controls_.colorButton(), &ColorButton::colorPicked, this, &TextFormatter::apply);
    connect(controls_.boldButton(), &QToolButton::clicked, this, [this] { toggle(boldOn_); });
    connect(controls_.italicButton(), &QToolButton::clicked, this, [this] { toggle(italicOn_); });
    connect(controls_.underlineButton(), &QToolButton::clicked, this, [this] { toggle(underlineOn_); });
}

// The face saved last is selected by the start of its name, the first entry tried last; the size
// and the colour as saved.
void TextFormatter::preselect() {
    QComboBox* fonts = controls_.fontList();
    const QSignalBlocker quietFonts(fonts);
    int found = -1;
    // Entries from index 1 are searched first, with a case-insensitive prefix match; index 0 is
    // tried only when none of them matches.
    for (int i = 1; i < fonts->count() && found < 0; ++i) {
        if (fonts->itemText(i).startsWith(settings_.font, Qt::CaseInsensitive))
            found = i;
    }
    if (found < 0 && fonts->count() > 0 && fonts->itemText(0).startsWith(settings_.font, Qt::CaseInsensitive))
        found = 0;
    // No match leaves index -1, an empty selection, which chosen() treats as "keep the saved
    // face".
    fonts->setCurrentIndex(found);
    QComboBox* sizes = controls_.sizeList();
    const QSignalBlocker quietSizes(sizes);
    // A saved size outside the list also clears the selection rather than picking an entry.
    sizes->setCurrentIndex(settings_.size >= 0 && settings_.size < sizes->count() ? settings_.size : -1);
    controls_.colorButton()->setColor(colorOf(settings_.color));
}

CharFormat TextFormatter::chosen() const {
    CharFormat format;
    const QComboBox* fonts = controls_.fontList();
    // Without a selection (the saved face is not installed) the saved face stays: the renderer
    // finds its stand-in as it does for any file.
    format.faceName = fonts->currentIndex() >= 0 ? fonts->currentText() : settings_.font;
    const int size = controls_.sizeList()->currentIndex();
    // With no size selected, the saved position is used.
    format.heightTwips = twipsOf(size >= 0 ? size : settings_.size);
    format.bold = boldOn_;
    format.italic = italicOn_;
    format.underline = underlineOn_;
    format.color = rgbOf(controls_.colorButton()->color());
    return format;
}

CharFormat TextFormatter::defaultFormat() const {
    CharFormat format;
    format.faceName = settings_.font;
    format.heightTwips = twipsOf(settings_.size);
    format.color = settings_.color;
    return format;
}

void TextFormatter::apply() {
    const CharFormat format = chosen();
    settings_.font = format.faceName;
    settings_.color = format.color;
    // The saved size changes only while a size is selected, so a cleared list keeps the old value.
    if (controls_.sizeList()->currentIndex() >= 0)
        settings_.size = controls_.sizeList()->currentIndex();
    controls_.box()->setAutoColor(settings_.color);
    controls_.box()->applyFormat(format);
}

void TextFormatter::applyDefault() {
    controls_.colorButton()->setColor(colorOf(settings_.color));
    controls_.box()->setAutoColor(settings_.color);
    // boldOn_, italicOn_ and underlineOn_ are left as they are, so the next apply sets the toggles
    // again.
    controls_.box()->setTypingFormat(defaultFormat());
}

void TextFormatter::toggle(bool& flag) {
    // The flag is flipped before apply, so chosen() reads the new state.
    flag = !flag;
    apply();
}
