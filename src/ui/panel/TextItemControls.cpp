#include "ui/panel/TextItemControls.h"

#include "app/UiText.h"
#include "program/ProgramItem.h"
#include "text/FontFamilies.h"
#include "ui/panel/ColorButton.h"
#include "ui/panel/FormatIcons.h"
#include "ui/panel/RichTextBox.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

using P = PanelControls;

constexpr int kFontListDropWidth = 200;
constexpr int kToggleSide = 16;
// The box's top edge in the window, and the gap from its bottom to the first row's 20 pixels.
constexpr int kBoxTop = 90;
constexpr int kBoxGap = 10 - (P::kRowHeight - 20) / 2;

// The bold, italic and underline toggles are 16 pixels square at the usual font and grow with
// larger fonts, like the lists beside them.
int toggleSide(const QFontMetrics& metrics) {
    return std::max(kToggleSide, metrics.height() - 1);
}

// The sign draws "<<" and ">>" as arrows pointing left and right in every language: marks keep
// a right-to-left list from mirroring them. The list's position is what is stored.
QStringList alignSymbols() {
    const QString lrm(QChar(0x200E));
    return {lrm + QStringLiteral("<<") + lrm, lrm + QStringLiteral("||") + lrm,
            lrm + QStringLiteral(">>") + lrm};
}

} // namespace

TextItemControls::TextItemControls(QWidget* parent) : QWidget(parent) {
    const UiText builtIn{QString()};

    box_ = new RichTextBox(this);
    // Face names can be very long: the closed list keeps its place, the open one shows them whole.
    fontList_ = new QComboBox(this);
    fontList_->addItems(fontFamilies());
    fontList_->setAccessibleName(tr("Font"));
    fontList_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    int widest = kFontListDropWidth;
    for (int i = 0; i < fontList_->count(); ++i)
        widest = std::max(widest, fontList_->fontMetrics().horizontalAdvance(fontList_->itemText(i)));
    fontList_->view()->setMinimumWidth(widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                                       2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    bold_ = toggle(static_cast<int>(FormatIcons::Kind::Bold), tr("Bold"));
    italic_ = toggle(static_cast<int>(FormatIcons::Kind::Italic), tr("Italic"));
    underline_ = toggle(static_cast<int>(FormatIcons::Kind::Underline), tr("Underline"));
    arabic_ = new QCheckBox(this);
    arabic_->setAccessibleName(QStringLiteral("Arabic"));

    sizeList_ = P::list(this, P::numbers(9, 16), tr("Size"));
    color_ = new ColorButton(this);
    align_ = P::list(this, alignSymbols(), tr("Align"));
    // The style draws a right-to-left list's entry right to left whatever marks it holds.
    align_->setLayoutDirection(Qt::LeftToRight);
    yOffset_ = P::list(this, P::numbers(-9, 9), tr("Y offset"));
    effect_ = P::list(this, builtIn.effectNames(), tr("Effect"));
    effect_->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    speed_ = P::list(this, P::numbers(1, 6), tr("Speed"));
    stay_ = P::list(this, P::numbers(1, 6), tr("Stay"));
    border_ = P::list(this, builtIn.borderNames(), tr("Border"));
    borderColor_ = P::list(this, builtIn.borderColorNames(), tr("Border color"));
    borderSpeed_ = P::list(this, P::numbers(1, 6), tr("Border speed"));

    layOut();
    orderTabs();
    applyTexts(nullptr, Mnemonic());
}

void TextItemControls::layOut() {
    // Screen readers call a list by its caption; the border's colour and speed have names of their own.
    auto caption = [this](QWidget* control, const char* key, const char* english, bool names = true) {
        QLabel* l = P::label(this, control);
        captions_.push_back({l, key, QString::fromLatin1(english), names ? control : nullptr});
        return l;
    };
    QLabel* font = caption(fontList_, "font", "Font:");
    QLabel* size = caption(sizeList_, "size", "Size:");
    QLabel* color = caption(color_, "color", "Color:");
    QLabel* align = caption(align_, "align", "Align");
    QLabel* yOffset = caption(yOffset_, "yOffset", "Y Offset:");
    QLabel* effect = caption(effect_, "effect", "Effect:");
    QLabel* speed = caption(speed_, "speed", "Speed:");
    QLabel* stay = caption(stay_, "stay", "Stay:");
    QLabel* border = caption(border_, "border", "Border");
    QLabel* borderColor = caption(borderColor_, "color", "Color", false);
    QLabel* borderSpeed = caption(borderSpeed_, "speed", "Speed", false);

    QGridLayout* g = P::grid({60, 40, 60, 40, 60, 40, 60, 40});
    auto row = [g](int r, std::initializer_list<std::pair<QWidget*, int>> cells) {
        P::controlRow(g, r);
        int column = 0;
        for (const auto& [widget, span] : cells) {
            g->addWidget(widget, r, column, 1, span);
            column += span;
        }
    };
    auto* toggles = new QHBoxLayout;
    toggles->setSpacing(P::kColumnGap);
    for (QWidget* w : {static_cast<QWidget*>(bold_), static_cast<QWidget*>(italic_),
                       static_cast<QWidget*>(underline_), static_cast<QWidget*>(arabic_)})
        toggles->addWidget(w);
    toggles->addStretch(1);
    g->addWidget(font, 0, 0);
    g->addWidget(fontList_, 0, 1, 1, 3);
    g->addLayout(toggles, 0, 4, 1, 4);
    P::controlRow(g, 0);
    row(1, {{size, 1},
            {sizeList_, 1},
            {color, 1},
            {color_, 1},
            {align, 1},
            {align_, 1},
            {yOffset, 1},
            {yOffset_, 1}});
    g->setRowMinimumHeight(2, P::kRowGap);
    g->addWidget(P::separator(this), 2, 0, 1, 8);
    row(3, {{effect, 1}, {effect_, 3}, {speed, 1}, {speed_, 1}, {stay, 1}, {stay_, 1}});
    g->setRowMinimumHeight(4, P::kRowGap);
    g->addWidget(P::separator(this), 4, 0, 1, 8);
    row(5, {{border, 1},
            {border_, 3},
            {borderColor, 1},
            {borderColor_, 1},
            {borderSpeed, 1},
            {borderSpeed_, 1}});

    // The box takes whatever room the panel has beyond the rows; the rows keep their widths.
    auto* rows = new QHBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(g);
    rows->addStretch(1);
    auto* page = new QVBoxLayout(this);
    QMargins margins = P::margins(kBoxTop, 0);
    margins.setTop(kBoxTop - P::kTop); // the box is no row: its top is where it is
    page->setContentsMargins(margins);
    page->setSpacing(0);
    page->addWidget(box_, 1);
    page->addSpacing(kBoxGap);
    page->addLayout(rows);
}

void TextItemControls::orderTabs() {
    // Reading order, row by row, whatever the layout direction draws.
    const QWidget* order[] = {box_,      fontList_, bold_,        italic_,     underline_, arabic_,
                              sizeList_, color_,    align_,       yOffset_,    effect_,    speed_,
                              stay_,     border_,   borderColor_, borderSpeed_};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
}

QToolButton* TextItemControls::toggle(int kind, const QString& name) {
    auto* b = new QToolButton(this);
    // Checked while the selection, or the text at the caret, has the format.
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setIcon(FormatIcons::icon(static_cast<FormatIcons::Kind>(kind)));
    b->setAccessibleName(name);
    b->setToolTip(name);
    b->setFocusPolicy(Qt::TabFocus);
    const int side = toggleSide(b->fontMetrics());
    b->setFixedSize(side, side);
    b->setIconSize(QSize(side - 2, side - 2));
    return b;
}

void TextItemControls::sizeToggles() {
    for (QToolButton* b : {bold_, italic_, underline_}) {
        const int side = toggleSide(b->fontMetrics());
        b->setFixedSize(side, side);
        b->setIconSize(QSize(side - 2, side - 2));
    }
}

void TextItemControls::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        sizeToggles();
    QWidget::changeEvent(event);
}

void TextItemControls::showValues(const ProgramItem& item) {
    const TextDetail* detail = item.textDetail();
    if (detail == nullptr)
        return;
    P::select(align_, detail->align);
    P::select(yOffset_, detail->yOffset);
    {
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
    detail->align = P::position(align_);
    detail->yOffset = P::position(yOffset_);
    detail->arabic = arabic_->isChecked() ? 1 : 0;
    item.effect = P::position(effect_);
    item.speed = P::position(speed_);
    item.stay = P::position(stay_);
    item.border = P::position(border_);
    item.borderColor = P::position(borderColor_);
    item.borderSpeed = P::position(borderSpeed_);
}

TextAttributes TextItemControls::attributes() const {
    TextAttributes a;
    a.effect = P::position(effect_);
    a.arabic = arabic_->isChecked() ? 1 : 0;
    a.align = P::position(align_);
    a.yOffset = P::position(yOffset_);
    return a;
}

void TextItemControls::applyTexts(const UiText* texts, const Mnemonic& taken) {
    Mnemonic mnemonic = taken;
    // In reading order: the box's letter before those of the rows below it.
    P::applyCaptions({captions_.front()}, texts, mnemonic);
    const QString rightToLeft = P::captionOf(texts, "rightToLeft", QStringLiteral("Right to left"));
    arabic_->setText(P::mark(rightToLeft, QStringLiteral("Right to left"), mnemonic));
    arabic_->setAccessibleName(rightToLeft);
    P::applyCaptions({captions_.begin() + 1, captions_.end()}, texts, mnemonic);
    const struct {
        QWidget* control;
        const char* key;
        const char* english;
    } names[] = {{box_, "text", "Text"},
                 {bold_, "bold", "Bold"},
                 {italic_, "italic", "Italic"},
                 {underline_, "underline", "Underline"},
                 {borderColor_, "borderColorList", "Border color"},
                 {borderSpeed_, "borderSpeedList", "Border speed"}};
    for (const auto& n : names) {
        const QString name = P::captionOf(texts, n.key, QString::fromLatin1(n.english));
        n.control->setAccessibleName(name);
        // The format buttons show only a letter: the tooltip says what it does.
        if (qobject_cast<QToolButton*>(n.control))
            n.control->setToolTip(name);
    }
    if (texts == nullptr)
        return;
    P::refill(effect_, texts->effectNames());
    P::refill(border_, texts->borderNames());
    P::refill(borderColor_, texts->borderColorNames());
}
