/*
 * Builds the controls for a picture-like item. Every type gets a read-only path and a Modify
 * button; images also get six lists for effect, speed, stay and border. The List enum gives each
 * list's index in lists_, which only holds because the rows are created in that order. showValues
 * and storeValues copy item fields to and from the lists through PanelControls, so a value outside
 * a list survives the round trip. An empty lists_ marks a type without lists.
 */
#include "ui/PictureItemControls.h"

#include "app/UiText.h"
#include "program/ProgramItem.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using P = PanelControls;

// Must follow the order of the rows below, because lists_ is filled in that order.
enum List { Effect, Speed, Stay, Border, BorderColor, BorderSpeed };

} // namespace

PictureItemControls::PictureItemControls(ItemType type, QWidget* parent) : QWidget(parent), type_(type) {
    // The animation's row sits lower, where the image's first list row is.
    const int top = type == ItemType::Image ? 170 : 200;
    path_ = new QLineEdit(this);
    path_->setGeometry(P::place(320, top, 630, top + 20));
    path_->setReadOnly(true);
    // Disabled as well as read-only; the path changes only through showPath.
    path_->setEnabled(false);
    path_->setAccessibleName(tr("Path"));
    // The key "path" lets applyTexts replace the built-in caption "Path".
    captions_.push_back({P::label(this, P::place(250, top, 310, top + 20), QStringLiteral("Path")), "path"});
    modify_ = new QPushButton(QStringLiteral("Modify"), this);
    modify_->setGeometry(P::place(640, top, 720, top + 20));
    modify_->setAccessibleName(tr("Modify"));
    // Types other than Image stop here with lists_ empty, and later methods check for that.
    if (type != ItemType::Image)
        return;

    // Built-in names for the first entries; applyTexts refills the named lists later.
    const UiText builtIn{QString()};
    struct Row {
        const char* caption;
        const char* key;
        QRect label;
        QRect list;
        QStringList entries;
        QString name;
    };
    // The colour row and the border speed row have no key, so their built-in captions stay.
    const Row rows[] = {
        {"Effect:", "effect", P::place(250, 200, 310, 220), P::place(320, 200, 480, 220),
         builtIn.effectNames(), tr("Effect")},
        {"Speed:", "speed", P::place(490, 200, 550, 220), P::place(560, 200, 600, 220), P::numbers(1, 6),
         tr("Speed")},
        {"Stay:", "stay", P::place(610, 200, 670, 220), P::place(680, 200, 720, 220), P::numbers(1, 6),
         tr("Stay")},
        {"Border", "border", P::place(250, 230, 310, 250), P::place(320, 230, 480, 250),
         builtIn.borderNames(), tr("Border")},
        {"Color", nullptr, P::place(490, 230, 550, 250), P::place(560, 230, 600, 250),
         builtIn.borderColorNames(), tr("Border color")},
        {"Speed", nullptr, P::place(610, 230, 670, 250), P::place(680, 230, 720, 250), P::numbers(1, 6),
         tr("Border speed")},
    };
    for (const Row& row : rows) {
        QComboBox* list = P::list(this, row.list, row.entries, row.name);
        QLabel* label = P::label(this, row.label, QString::fromLatin1(row.caption));
        label->setBuddy(list);
        captions_.push_back({label, row.key});
        lists_.push_back(list);
    }
}

void PictureItemControls::showValues(const ProgramItem& item) {
    // An item without a file name shows an empty path.
    showPath(item.fileName() ? *item.fileName() : QString());
    if (lists_.empty())
        return;
    // A value outside a list's entries leaves the list unselected and is kept, for example speed 9
    // among six speeds.
    P::select(lists_[Effect], item.effect);
    P::select(lists_[Speed], item.speed);
    P::select(lists_[Stay], item.stay);
    P::select(lists_[Border], item.border);
    P::select(lists_[BorderColor], item.borderColor);
    P::select(lists_[BorderSpeed], item.borderSpeed);
}

void PictureItemControls::storeValues(ProgramItem& item) const {
    if (lists_.empty())
        return;
    // Positions are stored as values directly: entry 0 is value 0, even in speed lists labelled 1
    // to 6, so the entry labelled "1" stores 0.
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
    path_->setCursorPosition(0);
}

void PictureItemControls::applyTexts(const UiText& texts) {
    P::applyCaptions(captions_, texts);
    const QString modify = texts.lookup(QStringLiteral("modify"));
    if (!modify.isEmpty())
        modify_->setText(modify);
    if (lists_.empty())
        return;
    // Only lists with language-dependent names are refilled; the number lists stay, and refill
    // keeps the selected position.
    P::refill(lists_[Effect], texts.effectNames());
    P::refill(lists_[Border], texts.borderNames());
    P::refill(lists_[BorderColor], texts.borderColorNames());
}
