#pragma once

#include <QImage>
#include <QWidget>

struct ScreenPara;

// The preview: one picture pixel per LED of the sign, drawn without smoothing, also on a scaled
// desktop. Its place follows the screen's size: centred across the window, 50 pixels down.
class PreviewPicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTop = 50;
    static constexpr int kWindowWidth = 755;

    explicit PreviewPicture(QWidget* parent = nullptr);

    // Moves and resizes the picture for the screen; the picture turns black at the new size.
    void placeFor(const ScreenPara& screen);
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage picture_;
};
