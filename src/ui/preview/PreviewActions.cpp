/*
 * Builds the View menu's preview commands as actions owned by this object, and keeps their
 * captions in the current UI language. The nine zoom actions sit in an exclusive group, so ticking
 * one unticks the others. Each zoom action reports its own index through zoomChosen when
 * triggered. showZoom ticks an entry without that signal, because setChecked does not fire
 * triggered.
 */
#include "ui/preview/PreviewActions.h"

#include "app/UiText.h"
#include "ui/look/Mnemonic.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

PreviewActions::PreviewActions(QObject* parent) : QObject(parent) {
    play_ = new QAction(this);
    play_->setCheckable(true);
    ledLook_ = new QAction(this);
    ledLook_->setCheckable(true);
    ledLook_->setChecked(true);
    zooms_ = new QActionGroup(this);
    zooms_->setExclusive(true);
    for (int choice = 0; choice < kZoomChoices; ++choice) {
        auto* a = new QAction(zooms_);
        a->setCheckable(true);
        // The choice is captured by value, so each action reports its own index: 0 for Fit, 1 to 8
        // for the zooms.
        connect(a, &QAction::triggered, this, [this, choice] { emit zoomChosen(choice); });
        zoom_[static_cast<std::size_t>(choice)] = a;
    }
    // Fit starts ticked; PreviewArea later ticks the zoom kept in the settings through showZoom.
    zoom_[0]->setChecked(true);
    // The built-in texts give the actions captions before the editor's texts arrive.
    applyTexts(UiText(QString()));
}

QAction* PreviewActions::zoom(int choice) const {
    // A choice out of range, such as -1 or 9, gives null, and showZoom then does nothing.
    return choice >= 0 && choice < kZoomChoices ? zoom_[static_cast<std::size_t>(choice)] : nullptr;
}

void PreviewActions::showZoom(int choice) {
    if (QAction* a = zoom(choice))
        a->setChecked(true);
}

void PreviewActions::fill(QMenu* menu) const {
    menu->addAction(play_);
    menu->addSeparator();
    menu->addAction(ledLook_);
    menu->addSeparator();
    menu->addActions(zooms_->actions());
}

void PreviewActions::applyTexts(const UiText& texts) {
    // A caption without letters to mark borrows the English caption's letter.
    static const UiText english{QString()};
    Mnemonic mnemonic;
    // One Mnemonic marks the captions for Play, the LED look and Fit; the English lookup is used
    // only when the translated caption does not already join its letters.
    const auto caption = [&](const char* key) {
        const QString text = texts.lookup(QString::fromLatin1(key));
        return Mnemonic::joinsLetters(text) ? text
                                            : mnemonic.mark(text, english.lookup(QString::fromLatin1(key)));
    };
    play_->setText(caption("previewPlay"));
    ledLook_->setText(caption("ledLook"));
    zoom_[0]->setText(caption("zoomFit"));
    // The zooms are numbers: their digits are their keys.
    for (int choice = 1; choice < kZoomChoices; ++choice)
        zoom_[static_cast<std::size_t>(choice)]->setText(
            UiText::fill(texts.lookup(QStringLiteral("zoomTimes")), {u'&' + QString::number(choice)}));
}
