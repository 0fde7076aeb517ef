/*
 * Wires the preview band, its driver and the View menu actions to the property panel, the program
 * model and the settings. Panel edits reach the driver as edited(), which leaves any play and
 * draws again. Zoom requests from the menu and from the picture pass through chooseZoom, so the
 * settings, the picture and the menu tick stay in step. The constructor ends by applying the
 * stored LED look and zoom.
 */
#include "ui/preview/PreviewArea.h"

#include "app/AppSettings.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/panel/PictureItemControls.h"
#include "ui/panel/RichTextBox.h"
#include "ui/panel/TextItemControls.h"
#include "ui/preview/PreviewActions.h"
#include "ui/preview/PreviewBand.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/preview/PreviewPlayer.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <algorithm>

PreviewArea::PreviewArea(AppSettings& settings, const ProgramList& program, ItemPropertyPanel& panel,
                         PreviewDriver::ShownItem shown, QWidget* parent)
    : QObject(parent), settings_(settings) {
    band_ = new PreviewBand(parent);
    driver_ = new PreviewDriver(
        *band_, std::move(shown), [&panel] { return panel.livePreview(); }, program, settings, this);
    actions_ = new PreviewActions(this);

    // Whatever the person changes in the shown item takes the preview back from the play to it,
    // drawn once the panel is done (it shows a new item's values one control after the other).
    const auto edited = [this] { driver_->edited(); };
    connect(&panel, &ItemPropertyPanel::previewRefreshed, driver_, edited);
    // Only the lists and check boxes the panel holds now are connected; controls added to it later
    // are not.
    for (QComboBox* list : panel.findChildren<QComboBox*>())
        connect(list, &QComboBox::currentIndexChanged, driver_, edited);
    for (QCheckBox* box : panel.findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, driver_, edited);
    // After the file chosen was stored in the item.
    for (PictureItemControls* controls : {panel.imageControls(), panel.animationControls()})
        connect(controls->modifyButton(), &QPushButton::clicked, driver_, edited, Qt::QueuedConnection);
    // Typing at the end of a text follows it onto its last page.
    RichTextBox* box = panel.textControls()->box();
    connect(box, &RichTextBox::contentEdited, driver_,
            [this, box] { driver_->edited(box->textCursor().atEnd(), true); });

    connect(actions_->play(), &QAction::triggered, this,
            [this](bool on) { on ? driver_->play() : driver_->stop(); });
    // When the driver stops a play, for example after an edit, the action is unticked. setChecked
    // does not fire triggered, so this does not call play or stop again.
    connect(driver_, &PreviewDriver::playingChanged, actions_->play(), &QAction::setChecked);
    connect(actions_->ledLook(), &QAction::toggled, this, &PreviewArea::setLedLook);
    connect(actions_, &PreviewActions::zoomChosen, this, &PreviewArea::chooseZoom);
    connect(band_->picture(), &PreviewPicture::zoomStepped, this, [this](int steps) {
        // A step moves from the picture's current zoom and stays within 1 to kMaxZoom, so stepping
        // never reaches Fit; at 8, a step of +1 stays at 8.
        chooseZoom(std::clamp(band_->picture()->zoom() + steps, 1, PreviewPicture::kMaxZoom));
    });

    band_->picture()->setLedLook(settings_.ledLook);
    actions_->ledLook()->setChecked(settings_.ledLook);
    // Going through chooseZoom clamps a stored zoom that is out of range and writes the result
    // back to the settings.
    chooseZoom(settings_.previewZoom);
}

void PreviewArea::followModel(QAbstractItemModel* model) {
    // Every structural or data change only schedules a redraw, so several changes in one burst
    // draw once through the driver's pending timer.
    connect(model, &QAbstractItemModel::modelReset, driver_, &PreviewDriver::schedule);
    connect(model, &QAbstractItemModel::layoutChanged, driver_, &PreviewDriver::schedule);
    connect(model, &QAbstractItemModel::rowsInserted, driver_, &PreviewDriver::schedule);
    connect(model, &QAbstractItemModel::rowsRemoved, driver_, &PreviewDriver::schedule);
    connect(model, &QAbstractItemModel::rowsMoved, driver_, &PreviewDriver::schedule);
    connect(model, &QAbstractItemModel::dataChanged, driver_, &PreviewDriver::schedule);
}

void PreviewArea::applyTexts(const UiText& texts) {
    band_->applyTexts(texts);
    actions_->applyTexts(texts);
}

void PreviewArea::chooseZoom(int choice) {
    // A value out of range becomes the nearest end: 12 becomes kMaxZoom, and -3 becomes kFit.
    choice = std::clamp(choice, static_cast<int>(PreviewPicture::kFit),
                        static_cast<int>(PreviewPicture::kMaxZoom));
    settings_.previewZoom = choice;
    band_->picture()->setZoomChoice(choice);
    actions_->showZoom(choice);
}

void PreviewArea::setLedLook(bool on) {
    // This also runs from the action's own toggled signal. Setting the action checked to the same
    // state emits nothing, so there is no loop.
    settings_.ledLook = on;
    band_->picture()->setLedLook(on);
    actions_->ledLook()->setChecked(on);
    emit ledLookChanged(on);
}
