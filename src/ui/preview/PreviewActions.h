#pragma once

#include <QObject>

#include <array>

class QAction;
class QActionGroup;
class QMenu;
class UiText;

// The View menu's commands for the preview: Play, the LED look, and the zoom (Fit, 1x to 8x).
class PreviewActions : public QObject {
    Q_OBJECT
public:
    static constexpr int kZoomChoices = 9; // Fit, then 1x .. 8x

    explicit PreviewActions(QObject* parent = nullptr);

    QAction* play() const { return play_; }
    QAction* ledLook() const { return ledLook_; }
    // 0 for Fit, else the zoom.
    QAction* zoom(int choice) const;
    QActionGroup* zooms() const { return zooms_; }
    // Ticks the entry of `choice` (0 Fit, 1..8) without sending zoomChosen.
    void showZoom(int choice);

    // Fills `menu` with the entries, in the order they are shown.
    void fill(QMenu* menu) const;
    void applyTexts(const UiText& texts);

signals:
    void zoomChosen(int choice);

private:
    QAction* play_;
    QAction* ledLook_;
    QActionGroup* zooms_;
    std::array<QAction*, kZoomChoices> zoom_{};
};
