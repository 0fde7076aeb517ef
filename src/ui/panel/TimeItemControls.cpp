/*
 * Builds a clock item's two lists, how long the date stays and the time delay, each under its
 * caption in a two-column grid set in from the panel's edge. showValues and storeValues move the
 * lists' positions to and from the item's time detail. applyTexts gives the captions their words
 * and mnemonics.
 */
#include "ui/panel/TimeItemControls.h"

#include "program/ProgramItem.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

using P = PanelControls;

// The captions end at the lists, as the 60 pixels before them would have them, and take the room
// to the panel's left edge: no language's caption is that short.
constexpr int kCaptionWidth = 440 - 250;
constexpr int kListWidth = 570 - 450;

} // namespace

TimeItemControls::TimeItemControls(QWidget* parent) : QWidget(parent) {
    // The lists are made without a name; each caption entry below carries its list, so the caption
    // also names it for screen readers.
    dateDelay_ = P::list(this, P::numbers(1, 10), QString());
    timeDelay_ = P::list(this, P::numbers(3, 10), QString());
    QLabel* date = P::label(this, dateDelay_);
    QLabel* time = P::label(this, timeDelay_);
    captions_ = {{date, "dateDelay", QStringLiteral("Date stay time"), dateDelay_},
                 {time, "timeDelay", QStringLiteral("Time delay time"), timeDelay_}};

    QGridLayout* g = P::grid({kCaptionWidth, kListWidth});
    P::controlRow(g, 0);
    P::controlRow(g, 1);
    g->addWidget(date, 0, 0);
    g->addWidget(dateDelay_, 0, 1);
    g->addWidget(time, 1, 0);
    g->addWidget(timeDelay_, 1, 1);
    auto* rows = new QHBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(g);
    rows->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(P::margins(180, 0));
    page->addLayout(rows);
    page->addStretch(1);
    setTabOrder(dateDelay_, timeDelay_);
    // Built-in captions at once, so the controls read right before any translation is applied.
    applyTexts(nullptr, Mnemonic());
}

// An item without a time detail leaves the lists as they are.
void TimeItemControls::showValues(const ProgramItem& item) {
    if (const TimeDetail* detail = item.timeDetail()) {
        P::select(dateDelay_, detail->dateDelay);
        P::select(timeDelay_, detail->timeDelay);
    }
}

// Nothing is written when the item has no time detail.
void TimeItemControls::storeValues(ProgramItem& item) const {
    if (TimeDetail* detail = item.timeDetail()) {
        detail->dateDelay = P::position(dateDelay_);
        detail->timeDelay = P::position(timeDelay_);
    }
}

void TimeItemControls::applyTexts(const UiText* texts, const Mnemonic& taken) {
    // A copy, because `taken` is const and applyCaptions moves past each letter it uses.
    Mnemonic mnemonic = taken;
    P::applyCaptions(captions_, texts, mnemonic);
}
