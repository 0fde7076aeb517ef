/*
 * Builds the text item's panel: a rich-text box with rows of lists for face, size, colour,
 * alignment, offset, effect, speed, stay and border, plus three format buttons and an Arabic check
 * box. showValues copies a ProgramItem and its text detail into the controls, and storeValues
 * writes the list positions back. attributes gathers the four values that affect how the text is
 * laid out. Each caption is kept in captions_ with a key, so applyTexts can relabel the captions
 * and refill the name lists later.
 */
#include "ui/TextItemControls.h"

#include "app/UiText.h"
#include "program/ProgramItem.h"
#include "text/FontFamilies.h"
#include "ui/ColorButton.h"
#include "ui/FormatIcons.h"
#include "ui/RichTextBox.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

using P = PanelControls;

// This widens only the drop-down of the face list, not the list itself.
constexpr int kFontListDropWidth = 200;

} // namespace

TextItemControls::TextItemControls(QWidget* parent) : QWidget(parent) {
    // The effect, border and border-colour lists start with builtIn's names; applyTexts can refill
    // them.
    const UiText builtIn{QString()};

    box_ = new RichTextBox(this);
    box_->setGeometry(P::place(250, 90, 720, 190));

    // The label is made the control's buddy and is stored with its key, so applyTexts can rename
    // it.
    auto caption = [this](QRect place, const char* text, const char* key, QWidget* control) {
        QLabel* l = P::label(this, place, QString::fromLatin1(text));
        l->setBuddy(control);
        captions_.push_back({l, key});
    };

    fontList_ = P::list(this, P::place(320, 200, 480, 220), fontFamilies(), tr("Font"));
    // The minimum width lets long face names show whole in the opened list.
    fontList_->view()->setMinimumWidth(kFontListDropWidth);
    caption(P::place(250, 200, 310, 220), "Font:", "font", fontList_);
    bold_ = toggle(P::place(490, 202, 506, 218), static_cast<int>(FormatIcons::Kind::Bold), tr("Bold"));
    italic_ = toggle(P::place(516, 202, 532, 218), static_cast<int>(FormatIcons::Kind::Italic), tr("Italic"));
    underline_ =
        toggle(P::place(542, 202, 558, 218), static_cast<int>(FormatIcons::Kind::Underline), tr("Underline"));
    arabic_ = new QCheckBox(QStringLiteral("Arabic"), this);
    arabic_->setGeometry(P::place(568, 200, 628, 220));
    arabic_->setAccessibleName(QStringLiteral("Arabic"));

    // The entries run from 9 to 16, so position 0 is 9, matching TextFormatter's twipsOf.
    sizeList_ = P::list(this, P::place(320, 230, 360, 250), P::numbers(9, 16), tr("Size"));
    caption(P::place(250, 230, 310, 250), "Size:", "size", sizeList_);
    color_ = new ColorButton(this);
    color_->setGeometry(P::place(440, 230, 480, 250));
    caption(P::place(370, 230, 430, 250), "Color:", "color", color_);
    align_ = P::list(this, P::place(560, 230, 600, 250),
                     {QStringLiteral("<<"), QStringLiteral("||"), QStringLiteral(">>")}, tr("Align"));
    caption(P::place(490, 230, 550, 250), "Align", "align", align_);
    yOffset_ = P::list(this, P::place(680, 230, 720, 250), P::numbers(-9, 9), tr("Y offset"));
    caption(P::place(610, 230, 670, 250), "Y Offset:", "yOffset", yOffset_);

    P::separator(this, P::place(250, 260, 720, 261));
    effect_ = P::list(this, P::place(320, 270, 480, 290), builtIn.effectNames(), tr("Effect"));
    // With the scroll bar always on, the list shows there are more effects than fit.
    effect_->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    caption(P::place(250, 270, 310, 290), "Effect:", "effect", effect_);
    speed_ = P::list(this, P::place(560, 270, 600, 290), P::numbers(1, 6), tr("Speed"));
    caption(P::place(490, 270, 550, 290), "Speed:", "speed", speed_);
    stay_ = P::list(this, P::place(680, 270, 720, 290), P::numbers(1, 6), tr("Stay"));
    caption(P::place(610, 270, 670, 290), "Stay:", "stay", stay_);

    P::separator(this, P::place(250, 300, 720, 301));
    border_ = P::list(this, P::place(320, 310, 480, 330), builtIn.borderNames(), tr("Border"));
    caption(P::place(250, 310, 310, 330), "Border", "border", border_);
    borderColor_ =
        P::list(this, P::place(560, 310, 600, 330), builtIn.borderColorNames(), tr("Border color"));
    // This caption reuses the "color" key, and the border speed caption below reuses "speed".
    caption(P::place(490, 310, 550, 330), "Color", "color", borderColor_);
    borderSpeed_ = P::list(this, P::place(680, 310, 720, 330), P::numbers(1, 6), tr("Border speed"));
    caption(P::place(610, 310, 670, 330), "Speed", "speed", borderSpeed_);
}

QToolButton* TextItemControls::toggle(QRect place, int kind, const QString& name) {
    auto* b = new QToolButton(this);
    b->setGeometry(place);
    // The toggles switch the format of what is typed; they are never shown pressed.
    b->setCheckable(false);
    b->setAutoRaise(false);
    b->setIcon(FormatIcons::icon(static_cast<FormatIcons::Kind>(kind)));
    // The icon is 2 pixels smaller than the button in each direction.
    b->setIconSize(QSize(place.width() - 2, place.height() - 2));
    b->setAccessibleName(name);
    b->setToolTip(name);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

void TextItemControls::showValues(const ProgramItem& item) {
    const TextDetail* detail = item.textDetail();
    // An item without a text detail leaves every control as it was.
    if (detail == nullptr)
        return;
    P::select(align_, detail->align);
    P::select(yOffset_, detail->yOffset);
    {
        // The blocker keeps setting the box from the item from reading as a user change.
        const QSignalBlocker quiet(arabic_);
        arabic_->setChecked(detail->arabic != 0);
    }
    P::select(effect_, item.effect);
    P::select(speed_, item.speed);
    P::select(stay_, item.stay);
    P::select(border_, item.border);
    P::select(borderColor_, item.borderColor);
    P::select(borderSpeed_, item.borderSpeed);
}

void TextItemControls::storeValues(ProgramItem& item) const {
    TextDetail* detail = item.textDetail();
    if (detail == nullptr)
        return;
    // Values are written as list positions, the inverse of the select calls in showValues.
    detail->align = P::position(align_);
    detail->yOffset = P::position(yOffset_);
    // The checked state is stored as 1 or 0.
    detail->arabic = arabic_->isChecked() ? 1 : 0;
    item.effect = P::position(effect_);
    item.speed = P::position(speed_);
    item.stay = P::position(stay_);
    item.border = P::position(border_);
    item.borderColor = P::position(borderColor_);
    item.borderSpeed = P::position(borderSpeed_);
}

// Border, speed and stay are left out; only these four values go into TextAttributes.
TextAttributes TextItemControls::attributes() const {
    TextAttributes a;
    a.effect = P::position(effect_);
    a.arabic = arabic_->isChecked() ? 1 : 0;
    a.align = P::position(align_);
    a.yOffset = P::position(yOffset_);
    return a;
}

void TextItemControls::applyTexts(const UiText& texts) {
    // The lists are refilled after the captions are relabelled, in the language of the same texts.
    P::applyCaptions(captions_, texts);
    P::refill(effect_, texts.effectNames());
    P::refill(border_, texts.borderNames());
    P::refill(borderColor_, texts.borderColorNames());
}
