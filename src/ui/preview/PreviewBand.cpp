/*
 * Shows one item's compiled pages, or the reason it has none, with Play, the page buttons and a
 * line of text beneath. Pages arrive through showPages, and page_ is the index shown, kept within
 * the page count. setPage and turnTo change page_; turnTo also stops an animation's self-running
 * frames timer. While playing_ is set, the band stops drawing its own pages, shows the frames
 * handed to showFrame, and disables the page buttons. Play requests from the button and from Space
 * are only emitted; the owner answers through setPlaying.
 */
#include "ui/preview/PreviewBand.h"

#include "app/PlayTiming.h"
#include "ui/preview/PagesReason.h"
#include "ui/preview/PreviewPicture.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

PreviewBand::PreviewBand(QWidget* parent) : QWidget(parent) {
    picture_ = new PreviewPicture;
    picture_->setFocusPolicy(Qt::StrongFocus);
    // The filter sends the picture's key presses to the band's own keyPressEvent.
    picture_->installEventFilter(this);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    // The scroll area takes no focus, so keyboard focus goes to the picture inside it.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(picture_);
    // The window's background around the sign, as without the scroll area.
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    picture_->setAutoFillBackground(false);

    reason_ = new QLabel;
    reason_->setAlignment(Qt::AlignCenter);
    reason_->setWordWrap(true);
    reason_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Page 0 of the stack is the scrolled picture and page 1 is the reason; showPage chooses
    // between them.
    stack_ = new QStackedWidget;
    stack_->addWidget(scroll_);
    stack_->addWidget(reason_);

    play_ = new QToolButton;
    play_->setCheckable(true);
    play_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    previous_ = new QToolButton;
    next_ = new QToolButton;
    for (QToolButton* b : {previous_, next_})
        b->setAutoRepeat(true);
    // placeArrows uses previous_ and next_, so it must run after both buttons exist.
    placeArrows();
    line_ = new QLabel;
    line_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(play_);
    controls->addWidget(previous_);
    controls->addWidget(next_);
    controls->addWidget(line_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(stack_, 1);
    layout->addLayout(controls);

    frames_ = new QTimer(this);
    connect(frames_, &QTimer::timeout, this, [this] {
        // After the last page the frames wrap to the first: with 5 pages, page 4 goes to 0. max(1,
        // …) keeps the modulo defined when there are no pages.
        page_ = (page_ + 1) % std::max(1, pages_.pageCount());
        showPage();
    });
    // A click only asks to play or stop; the button's checked state is set by setPlaying when the
    // owner answers.
    connect(play_, &QToolButton::clicked, this, [this](bool on) { emit playRequested(on); });
    connect(previous_, &QToolButton::clicked, this, [this] { turnTo(page_ - 1); });
    connect(next_, &QToolButton::clicked, this, [this] { turnTo(page_ + 1); });
    applyTexts(texts_);
}

void PreviewBand::applyTexts(const UiText& texts) {
    // The constructor passes texts_ itself, and the address check skips copying it onto itself.
    if (&texts != &texts_)
        texts_ = texts;
    picture_->applyTexts(texts_);
    setAccessibleName(texts_.lookup(QStringLiteral("preview")));
    reason_->setAccessibleName(texts_.lookup(QStringLiteral("preview")));
    previous_->setToolTip(texts_.lookup(QStringLiteral("previewPrevious")));
    previous_->setAccessibleName(previous_->toolTip());
    next_->setToolTip(texts_.lookup(QStringLiteral("previewNext")));
    next_->setAccessibleName(next_->toolTip());
    line_->setAccessibleName(texts_.lookup(QStringLiteral("previewLine")));
    // Reapplies the Play or Stop caption and redraws the line of text in the new language.
    setPlaying(playing_);
    showPage();
}

void PreviewBand::showPages(ItemPages pages, const QString& name, bool samePlace) {
    pages_ = std::move(pages);
    name_ = name;
    if (!samePlace)
        page_ = 0;
    // A new item starts on the first page. A kept page is clamped: page index 7 of a text now 3
    // pages long becomes 2.
    page_ = std::clamp(page_, 0, std::max(0, pages_.pageCount() - 1));
    // The frames restart for a new item, or after they have stopped, for example after a page
    // turned by hand; a running animation keeps its rhythm across edits.
    if (!samePlace || !frames_->isActive())
        runFrames();
    // While playing, the frame last given by showFrame stays in view.
    if (!playing_)
        showPage();
}

void PreviewBand::runFrames() {
    frames_->stop();
    // Only an animation with more than one frame runs by itself, and never during play.
    if (pages_.type() == ItemType::Animation && pages_.pageCount() > 1 && !playing_)
        frames_->start(PlayTiming::frameMs(pages_.speed()));
}

bool PreviewBand::isRunningFrames() const {
    return frames_->isActive();
}

void PreviewBand::turnTo(int page) {
    frames_->stop();
    setPage(page);
}

void PreviewBand::setPage(int page) {
    const int last = std::max(0, pages_.pageCount() - 1);
    page = std::clamp(page, 0, last);
    // Asking for the page already shown changes nothing and draws nothing.
    if (page == page_)
        return;
    page_ = page;
    if (!playing_)
        showPage();
}

void PreviewBand::showPage() {
    const QString reason = reasonText();
    // An empty reason means the page can be drawn.
    const bool hasPicture = reason.isEmpty();
    if (hasPicture && !playing_) {
        const QImage page = pages_.page(page_);
        // A null page image leaves the picture set before, such as the black sign that updateNow
        // sets for an empty program.
        if (!page.isNull())
            picture_->setPicture(page);
    }
    reason_->setText(reason);
    // During play the picture stays in front, even when the item has a reason.
    stack_->setCurrentWidget(hasPicture || playing_ ? static_cast<QWidget*>(scroll_) : reason_);
    const int count = pages_.pageCount();
    picture_->setPage(page_, playing_ ? 0 : count);
    previous_->setEnabled(!playing_ && page_ > 0);
    next_->setEnabled(!playing_ && page_ + 1 < count);
    updateLine();
}

void PreviewBand::setPlaying(bool playing) {
    playing_ = playing;
    // Playing stops the animation's own frames; stopping restarts them unless they are already
    // running.
    if (playing)
        frames_->stop();
    else if (!frames_->isActive())
        runFrames();
    play_->setChecked(playing);
    play_->setText(texts_.lookup(playing ? QStringLiteral("previewStop") : QStringLiteral("previewPlay")));
    play_->setAccessibleName(play_->text());
    play_->setToolTip(play_->text() + QStringLiteral(" (") + QKeySequence(Qt::Key_Space).toString() + u')');
    // When play stops, the item's own page replaces the last frame played.
    if (!playing)
        showPage();
    previous_->setEnabled(!playing && page_ > 0);
    next_->setEnabled(!playing && page_ + 1 < pages_.pageCount());
}

void PreviewBand::showFrame(const QImage& frame, const QString& name, int page, int pageCount) {
    stack_->setCurrentWidget(scroll_);
    picture_->setPicture(frame);
    picture_->setPage(0, 0);
    // A play with no pages shows previewNothing. Otherwise the page is counted from 1, so page 0
    // of 4 reads as 1 of 4.
    const QString line = pageCount == 0
                             ? texts_.lookup(QStringLiteral("previewNothing"))
                             : UiText::fill(texts_.lookup(QStringLiteral("previewPlaying")),
                                            {name, QString::number(page + 1), QString::number(pageCount)});
    // The label is set only when its text differs, so frames that keep the same page leave it
    // untouched.
    if (line_->text() != line)
        line_->setText(line);
}

QString PreviewBand::reasonText() const {
    // The reason also depends on the size of the picture shown now.
    return PagesReason::text(pages_, texts_, picture_->picture().size());
}

void PreviewBand::updateLine() {
    QString line;
    const int count = pages_.pageCount();
    // The cases are checked in this order: an empty item, another problem (which shows just the
    // name), a clock, then the page count. With no pages and no problem, the line stays empty.
    if (pages_.problem() == ItemPages::Problem::Empty)
        line = texts_.lookup(QStringLiteral("previewEmpty"));
    else if (pages_.problem() != ItemPages::Problem::None)
        line = name_;
    else if (pages_.type() == ItemType::Time)
        line = texts_.lookup(QStringLiteral("clockHere")).arg(name_);
    else if (count > 0)
        line = UiText::fill(texts_.lookup(QStringLiteral("previewItemPage")),
                            {name_, QString::number(page_ + 1), QString::number(count)});
    line_->setText(line);
}

QString PreviewBand::shownReason() const {
    // This is empty while the picture is in front, even if reason_ still holds an older text.
    return stack_->currentWidget() == reason_ ? reason_->text() : QString();
}

QString PreviewBand::lineText() const {
    return line_->text();
}

int PreviewBand::controlsHeight() const {
    // The height is that of the tallest control, plus the layout spacing above the controls.
    return std::max({play_->sizeHint().height(), next_->sizeHint().height(), line_->sizeHint().height()}) +
           layout()->spacing();
}

void PreviewBand::placeArrows() {
    // The page before is on the side reading starts from.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    previous_->setArrowType(rtl ? Qt::RightArrow : Qt::LeftArrow);
    next_->setArrowType(rtl ? Qt::LeftArrow : Qt::RightArrow);
}

void PreviewBand::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // When the layout direction changes, the arrows are placed again so they follow it.
    if (event->type() == QEvent::LayoutDirectionChange)
        placeArrows();
}

bool PreviewBand::eventFilter(QObject* watched, QEvent* event) {
    // The picture's keys are the band's: the scroll area around it would take the arrows.
    if (watched == picture_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The key is ignored first, so a key that keyPressEvent does not handle stays unaccepted
        // and goes on to the picture.
        key->ignore();
        keyPressEvent(key);
        return key->isAccepted();
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewBand::keyPressEvent(QKeyEvent* event) {
    // Left and Right follow the screen, so in right-to-left layouts Left turns forward. PageUp,
    // PageDown, Home and End do not depend on the direction.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    switch (event->key()) {
    case Qt::Key_Space:
        emit playRequested(!playing_);
        break;
    case Qt::Key_Left:
        turnTo(page_ + (rtl ? 1 : -1));
        break;
    case Qt::Key_Right:
        turnTo(page_ + (rtl ? -1 : 1));
        break;
    case Qt::Key_PageUp:
        turnTo(page_ - 1);
        break;
    case Qt::Key_PageDown:
        turnTo(page_ + 1);
        break;
    case Qt::Key_Home:
        turnTo(0);
        break;
    case Qt::Key_End:
        // With no pages this asks for -1, which setPage clamps to 0.
        turnTo(pages_.pageCount() - 1);
        break;
    default:
        // Other keys are left unaccepted for the parent widgets.
        event->ignore();
        return;
    }
    event->accept();
}
