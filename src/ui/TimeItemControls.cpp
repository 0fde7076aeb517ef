/*
 * Shows and edits the two stay times of a program item's time detail in two lists, each the buddy
 * of its label. showValues selects the stored values in the lists and storeValues writes the
 * lists' positions back; both leave an item without a time detail untouched. applyTexts replaces
 * the labels' captions from the texts by the keys kept in captions_.
 */
#include "ui/TimeItemControls.h"

#include "program/ProgramItem.h"

#include <QComboBox>
#include <QLabel>

namespace {
using P = PanelControls;
} // namespace

TimeItemControls::TimeItemControls(QWidget* parent) : QWidget(parent) {
    // The captions end where the layout puts them and may reach further left, where nothing is.
    dateDelay_ = P::list(this, P::place(450, 180, 570, 200), P::numbers(1, 10), tr("Date stay time"));
    QLabel* date = P::label(this, P::place(250, 180, 440, 200), QStringLiteral("Date stay time"));
    date->setBuddy(dateDelay_);
    timeDelay_ = P::list(this, P::place(450, 210, 570, 230), P::numbers(3, 10), tr("Time delay time"));
    QLabel* time = P::label(this, P::place(250, 210, 440, 230), QStringLiteral("Time delay time"));
    time->setBuddy(timeDelay_);
    // The keys by which applyTexts looks up each label's caption in the texts it is given.
    captions_ = {{date, "dateDelay"}, {time, "timeDelay"}};
}

void TimeItemControls::showValues(const ProgramItem& item) {
    if (const TimeDetail* detail = item.timeDetail()) {
        P::select(dateDelay_, detail->dateDelay);
        P::select(timeDelay_, detail->timeDelay);
    }
}

void TimeItemControls::storeValues(ProgramItem& item) const {
    if (TimeDetail* detail = item.timeDetail()) {
        detail->dateDelay = P::position(dateDelay_);
        detail->timeDelay = P::position(timeDelay_);
    }
}

void TimeItemControls::applyTexts(const UiText& texts) {
    P::applyCaptions(captions_, texts);
}
