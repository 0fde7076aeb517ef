#pragma once

#include <QImage>
#include <QWidget>

struct ScreenPara;
class UiText;

// The preview: the card's first screen, every LED a square of the largest whole number of screen
// pixels that fits the area the layout gives it (at least one), drawn without smoothing, also on a
// scaled desktop, and centred in that area.
class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    // The place in a window that lays out nothing: centred across it, this far down.
    static constexpr int kUnlaidTop = 50;
    static constexpr int kUnlaidWindowWidth = 755;

    explicit PreviewPicture(QWidget* parent = nullptr);

    // Its name and the sentence that gives its size and zoom, in the language of `texts`.
    void applyTexts(const UiText& texts);
    // Sizes the picture for the screen; the picture turns black at the new size.
    void placeFor(const ScreenPara& screen);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    // Device pixels per LED at the widget's present size.
    int zoom() const;
    // Where the picture lands inside the widget, in the widget's own (logical) pixels.
    QRect pictureRect() const;

    // One logical pixel per LED: the window keeps its place for the picture at the smallest zoom.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void describeZoom();

    QImage picture_;
    QImage scaled_; // picture_ at zoom(), kept until either changes
    int shownZoom_ = 0;
    QString zoomText_; // "%1 x %2 LEDs, %3x": rows, columns, zoom
};
