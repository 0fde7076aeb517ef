/*
 * Switches four sets of type-specific controls inside one frame and moves values between them and
 * a ProgramItem. showPanel loads the item into its set, reading a text item's rich text from the
 * data folder and remembering it in shownText_. commitPanel or commitForClose write the values
 * back, and hidePanel hides the set; showing, hiding and each edit to the text, the format lists
 * or the Arabic box redraw the in-memory preview. The format controls and the settings share the
 * last face, size and colour: the constructor selects them, and applyTextFormat writes a new
 * choice back. textUnreadable_ blocks both writing and previewing a text whose file could not be
 * read.
 */
#include "ui/ItemPropertyPanel.h"

#include "app/AppSettings.h"
#include "app/UiText.h"
#include "program/DataFileName.h"
#include "program/ProgramItem.h"
#include "richtext/RichTextReader.h"
#include "richtext/RichTextWriter.h"
#include "ui/ColorButton.h"
#include "ui/FileChooser.h"
#include "ui/PictureItemControls.h"
#include "ui/RichTextBox.h"
#include "ui/TextItemControls.h"
#include "ui/TimeItemControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

const QRect kPlace(PanelControls::kLeft, PanelControls::kTop, 730 - 240, 343 - 70);

// Packs red into the low byte, green into the next and blue into the third, so pure red gives
// 0x0000FF and pure blue 0xFF0000; colorOf unpacks the same layout.
std::uint32_t rgbOf(const QColor& color) {
    const QColor c = color.toRgb();
    return static_cast<std::uint32_t>(c.red()) | static_cast<std::uint32_t>(c.green()) << 8 |
           static_cast<std::uint32_t>(c.blue()) << 16;
}

QColor colorOf(std::uint32_t rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                  static_cast<int>(rgb >> 16 & 0xFF));
}

// List positions step by 20 twips (one point) from 180: position 0 is 180 twips (9 pt), position 3
// is 240 (12 pt).
int twipsOf(int sizePosition) {
    return sizePosition * 20 + 180;
}

} // namespace

ItemPropertyPanel::ItemPropertyPanel(AppSettings& settings, FileChooser& files, QWidget* parent)
    : QFrame(parent), settings_(settings), chooser_(files) {
    setFrameShape(QFrame::StyledPanel);
    setGeometry(kPlace);
    setAccessibleName(tr("Item properties"));
    // The message templates are filled before any applyTexts call, so a failure can be reported
    // from the start; applyTexts replaces them.
    saveFailedText_ = UiText(QString()).lookup(QStringLiteral("textSaveFailed"));
    unreadableText_ = UiText(QString()).lookup(QStringLiteral("textUnreadable"));

    text_ = new TextItemControls(this);
    image_ = new PictureItemControls(ItemType::Image, this);
    animation_ = new PictureItemControls(ItemType::Animation, this);
    time_ = new TimeItemControls(this);
    // All four sets fill the whole frame and start hidden; showPanel shows the one for the item's
    // type.
    for (QWidget* set : {static_cast<QWidget*>(text_), static_cast<QWidget*>(image_),
                         static_cast<QWidget*>(animation_), static_cast<QWidget*>(time_)}) {
        set->setGeometry(rect());
        set->hide();
    }

    // The format is preselected and the box cleared before any signal is connected, so these steps
    // neither write the settings back through applyTextFormat nor draw a preview.
    preselectFormat();
    text_->box()->setAutoColor(settings_.color);
    text_->box()->clearTo(defaultCharFormat());

    connect(text_->box(), &RichTextBox::contentEdited, this, &ItemPropertyPanel::refreshPreview);
    connect(text_->arabicBox(), &QCheckBox::clicked, this, &ItemPropertyPanel::refreshPreview);
    for (QComboBox* list : {text_->alignList(), text_->yOffsetList(), text_->effectList()})
        connect(list, &QComboBox::currentIndexChanged, this, &ItemPropertyPanel::refreshPreview);
    // Face and size changes go to the text's format and to the settings, not only to the preview.
    for (QComboBox* list : {text_->fontList(), text_->sizeList()})
        connect(list, &QComboBox::currentIndexChanged, this, &ItemPropertyPanel::applyTextFormat);
    connect(text_->colorButton(), &ColorButton::colorPicked, this, &ItemPropertyPanel::applyTextFormat);
    // The panel's own flag, not the button's state, decides the style; each toggle flips it and
    // reapplies the whole chosen format.
    connect(text_->boldButton(), &QToolButton::clicked, this, [this] { toggle(boldOn_); });
    connect(text_->italicButton(), &QToolButton::clicked, this, [this] { toggle(italicOn_); });
    connect(text_->underlineButton(), &QToolButton::clicked, this, [this] { toggle(underlineOn_); });
    // Each lambda passes its own type, so modify ignores a selected item of the other picture
    // type.
    connect(image_->modifyButton(), &QPushButton::clicked, this, [this] { modify(ItemType::Image); });
    connect(animation_->modifyButton(), &QPushButton::clicked, this, [this] { modify(ItemType::Animation); });
}

ItemPropertyPanel::~ItemPropertyPanel() {
    // The box goes after this object: its last changes must not reach a half-destroyed panel.
    disconnect(text_->box(), nullptr, this, nullptr);
}

QWidget* ItemPropertyPanel::controlsOf(ItemType type) const {
    switch (type) {
    case ItemType::Text:
        return text_;
    case ItemType::Image:
        return image_;
    case ItemType::Animation:
        return animation_;
    case ItemType::Time:
        return time_;
    }
    return nullptr;
}

// The face saved last is selected by the start of its name, the first entry tried last; the size
// and the colour as saved.
void ItemPropertyPanel::preselectFormat() {
    QComboBox* fonts = text_->fontList();
    const QSignalBlocker quietFonts(fonts);
    int found = -1;
    // Index 0 is tried only after every other entry fails: with the saved face "Sans" and entries
    // "Sans" at 0 and "Sans Mono" at 2, index 2 is chosen.
    for (int i = 1; i < fonts->count() && found < 0; ++i) {
        if (fonts->itemText(i).startsWith(settings_.font, Qt::CaseInsensitive))
            found = i;
    }
    if (found < 0 && fonts->count() > 0 && fonts->itemText(0).startsWith(settings_.font, Qt::CaseInsensitive))
        found = 0;
    // -1 clears the selection when nothing matches, and chosenFormat then falls back to the saved
    // face.
    fonts->setCurrentIndex(found);
    QComboBox* sizes = text_->sizeList();
    const QSignalBlocker quietSizes(sizes);
    // A saved size outside the list also leaves no selection.
    sizes->setCurrentIndex(settings_.size >= 0 && settings_.size < sizes->count() ? settings_.size : -1);
    text_->colorButton()->setColor(colorOf(settings_.color));
}

void ItemPropertyPanel::showPanel(ProgramItem& item) {
    switch (item.type()) {
    case ItemType::Text: {
        // What is typed into an empty box takes the format the controls show.
        text_->box()->clearTo(chosenFormat());
        textUnreadable_ = false;
        // An item without a text detail leaves the box empty in the chosen format.
        if (const TextDetail* detail = item.textDetail())
            showRichText(*detail);
        // Taken after loading, so that storeRichText can tell whether the text was edited since.
        shownText_ = text_->box()->richText();
        text_->showValues(item);
        break;
    }
    case ItemType::Image:
        image_->showValues(item);
        break;
    case ItemType::Animation:
        animation_->showValues(item);
        break;
    case ItemType::Time:
        time_->showValues(item);
        break;
    }
    controlsOf(item.type())->show();
    // The preview follows the shown item at once, so it never shows one no longer selected.
    refreshPreview();
}

// A missing file is a new item's empty text; one that exists but cannot be read is named, and
// the box shows why instead of an empty text that would replace it.
void ItemPropertyPanel::showRichText(const TextDetail& detail) {
    const auto path = dataFilePath(settings_.dataFolder, detail.fileName);
    // A name that dataFilePath rejects gives no path and is treated like a missing file, which
    // leaves the box empty.
    if (!path || !QFileInfo::exists(*path))
        return;
    QString why;
    if (const std::optional<RichText> text = RichTextReader::readFile(*path, &why)) {
        // An empty text from the file leaves the box as cleared, keeping the chosen typing format.
        if (!text->isEmpty())
            text_->box()->setRichText(*text);
        return;
    }
    // Besides stopping writes, the flag makes refreshPreview draw black instead of the notice.
    textUnreadable_ = true;
    const QString message = unreadableText_.arg(*path, why);
    text_->box()->showNotice(message);
    emit textUnreadable(message);
}

bool ItemPropertyPanel::commitPanel(ProgramItem& item) {
    // A failed write returns before storeControls, so none of the item's values change.
    if (item.type() == ItemType::Text && !writeRichText(item))
        return false;
    storeControls(item);
    return true;
}

void ItemPropertyPanel::commitForClose(ProgramItem& item, FileFailures& failures) {
    if (item.type() == ItemType::Text) {
        // The failure is collected and the other values are stored all the same, unlike in
        // commitPanel.
        if (auto failure = storeRichText(item))
            failures.push_back(std::move(*failure));
    }
    storeControls(item);
}

std::optional<FileFailure> ItemPropertyPanel::storeRichText(const ProgramItem& item) {
    const TextDetail* detail = item.textDetail();
    // An item without a text detail, or a text that could not be read, writes nothing and counts
    // as success.
    if (detail == nullptr || textUnreadable_)
        return std::nullopt;
    // An unchanged text leaves its file alone: no write, no new time, no disk wait. A new item's
    // file is written the first time it is stored, so that Send finds it.
    RichText text = text_->box()->richText();
    const auto path = dataFilePath(settings_.dataFolder, detail->fileName);
    // A new item's file does not exist yet, so it is written even when the box is empty and
    // unchanged.
    if (text == shownText_ && path && QFileInfo::exists(*path))
        return std::nullopt;
    QString reason;
    // A name that dataFilePath rejects fails with its own reason, and no write is tried.
    if (!path) {
        reason = tr("\"%1\" is not a plain file name").arg(detail->fileName);
    } else if (RichTextWriter::save(text, *path, &reason)) {
        // Remembering the written text lets the next commit of the same text skip the write.
        shownText_ = std::move(text);
        return std::nullopt;
    }
    // Without a path, the reported path is the data folder and the file name joined as given.
    return FileFailure{path.value_or(settings_.dataFolder + detail->fileName), reason};
}

bool ItemPropertyPanel::writeRichText(const ProgramItem& item) {
    const auto failure = storeRichText(item);
    if (!failure)
        return true;
    const QString message = saveFailedText_.arg(failure->path, failure->reason);
    // A set sink takes the message instead of a modal warning titled after the window.
    if (report_)
        report_(message);
    else
        QMessageBox::warning(window(), window()->windowTitle(), message);
    return false;
}

void ItemPropertyPanel::storeControls(ProgramItem& item) const {
    switch (item.type()) {
    case ItemType::Text:
        text_->storeValues(item);
        break;
    case ItemType::Image:
        image_->storeValues(item);
        break;
    case ItemType::Animation: // its file is stored by "Modify" at once
        break;
    case ItemType::Time:
        time_->storeValues(item);
        break;
    }
}

void ItemPropertyPanel::hidePanel(const ProgramItem& item) {
    // With the text set hidden, refreshPreview draws black.
    controlsOf(item.type())->hide();
    refreshPreview();
}

void ItemPropertyPanel::applyTexts(const UiText& texts) {
    text_->applyTexts(texts);
    image_->applyTexts(texts);
    animation_->applyTexts(texts);
    time_->applyTexts(texts);
    saveFailedText_ = texts.lookup(QStringLiteral("textSaveFailed"));
    unreadableText_ = texts.lookup(QStringLiteral("textUnreadable"));
}

CharFormat ItemPropertyPanel::chosenFormat() const {
    CharFormat format;
    const QComboBox* fonts = text_->fontList();
    // Without a selection (the saved face is not installed) the saved face stays: the renderer
    // finds its stand-in as it does for any file.
    format.faceName = fonts->currentIndex() >= 0 ? fonts->currentText() : settings_.font;
    const int size = text_->sizeList()->currentIndex();
    // Without a selected size the saved position is used; a saved 3 gives 240 twips.
    format.heightTwips = twipsOf(size >= 0 ? size : settings_.size);
    format.bold = boldOn_;
    format.italic = italicOn_;
    format.underline = underlineOn_;
    format.color = rgbOf(text_->colorButton()->color());
    return format;
}

CharFormat ItemPropertyPanel::defaultCharFormat() const {
    CharFormat format;
    format.faceName = settings_.font;
    format.heightTwips = twipsOf(settings_.size);
    format.color = settings_.color;
    return format;
}

void ItemPropertyPanel::applyTextFormat() {
    const CharFormat format = chosenFormat();
    settings_.font = format.faceName;
    settings_.color = format.color;
    // A blank size list leaves the saved size alone; the face needs no such test, since
    // chosenFormat already falls back to the saved face.
    if (text_->sizeList()->currentIndex() >= 0)
        settings_.size = text_->sizeList()->currentIndex();
    // The automatic colour is updated before the format is applied to the box.
    text_->box()->setAutoColor(settings_.color);
    text_->box()->applyFormat(format);
}

void ItemPropertyPanel::applyDefaultFormat() {
    text_->colorButton()->setColor(colorOf(settings_.color));
    text_->box()->setAutoColor(settings_.color);
    // setTypingFormat, not applyFormat: nothing already selected or typed is reformatted.
    text_->box()->setTypingFormat(defaultCharFormat());
}

void ItemPropertyPanel::toggle(bool& flag) {
    flag = !flag;
    applyTextFormat();
}

void ItemPropertyPanel::modify(ItemType type) {
    ProgramItem* item = selected_ ? selected_() : nullptr;
    // Nothing happens unless a selected item of the button's type has a file name to change.
    if (item == nullptr || item->type() != type || item->fileName() == nullptr)
        return;
    // The chosen path goes straight into the item, which is why storeControls stores nothing for
    // an animation.
    const QString path = chooser_.openPicture(window(), type);
    // An empty path changes nothing.
    if (path.isEmpty())
        return;
    *item->fileName() = path;
    (type == ItemType::Image ? image_ : animation_)->showPath(path);
}

void ItemPropertyPanel::refreshPreview() {
    // The preview is sized from the settings' screen, width by height.
    const QSize screen(settings_.screenPara.width(), settings_.screenPara.height());
    // The notice in the box of an unreadable text is not the item's text.
    if (text_->isHidden() || textUnreadable_)
        picture_ = LivePreview::black(screen);
    else
        picture_ = preview_.drawText(text_->box()->richText(), text_->attributes(), screen, settings_.color);
    // The signal is emitted on every refresh, black or not, so a viewer always gets the latest
    // picture.
    emit previewRefreshed(picture_);
}
