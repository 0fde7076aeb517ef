#pragma once

#include "ui/preview/PreviewDriver.h"

#include <QObject>

struct AppSettings;
class ItemPropertyPanel;
class PreviewActions;
class PreviewBand;
class ProgramList;
class QAbstractItemModel;
class QWidget;
class UiText;

// The preview's part of the main window: the band, what it shows and plays, and the View menu's
// commands, kept in step with the property panel, the program and the settings. The zoom and the
// LED look chosen are kept in the settings.
class PreviewArea : public QObject {
    Q_OBJECT
public:
    // Everything given must outlive the area; the band is made a child of `parent`.
    PreviewArea(AppSettings& settings, const ProgramList& program, ItemPropertyPanel& panel,
                PreviewDriver::ShownItem shown, QWidget* parent);

    // The program's structure as a model: items added, removed, moved, ticked or renamed redraw
    // the preview (what shows without a selection may change).
    void followModel(QAbstractItemModel* model);
    void applyTexts(const UiText& texts);

    PreviewBand* band() const { return band_; }
    PreviewDriver* driver() const { return driver_; }
    PreviewActions* actions() const { return actions_; }

    // The zoom as the settings keep it: 0 Fit, 1..8.
    void chooseZoom(int choice);
    void setLedLook(bool on);

signals:
    void ledLookChanged(bool on);

private:
    AppSettings& settings_;
    PreviewBand* band_;
    PreviewDriver* driver_;
    PreviewActions* actions_;
};
