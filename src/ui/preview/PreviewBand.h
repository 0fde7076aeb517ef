#pragma once

#include "app/ItemPages.h"
#include "app/UiText.h"

#include <QImage>
#include <QWidget>

class PreviewPicture;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;

// The preview's band in the main window: the sign as large as the band allows (scrolling when a
// fixed zoom asks for more), or the reason an item shows nothing in its place; under it the Play
// button, the page buttons and a line saying which page of how many shows, or what the sign does
// itself. An animation runs through its frames at its speed until a page is chosen by hand. With
// the keyboard the arrow keys turn the pages and Space plays.
class PreviewBand : public QWidget {
    Q_OBJECT
public:
    explicit PreviewBand(QWidget* parent = nullptr);

    void applyTexts(const UiText& texts);

    // The pages of the shown item, named `name`; the page shown stays where it was when
    // `samePlace`, as far as the pages go, else the first shows.
    void showPages(ItemPages pages, const QString& name, bool samePlace);
    const ItemPages& pages() const { return pages_; }
    int page() const { return page_; }
    void setPage(int page);
    // Whether an animation's frames are running by themselves.
    bool isRunningFrames() const;

    // While playing the band shows the frames it is given and names the item and page.
    void setPlaying(bool playing);
    bool isPlaying() const { return playing_; }
    void showFrame(const QImage& frame, const QString& name, int page, int pageCount);

    PreviewPicture* picture() const { return picture_; }
    QToolButton* playButton() const { return play_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }
    // The reason in the sign's place, when one is shown; else empty.
    QString shownReason() const;
    QString lineText() const;

    // The room the controls under the picture take.
    int controlsHeight() const;

signals:
    void playRequested(bool play);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showPage();
    void updateLine();
    QString reasonText() const;
    void placeArrows();
    // Turns the page by hand: the frames stop running.
    void turnTo(int page);
    void runFrames();

    UiText texts_{QString()}; // built-in until the editor's come
    ItemPages pages_;
    QString name_;
    int page_ = 0;
    bool playing_ = false;
    QStackedWidget* stack_;
    QScrollArea* scroll_;
    PreviewPicture* picture_;
    QLabel* reason_;
    QToolButton* play_;
    QToolButton* previous_;
    QToolButton* next_;
    QLabel* line_;
    QTimer* frames_;
};
