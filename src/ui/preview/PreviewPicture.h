#pragma once

#include "app/LedLook.h"

#include <QImage>
#include <QWidget>

struct ScreenPara;
class UiText;

// The sign on the screen: every LED a square of a whole number of device pixels, drawn as a round
// dot on the dark board (the LED look) or as a plain square, centred in the widget's area. The zoom
// is either the largest that fits (Fit) or fixed, 1x to 8x; Ctrl+wheel asks for another.
class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFit = 0;
    static constexpr int kMaxZoom = 8;
    // The place in a window that lays out nothing: centred across it, this far down.
    static constexpr int kUnlaidTop = 50;
    static constexpr int kUnlaidWindowWidth = 755;

    explicit PreviewPicture(QWidget* parent = nullptr);

    // Its name and the sentence that gives its size, zoom and page, in the language of `texts`.
    void applyTexts(const UiText& texts);
    // Sizes the picture for the screen; the picture turns black at the new size.
    void placeFor(const ScreenPara& screen);
    // One pixel per LED, each channel lit from 128 up.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }
    // The page shown and the item's page count, for the description; 0 pages: no page is named.
    void setPage(int page, int pageCount);

    // kFit, or 1 to kMaxZoom.
    void setZoomChoice(int choice);
    int zoomChoice() const { return zoomChoice_; }
    void setLedLook(bool on);
    bool ledLook() const { return ledLook_; }

    // Device pixels per LED as drawn now.
    int zoom() const;
    // Where the picture lands inside the widget, in the widget's own (logical) pixels.
    QRect pictureRect() const;
    // The sentence screen readers and the tooltip give.
    QString description() const;

    // A fixed zoom asks for its whole picture; Fit for one pixel per LED, and prefers `fitHint`.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The zoom Fit prefers when the layout asks how large the picture would like to be.
    void setPreferredZoom(int zoom);

signals:
    void doubleClicked();
    // Ctrl+wheel: one step larger (+1) or smaller (-1).
    void zoomStepped(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void describe();
    void sizeChanged();

    QImage picture_;
    QImage drawn_; // picture_ at zoom(), kept until either changes
    bool drawnValid_ = false;
    LedLook look_;
    int zoomChoice_ = kFit;
    bool ledLook_ = true;
    int preferredZoom_ = 1;
    int page_ = 0;
    int pageCount_ = 0;
    int wheel_ = 0;    // eighths of a degree not yet turned into steps
    QString zoomText_; // "%1 x %2 LEDs, %3x": rows, columns, zoom
    QString pageText_; // the same with ", page %4 of %5"
};
