/*
 * Builds the toolbar's buttons from a fixed table, lays them out left to right and wires each
 * click to the command signal with that slot's CommandId. Three maps hold the state: the
 * id-to-button lookup, each button's built-in caption and the full caption currently set.
 * setCaption is the one place that updates the shown (possibly shortened) text, the tooltip and
 * the accessible name together, so caption() can return the unshortened text.
 */
#include "ui/CommandToolBar.h"

#include "app/UiText.h"
#include "ui/ToolIcons.h"

#include <QToolButton>

namespace {

struct Slot {
    CommandId id;
    const char* caption; // built in, until the language's texts come
    const char* key;
    ToolImage image;
    bool separatorBefore;
};

constexpr Slot kSlots[] = {
    {CommandId::AddText, "Text", "text", ToolImage::Text, false},
    {CommandId::AddImage, "Image", "image", ToolImage::Image, false},
    {CommandId::AddAnimation, "Animation", "animation", ToolImage::Animation, false},
    {CommandId::AddTime, "Time", "time", ToolImage::Time, false},
    {CommandId::DeleteSelected, "Delete", "delete", ToolImage::Delete, true},
    {CommandId::CheckTime, "Check time", "checktime", ToolImage::CheckTime, true},
    {CommandId::SearchScreen, "Search screen", "searchScreen", ToolImage::SearchScreen, false},
    {CommandId::Send, "Send", "send", ToolImage::Send, false},
};

constexpr int kTextMargin = 4;

} // namespace

CommandToolBar::CommandToolBar(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Toolbar"));
    // x runs along the row: eight 64-pixel buttons and two 8-pixel separators end at 528, which
    // becomes the fixed width.
    int x = 0;
    for (const Slot& slot : kSlots) {
        if (slot.separatorBefore)
            x += kSeparatorWidth;
        auto* b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIcon(ToolIcons::icon(slot.image));
        b->setIconSize(QSize(16, 16));
        // A y of 2 with a height of 36 centres the buttons in the 40-pixel bar.
        b->setGeometry(x, 2, kButtonWidth, kButtonHeight);
        b->setFocusPolicy(Qt::TabFocus);
        const CommandId id = slot.id;
        connect(b, &QToolButton::clicked, this, [this, id] { emit command(id); });
        buttons_[id] = b;
        // The built-in caption is kept per button, so a later applyTexts can restore it.
        builtIn_[b] = QString::fromLatin1(slot.caption);
        setCaption(b, builtIn_[b]);
        x += kButtonWidth;
    }
    setFixedSize(x, kHeight);
}

void CommandToolBar::setCaption(QToolButton* button, const QString& text) {
    captions_[button] = text;
    // Shortened to 60 pixels in the button's own font, which leaves a 4-pixel margin inside the
    // 64-pixel button.
    const QString shown = button->fontMetrics().elidedText(text, Qt::ElideRight, kButtonWidth - kTextMargin);
    button->setText(shown);
    button->setToolTip(text);
    button->setAccessibleName(text);
}

void CommandToolBar::applyTexts(const UiText& texts) {
    for (const Slot& slot : kSlots) {
        // at() finds every slot, since the constructor put each slot's id into buttons_.
        QToolButton* b = buttons_.at(slot.id);
        const QString text = texts.lookup(QString::fromLatin1(slot.key));
        // A text missing from the language file keeps the built-in caption.
        setCaption(b, text.isEmpty() ? builtIn_.at(b) : text);
    }
}

QToolButton* CommandToolBar::button(CommandId id) const {
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

QString CommandToolBar::caption(CommandId id) const {
    const QToolButton* b = button(id);
    // An unknown id gives an empty string; every button in buttons_ has a captions_ entry because
    // setCaption ran for it in the constructor.
    return b ? captions_.at(b) : QString();
}
