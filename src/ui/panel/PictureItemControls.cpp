/*
 * Builds the editing panel for an image or animation item and moves its values between the
 * controls and a ProgramItem. The constructor lays out a path row for both kinds and, for an image
 * only, six lists whose order matches the List enum, so lists_ stays empty for an animation and
 * every method that reads lists returns early for one. Captions are gathered into captions_ as the
 * controls are made, and applyTexts labels them, both at construction with no texts and later with
 * loaded ones. showValues fills the controls from an item, and storeValues writes the list
 * positions back.
 */
#include "ui/panel/PictureItemControls.h"

#include "app/UiText.h"
#include "program/ProgramItem.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using P = PanelControls;

// Indexes into lists_, valid because the cells below are pushed in this same order.
enum List { Effect, Speed, Stay, Border, BorderColor, BorderSpeed };

constexpr int kModifyWidth = 80;

} // namespace

PictureItemControls::PictureItemControls(ItemType type, QWidget* parent) : QWidget(parent), type_(type) {
    path_ = new QLineEdit(this);
    path_->setReadOnly(true);
    path_->setEnabled(false);
    modify_ = new QPushButton(this);
    modify_->setMinimumWidth(kModifyWidth);
    // The path box only shows the path: its letter goes to the button that changes it.
    QLabel* pathLabel = P::label(this, modify_);
    captions_.push_back({pathLabel, "path", QStringLiteral("Path"), path_});

    // An animation has only the path row; the path and the button take the lists' width.
    QGridLayout* g = type == ItemType::Image ? P::grid({60, 160, 60, 40, 60, 40})
                                             : P::grid({60, 160 + 60 + 40 + 60 + 40 + 4 * P::kColumnGap});
    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(P::kColumnGap);
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(modify_);
    P::controlRow(g, 0);
    g->addWidget(pathLabel, 0, 0);
    // The path row starts at column 1 and spans five columns, across all three pairs on an image.
    g->addLayout(pathRow, 0, 1, 1, 5);

    auto* rows = new QHBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(g);
    rows->addStretch(1);
    auto* page = new QVBoxLayout(this);
    // The animation's row sits lower, where the image's first list row is.
    page->setContentsMargins(P::margins(type == ItemType::Image ? 170 : 200, 0));
    page->addLayout(rows);
    page->addStretch(1);
    if (type != ItemType::Image) {
        applyTexts(nullptr, Mnemonic());
        return;
    }

    const UiText builtIn{QString()};
    struct Cell {
        const char* caption;
        const char* key;
        QStringList entries;
        bool namedByCaption; // the border's colour and speed have names of their own
    };
    // The border's colour and speed are captioned as the text panel's are.
    const Cell cells[] = {
        {"Effect:", "effect", builtIn.effectNames(), true},
        {"Speed:", "speed", P::numbers(1, 6), true},
        {"Stay:", "stay", P::numbers(1, 6), true},
        {"Border", "border", builtIn.borderNames(), true},
        {"Color", "color", builtIn.borderColorNames(), false},
        {"Speed", "speed", P::numbers(1, 6), false},
    };
    QWidget* previous = modify_;
    // Cell i goes to row 1 + i / 3 and column i % 3 * 2; for example, i = 4 (the border colour)
    // lands on row 2, column 2, with its list in column 3.
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        const Cell& cell = cells[i];
        QComboBox* list = P::list(this, cell.entries, QString());
        QLabel* label = P::label(this, list);
        captions_.push_back(
            {label, cell.key, QString::fromLatin1(cell.caption), cell.namedByCaption ? list : nullptr});
        lists_.push_back(list);
        const int row = 1 + static_cast<int>(i) / 3;
        const int column = static_cast<int>(i) % 3 * 2;
        P::controlRow(g, row);
        g->addWidget(label, row, column);
        g->addWidget(list, row, column + 1);
        // Chains the lists in cell order after the Browse button, so Tab leaves the button for the
        // first list.
        setTabOrder(previous, list);
        previous = list;
    }
    applyTexts(nullptr, Mnemonic());
}

void PictureItemControls::showValues(const ProgramItem& item) {
    showPath(item.fileName() ? *item.fileName() : QString());
    if (lists_.empty())
        return;
    P::select(lists_[Effect], item.effect);
    P::select(lists_[Speed], item.speed);
    P::select(lists_[Stay], item.stay);
    P::select(lists_[Border], item.border);
    P::select(lists_[BorderColor], item.borderColor);
    P::select(lists_[BorderSpeed], item.borderSpeed);
}

void PictureItemControls::storeValues(ProgramItem& item) const {
    // Nothing is written for an animation, so its effect and the rest stay as the item had them.
    if (lists_.empty())
        return;
    item.effect = P::position(lists_[Effect]);
    item.speed = P::position(lists_[Speed]);
    item.stay = P::position(lists_[Stay]);
    item.border = P::position(lists_[Border]);
    item.borderColor = P::position(lists_[BorderColor]);
    item.borderSpeed = P::position(lists_[BorderSpeed]);
}

void PictureItemControls::showPath(const QString& path) {
    path_->setText(path);
    path_->setToolTip(path);
    // Shows the path's start when it is longer than the box; the tooltip gives it whole.
    path_->setCursorPosition(0);
}

void PictureItemControls::applyTexts(const UiText* texts, const Mnemonic& taken) {
    // A copy, so the letters the captions take here do not change the caller's `taken`.
    Mnemonic mnemonic = taken;
    P::applyCaptions(captions_, texts, mnemonic);
    const QString browse = P::captionOf(texts, "modify", QStringLiteral("Browse..."));
    // The button is marked last, after all the captions have taken their letters.
    modify_->setText(P::mark(browse, QStringLiteral("Browse..."), mnemonic));
    // Named for what it does, without the dots that say a dialog follows.
    modify_->setAccessibleName(Mnemonic::plain(browse).remove(QStringLiteral("...")).remove(QChar(0x2026)));
    if (lists_.empty())
        return;
    // These two lists have no caption of their own to name them, so each gets a name from its own
    // key.
    lists_[BorderColor]->setAccessibleName(
        P::captionOf(texts, "borderColorList", QStringLiteral("Border color")));
    lists_[BorderSpeed]->setAccessibleName(
        P::captionOf(texts, "borderSpeedList", QStringLiteral("Border speed")));
    if (texts == nullptr)
        return;
    // Only the lists with words are refilled; the number lists keep their entries. refill keeps
    // each list's position, so no value changes.
    P::refill(lists_[Effect], texts->effectNames());
    P::refill(lists_[Border], texts->borderNames());
    P::refill(lists_[BorderColor], texts->borderColorNames());
}
