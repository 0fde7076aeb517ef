/*
 * Ties the text panel's format controls to its RichTextBox and to the saved settings. The
 * constructor sets the lists and colour from the settings with their signals blocked. It then
 * empties the box to the default format, and only after that connects the controls, so the setup
 * never writes back to the settings. Each pick stores itself in the settings, builds a
 * QTextCharFormat holding just that property, and hands it to the box through change. Every move
 * of the caret or selection, and each change, runs showCaretFormat, which sets the controls from
 * the box with their signals blocked, so showing a format never applies one.
 */
#include "ui/panel/TextFormatter.h"

#include "app/AppSettings.h"
#include "text/FontFamilies.h"
#include "ui/panel/ColorButton.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QToolButton>

#include <algorithm>

namespace {

// Packs red into the low byte, matching colorOf; for example, pure blue gives 0xFF0000.
std::uint32_t rgbOf(const QColor& color) {
    const QColor c = color.toRgb();
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

QColor colorOf(std::uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                  static_cast<int>(rgb >> 16 & 0xFF));
}

int twipsOf(int sizePosition) {
    // Entries step 20 twips, one point, from 180: position 0 is 180 twips (9 points) and position
    // 3 is 240 (12 points).
    return sizePosition * 20 + 180;
}

// The size list's entry for a height; -1 for a height it has no entry for (a file from elsewhere).
int sizeEntry(int twips, int entries) {
    // A height between steps has no entry: 250 twips leaves (250 - 180) % 20 = 10, so the result
    // is -1.
    if ((twips - 180) % 20 != 0)
        return -1;
    const int position = (twips - 180) / 20;
    return position >= 0 && position < entries ? position : -1;
}

template <typename Field> bool allShare(const std::vector<CharFormat>& formats, Field field) {
    // Compares each format with the first, so a single format always shares.
    return std::all_of(formats.begin(), formats.end(),
                       [&](const CharFormat& f) { return f.*field == formats.front().*field; });
}

} // namespace

TextFormatter::TextFormatter(AppSettings& settings, TextItemControls& controls, QObject* parent)
    : QObject(parent), settings_(settings), controls_(controls) {
    RichTextBox* box = controls_.box();
    box->setFaces(listedFaces());
    preselect();
    box->setAutoColor(settings_.color);
    box->clearTo(defaultFormat());

    connect(controls_.fontList(), &QComboBox::currentIndexChanged, this, &TextFormatter::pickFace);
    connect(controls_.sizeList(), &QComboBox::currentIndexChanged, this, &TextFormatter::pickSize);
    connect(controls_.colorButton(), &ColorButton::colorPicked, this, &TextFormatter::pickColor);
    connect(controls_.boldButton(), &QToolButton::clicked, this,
            [this](bool on) { toggle(Toggle::Bold, on); });
    connect(controls_.italicButton(), &QToolButton::clicked, this,
            [this](bool on) { toggle(Toggle::Italic, on); });
    connect(controls_.underlineButton(), &QToolButton::clicked, this,
            [this](bool on) { toggle(Toggle::Underline, on); });
    connect(box, &QTextEdit::cursorPositionChanged, this, &TextFormatter::showCaretFormat);
    connect(box, &QTextEdit::selectionChanged, this, &TextFormatter::showCaretFormat);
    connect(box, &QTextEdit::currentCharFormatChanged, this, &TextFormatter::showCaretFormat);
    showCaretFormat();
}

QStringList TextFormatter::listedFaces() const {
    QStringList faces;
    for (int i = 0; i < controls_.fontList()->count(); ++i)
        faces.append(controls_.fontList()->itemText(i));
    return faces;
}

QString TextFormatter::standIn(const QString& face) const {
    auto found = standIns_.constFind(face);
    // Each face is looked up once by standInFamily; the answer, an empty one included, is cached
    // in standIns_ for later calls.
    if (found == standIns_.cend())
        found = standIns_.insert(face, standInFamily(face));
    return *found;
}

int TextFormatter::fontEntry(const QString& face) {
    QComboBox* fonts = controls_.fontList();
    // A blank face skips its own match and goes straight to the face drawn for it.
    if (!face.trimmed().isEmpty()) {
        // MatchFixedString compares whole names without regard to case.
        const int own = fonts->findText(face, Qt::MatchFixedString);
        if (own >= 0)
            return own;
    }
    const QString drawn = standIn(face);
    if (drawn.isEmpty())
        return -1;
    int entry = fonts->findText(drawn, Qt::MatchFixedString);
    if (entry < 0) {
        // A face fontconfig draws but does not list: shown in its sorted place, never blank.
        entry = 0;
        // Finds the first entry that sorts after the name: with "Arial" and "Times" listed,
        // "DejaVu" goes in at 1.
        while (entry < fonts->count() && fonts->itemText(entry).compare(drawn, Qt::CaseInsensitive) < 0)
            ++entry;
        // Blocks the signal so adding an entry does not run pickFace and overwrite the saved face.
        const QSignalBlocker quiet(fonts);
        fonts->insertItem(entry, drawn);
        // The new entry becomes a face pasted text may keep.
        controls_.box()->setFaces(listedFaces());
    }
    return entry;
}

// The face saved last, or the one drawn in its place; the size and the colour as saved.
void TextFormatter::preselect() {
    QComboBox* fonts = controls_.fontList();
    const QSignalBlocker quietFonts(fonts);
    fonts->setCurrentIndex(fontEntry(settings_.font));
    QComboBox* sizes = controls_.sizeList();
    const QSignalBlocker quietSizes(sizes);
    // A saved size outside the list selects nothing.
    sizes->setCurrentIndex(settings_.size >= 0 && settings_.size < sizes->count() ? settings_.size : -1);
    controls_.colorButton()->setColor(colorOf(settings_.color));
}

bool TextFormatter::boldOn() const {
    return controls_.boldButton()->isChecked();
}

bool TextFormatter::italicOn() const {
    return controls_.italicButton()->isChecked();
}

bool TextFormatter::underlineOn() const {
    return controls_.underlineButton()->isChecked();
}

CharFormat TextFormatter::chosen() const {
    CharFormat format;
    const QComboBox* fonts = controls_.fontList();
    // With no face selected, the saved default is used; with no size selected, the saved size.
    format.faceName = fonts->currentIndex() >= 0 ? fonts->currentText() : defaultFormat().faceName;
    const int size = controls_.sizeList()->currentIndex();
    format.heightTwips = twipsOf(size >= 0 ? size : settings_.size);
    format.bold = boldOn();
    format.italic = italicOn();
    format.underline = underlineOn();
    format.color = rgbOf(controls_.colorButton()->color());
    return format;
}

CharFormat TextFormatter::defaultFormat() const {
    CharFormat format;
    // A text never carries an empty face: it gets the one drawn for it.
    format.faceName = settings_.font.trimmed().isEmpty() ? standIn(settings_.font) : settings_.font;
    format.heightTwips = twipsOf(settings_.size);
    format.color = settings_.color;
    return format;
}

void TextFormatter::pickFace() {
    const QComboBox* fonts = controls_.fontList();
    if (fonts->currentIndex() < 0)
        return;
    // Each pick becomes the saved default for later texts.
    settings_.font = fonts->currentText();
    QTextCharFormat format;
    format.setFontFamilies({settings_.font});
    change(format);
}

void TextFormatter::pickSize() {
    const int position = controls_.sizeList()->currentIndex();
    if (position < 0)
        return;
    settings_.size = position;
    QTextCharFormat format;
    // Qt takes points: position 3 gives 240 / 20.0 = 12 points.
    format.setFontPointSize(twipsOf(position) / 20.0);
    change(format);
}

void TextFormatter::pickColor(const QColor& color) {
    settings_.color = rgbOf(color);
    // Text in the automatic colour shows in the newly picked colour too.
    controls_.box()->setAutoColor(settings_.color);
    QTextCharFormat format;
    format.setForeground(color);
    change(format);
}

void TextFormatter::toggle(Toggle which, bool on) {
    QTextCharFormat format;
    switch (which) {
    case Toggle::Bold:
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case Toggle::Italic:
        format.setFontItalic(on);
        break;
    case Toggle::Underline:
        format.setFontUnderline(on);
        break;
    }
    change(format);
}

void TextFormatter::change(const QTextCharFormat& format) {
    controls_.box()->applyFormat(format);
    // applyFormat reports nothing, so the controls are brought up to date here.
    showCaretFormat();
}

void TextFormatter::applyDefault() {
    controls_.colorButton()->setColor(colorOf(settings_.color));
    controls_.box()->setAutoColor(settings_.color);
    // Only what is typed next takes the default; the text already in the box keeps its format.
    controls_.box()->setTypingFormat(defaultFormat());
    showCaretFormat();
}

void TextFormatter::showCaretFormat() {
    const std::vector<CharFormat> formats = controls_.box()->caretFormats();
    // caretFormats always gives at least one format, so front() exists.
    const CharFormat& first = formats.front();
    auto all = [&](bool CharFormat::*flag) {
        // A button shows pressed only when every character in the selection has its property.
        return std::all_of(formats.begin(), formats.end(), [&](const CharFormat& f) { return f.*flag; });
    };
    // setChecked does not emit clicked, so these lines never call toggle.
    controls_.boldButton()->setChecked(all(&CharFormat::bold));
    controls_.italicButton()->setChecked(all(&CharFormat::italic));
    controls_.underlineButton()->setChecked(all(&CharFormat::underline));
    // The colour button shows the first run's colour, and the saved colour for text in the
    // automatic colour.
    controls_.colorButton()->setColor(first.autoColor ? colorOf(settings_.color) : colorOf(first.color));

    // A selection of several faces or sizes shows none in the list.
    QComboBox* fonts = controls_.fontList();
    const bool oneFace = std::all_of(formats.begin(), formats.end(), [&](const CharFormat& f) {
        return f.faceName.compare(first.faceName, Qt::CaseInsensitive) == 0;
    });
    // Face names match without regard to case; fontEntry may add the face's entry to the list.
    const int face = oneFace ? fontEntry(first.faceName) : -1;
    {
        const QSignalBlocker quiet(fonts);
        // Blocked so showing a face does not apply it through pickFace.
        fonts->setCurrentIndex(face);
    }
    QComboBox* sizes = controls_.sizeList();
    const int size =
        allShare(formats, &CharFormat::heightTwips) ? sizeEntry(first.heightTwips, sizes->count()) : -1;
    const QSignalBlocker quiet(sizes);
    sizes->setCurrentIndex(size);
}
