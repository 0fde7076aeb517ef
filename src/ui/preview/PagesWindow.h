#pragma once

#include "app/ItemPages.h"
#include "app/LedLook.h"
#include "app/PagesCompiler.h"
#include "app/UiText.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

struct AppSettings;
class ProgramItem;
class ProgramList;
class PageGrid;
class QLabel;
class QScrollArea;
class QTimer;
struct RichText;

// Every page of the shown item as the sign will light it, compiled for the configured screen and
// drawn in the preview's LED look, or why it has none. It follows the edits as the preview does
// and changes nothing stored. The pages wrap to the window's width, each whole and centred; the
// window opens sized to its screen, over the main window, and closes with Escape or the Close key.
class PagesWindow : public QWidget {
    Q_OBJECT
public:
    // The shown item with the edits not yet stored; none when no item is shown.
    using EditedItem = std::function<std::optional<ProgramItem>()>;
    // The text being edited, as the preview shows it; null when no text item is shown.
    using EditedText = std::function<const RichText*()>;

    // The largest picture of all pages drawn, in pixels; past it the LEDs get smaller, down to one
    // pixel, and past that the pages are counted, not drawn.
    static constexpr long long kMaxPixels = 12'000'000;

    struct Pages {
        ItemPages item;           // the item's pages as compiled
        std::vector<QImage> each; // one image per page, drawn
        int pageCount = 0;
        int scale = 0;         // pixels per LED
        bool tooLarge = false; // compiled, but too many pages to draw
    };

    // Pixels per LED for a screen `width` columns wide: a page about 768 pixels wide, 2 to 8.
    static int scaleFor(int width);

    // Everything given must outlive the window.
    PagesWindow(EditedItem source, EditedText text, const ProgramList& program, const AppSettings& settings,
                QWidget* parent = nullptr);
    ~PagesWindow() override;

    void applyTexts(const UiText& texts);
    // Draws again once the waiting events have run (a burst of typing draws once); only while
    // the window is shown.
    void scheduleUpdate();
    void updateNow();

    const Pages& pages() const { return pages_; }
    // Dots on the dark board, or square LEDs, as the preview draws them.
    void setLedLook(bool on);
    QString summary() const;
    // The item's caption over the pages: its name and effect.
    QString captionText() const;
    PageGrid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString caption(const ProgramItem& item) const;
    // As large as the pages ask for, within the free part of the screen it opens on.
    void fitToScreen();

    EditedItem source_;
    EditedText text_;
    const ProgramList& program_;
    const AppSettings& settings_;
    // The pages drawn, at most `maxPageWidth` pixels wide each where one pixel per LED allows.
    void drawPages(int maxPageWidth);
    void alignTexts();

    PagesCompiler compiler_;
    LedLook look_;
    bool ledLook_ = true;
    Pages pages_;
    bool hasItem_ = false;
    UiText texts_{QString()}; // built-in until the editor's come
    QString title_;
    QLabel* summary_;
    QLabel* caption_;
    QScrollArea* scroll_;
    PageGrid* grid_;
    QTimer* pending_;
};
