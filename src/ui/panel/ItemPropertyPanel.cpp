/*
 * Hosts the controls stack in a framed panel and implements ItemPanel. Loading and storing are
 * delegated to an ItemStore, and character formatting to a TextFormatter, both built on the same
 * stack. Edits in the text box, the Arabic box and the align, offset and effect lists call
 * refreshPreview, which redraws the LED picture and emits it. The Modify buttons go through
 * modify, which does nothing until setSelectedItem has given a source. Store failures reach the
 * user through report: the message sink when set, a warning box otherwise.
 */
#include "ui/panel/ItemPropertyPanel.h"

#include "app/AppSettings.h"
#include "app/UiText.h"
#include "program/ProgramItem.h"
#include "ui/look/Mnemonic.h"
#include "ui/panel/ItemControlsStack.h"
#include "ui/panel/ItemStore.h"
#include "ui/panel/PictureItemControls.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextFormatter.h"
#include "ui/panel/TextItemControls.h"
#include "ui/panel/TimeItemControls.h"
#include "ui/window/FileChooser.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The letters the window's menu bar already answers to with Alt, which no label may take.
Mnemonic menuLetters(const QWidget* window) {
    Mnemonic taken;
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        for (const QAction* action : bar->actions()) {
            // Only an action text holding an ampersand has a mnemonic; each such text is marked so
            // later labels skip its letter.
            if (action->text().contains(u'&'))
                taken.mark(action->text());
        }
    }
    return taken;
}

} // namespace

ItemPropertyPanel::ItemPropertyPanel(AppSettings& settings, FileChooser& files, QWidget* parent)
    : QFrame(parent), settings_(settings), chooser_(files) {
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(tr("Item properties"));
    // frameWidth is read after setFrameShape because the width depends on the shape.
    controls_ = new ItemControlsStack(frameWidth(), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(controls_);
    // Both take references into the stack, so they come after it; the formatter is parented to
    // this panel, the store owned through store_.
    formatter_ = new TextFormatter(settings_, *controls_->text(), this);
    store_ = std::make_unique<ItemStore>(settings_, *controls_);

    TextItemControls* text = controls_->text();
    connect(text->box(), &RichTextBox::contentEdited, this, &ItemPropertyPanel::refreshPreview);
    connect(text->arabicBox(), &QCheckBox::clicked, this, &ItemPropertyPanel::refreshPreview);
    for (QComboBox* list : {text->alignList(), text->yOffsetList(), text->effectList()})
        connect(list, &QComboBox::currentIndexChanged, this, &ItemPropertyPanel::refreshPreview);
    connect(controls_->image()->modifyButton(), &QPushButton::clicked, this,
            [this] { modify(ItemType::Image); });
    connect(controls_->animation()->modifyButton(), &QPushButton::clicked, this,
            [this] { modify(ItemType::Animation); });
}

ItemPropertyPanel::~ItemPropertyPanel() {
    // The box goes after this object: its last changes must not reach a half-destroyed panel.
    disconnect(controls_->text()->box(), nullptr, this, nullptr);
}

TextItemControls* ItemPropertyPanel::textControls() const {
    return controls_->text();
}

PictureItemControls* ItemPropertyPanel::imageControls() const {
    return controls_->image();
}

PictureItemControls* ItemPropertyPanel::animationControls() const {
    return controls_->animation();
}

TimeItemControls* ItemPropertyPanel::timeControls() const {
    return controls_->time();
}

bool ItemPropertyPanel::boldOn() const {
    return formatter_->boldOn();
}

bool ItemPropertyPanel::italicOn() const {
    return formatter_->italicOn();
}

bool ItemPropertyPanel::underlineOn() const {
    return formatter_->underlineOn();
}

CharFormat ItemPropertyPanel::defaultCharFormat() const {
    return formatter_->defaultFormat();
}

CharFormat ItemPropertyPanel::chosenFormat() const {
    return formatter_->chosen();
}

void ItemPropertyPanel::showPanel(const ProgramItem& item) {
    // What is typed into an empty box takes the face, size and colour picked last, not the format
    // at the caret of the item shown before.
    const std::optional<QString> unreadable = store_->show(item, formatter_->defaultFormat());
    // The set is shown after the store has filled it, and textUnreadable is emitted after that, so
    // listeners see the new item's set.
    controls_->showControls(item.type());
    if (unreadable)
        emit textUnreadable(*unreadable);
    // The preview follows the shown item at once, so it never shows one no longer selected.
    refreshPreview();
}

bool ItemPropertyPanel::commitPanel(ProgramItem& item) {
    // The store returns the message already filled with path and reason; in that case the controls
    // were not stored either.
    if (const std::optional<QString> failure = store_->commit(item)) {
        report(*failure);
        return false;
    }
    return true;
}

void ItemPropertyPanel::commitForClose(ProgramItem& item, FileFailures& failures) {
    store_->commitForClose(item, failures);
}

void ItemPropertyPanel::storeControls(ProgramItem& item) const {
    store_->storeControls(item);
}

void ItemPropertyPanel::report(const QString& message) {
    if (report_)
        report_(message);
    else
        QMessageBox::warning(window(), window()->windowTitle(), message);
}

void ItemPropertyPanel::hidePanel(const ProgramItem& item) {
    // Only a set of this item's type is hidden; if another type's set is showing, it stays. The
    // preview then turns black when no text set remains.
    if (controls_->shows(item.type()))
        controls_->showNone();
    refreshPreview();
}

void ItemPropertyPanel::takeKeyboard() {
    if (controls_->shows(ItemType::Text))
        controls_->text()->box()->setFocus(Qt::OtherFocusReason);
}

void ItemPropertyPanel::applyTexts(const UiText& texts) {
    setAccessibleName(texts.lookup(QStringLiteral("itemProperties")));
    // Recomputed on each call from the window's current menu bar actions.
    controls_->applyTexts(texts, menuLetters(window()));
    // The paste-plain action belongs to the box, so its caption is set here rather than by the
    // sets.
    controls_->text()->box()->pastePlainAction()->setText(texts.lookup(QStringLiteral("pastePlain")));
    store_->applyTexts(texts);
}

void ItemPropertyPanel::applyDefaultFormat() {
    formatter_->applyDefault();
}

void ItemPropertyPanel::modify(ItemType type) {
    const ProgramItem* item = selected_ ? selected_() : nullptr;
    // Nothing happens unless the selected item has the button's type and a non-null file name.
    if (item == nullptr || item->type() != type || item->fileName() == nullptr)
        return;
    const QString path = chooser_.openPicture(window(), type);
    // An empty path means the chooser was cancelled; the set keeps its old path.
    if (path.isEmpty())
        return;
    (type == ItemType::Image ? controls_->image() : controls_->animation())->showPath(path);
    emit fileChosen(path);
}

const LivePreview* ItemPropertyPanel::livePreview() const {
    // Null while a notice stands in the box, so no caller pages through the notice as if it were
    // the text.
    return controls_->shows(ItemType::Text) && !store_->textUnreadable() ? &preview_ : nullptr;
}

void ItemPropertyPanel::refreshPreview() {
    const QSize screen(settings_.screenPara.width(), settings_.screenPara.height());
    // The notice in the box of an unreadable text is not the item's text.
    if (!controls_->shows(ItemType::Text) || store_->textUnreadable())
        picture_ = LivePreview::black(screen);
    else {
        // Only the colours the screen has light up, as on the sign.
        preview_.setColourMode(settings_.screenPara.rgb);
        // The box's rich text is drawn with the text set's attributes at the screen's size in the
        // settings' colour. It is kept in picture_ so previewPicture returns the last drawing.
        picture_ = preview_.drawText(controls_->text()->box()->richText(), controls_->text()->attributes(),
                                     screen, settings_.color);
    }
    emit previewRefreshed(picture_);
}
