/*
 * Shows every page one item puts on the sign, in a window of its own. Each updateNow asks the
 * source for the item, with the edited rich text for text items, compiles it into pages at the
 * settings' screen size, and draws each page as an image for the grid under a summary line and the
 * item's caption. Text and LED-look changes go through a zero-interval single-shot timer, so
 * several in a row give one update, and only while the window is visible; showing it updates at
 * once.
 */
#include "ui/preview/PagesWindow.h"

#include "app/AppSettings.h"
#include "app/UiText.h"
#include "program/ProgramItem.h"
#include "program/ProgramList.h"
#include "ui/look/WindowLook.h"
#include "ui/preview/PageGrid.h"
#include "ui/preview/PagesReason.h"

#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The part of the screen's free area the window may take when it opens.
constexpr double kScreenShare = 0.9;

} // namespace

PagesWindow::PagesWindow(EditedItem source, EditedText text, const ProgramList& program,
                         const AppSettings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(source)), text_(std::move(text)), program_(program),
      settings_(settings) {
    summary_ = new QLabel(this);
    // The summary can be selected and copied.
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setWordWrap(true);
    summary_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    // Drawn by Qt, so a caption in a joined, right-to-left script is shaped and ordered.
    caption_ = new QLabel(this);
    caption_->setWordWrap(true);
    caption_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    grid_ = new PageGrid;
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(grid_);
    scroll_->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(caption_);
    layout->addWidget(scroll_, 1);

    auto* close = new QAction(this);
    // Both the platform's close keys and Escape close it, but only while this window is active.
    close->setShortcuts({QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)});
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    pending_ = new QTimer(this);
    pending_->setSingleShot(true);
    // Zero interval and single shot: each start() before the timeout restarts it, so calls made in
    // one pass of the event loop lead to one updateNow.
    pending_->setInterval(0);
    connect(pending_, &QTimer::timeout, this, &PagesWindow::updateNow);
    // Called with its own member: applyTexts skips the copy and only sets titles and names.
    applyTexts(texts_);
}

PagesWindow::~PagesWindow() = default;

int PagesWindow::scaleFor(int width) {
    // Smaller screens are drawn larger: 96 LEDs wide gives 768/96 = 8, 192 gives 4, 500 gives 1,
    // raised to 2. A zero width counts as 1 and gives 8.
    return std::clamp(768 / std::max(width, 1), 2, 8);
}

void PagesWindow::setLedLook(bool on) {
    // The same value draws nothing again.
    if (on == ledLook_)
        return;
    ledLook_ = on;
    scheduleUpdate();
}

void PagesWindow::applyTexts(const UiText& texts) {
    // The address check keeps a call with `texts_` itself from copying onto itself.
    if (&texts != &texts_)
        texts_ = texts;
    title_ = texts_.lookup(QStringLiteral("allPages"));
    setWindowTitle(title_);
    setAccessibleName(title_);
    summary_->setAccessibleName(texts_.lookup(QStringLiteral("pagesSummary")));
    caption_->setAccessibleName(texts_.lookup(QStringLiteral("pagesItem")));
    grid_->setAccessibleName(texts_.lookup(QStringLiteral("pagesGrid")));
    if (isVisible())
        scheduleUpdate();
}

void PagesWindow::scheduleUpdate() {
    // A hidden window schedules nothing; showEvent updates when it appears.
    if (isVisible())
        pending_->start();
}

void PagesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The pages come first, because fitToScreen sizes the window from the grid.
    updateNow();
    // Shows from the window system, such as restoring it, keep the size and place the person left
    // it in.
    if (!event->spontaneous()) {
        fitToScreen();
        WindowLook::placeOver(this, parentWidget());
    }
}

void PagesWindow::fitToScreen() {
    const QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    if (screen == nullptr)
        return;
    const QSize room = (QSizeF(screen->availableGeometry().size()) * kScreenShare).toSize();
    const QMargins margins = layout()->contentsMargins();
    const int spacing = std::max(0, layout()->spacing());
    const int frame = 2 * scroll_->frameWidth();
    const int bar = scroll_->verticalScrollBar()->sizeHint().width();
    const int maxGridWidth = std::max(1, room.width() - margins.left() - margins.right() - frame - bar);
    // As many whole pages across as fit, and no empty band beside them.
    const int gridWidth = grid_->widthFor(grid_->columnsFor(maxGridWidth));
    const int width =
        std::max(gridWidth + frame + bar + margins.left() + margins.right(), minimumSizeHint().width());
    const int textWidth = width - margins.left() - margins.right();
    const int captions =
        summary_->heightForWidth(textWidth) + caption_->heightForWidth(textWidth) + 2 * spacing;
    const int height = margins.top() + margins.bottom() + captions + frame + grid_->heightForWidth(gridWidth);
    // Never more than 90% of the screen's free area; the scroll area scrolls the rest.
    resize(std::min(width, room.width()),
           std::min(std::max(height, minimumSizeHint().height()), room.height()));
}

QString PagesWindow::caption(const ProgramItem& item) const {
    if (item.type() == ItemType::Time)
        return texts_.lookup(QStringLiteral("clockHere")).arg(item.name);
    const QStringList effects = texts_.effectNames();
    // An effect outside the list of names shows as its number.
    const QString effect = item.effect >= 0 && item.effect < effects.size() ? effects[item.effect]
                                                                            : QString::number(item.effect);
    return QStringLiteral("%1: %2").arg(item.name, effect);
}

QString PagesWindow::captionText() const {
    return caption_->text();
}

void PagesWindow::updateNow() {
    pending_->stop();
    // With no source, or when it gives no item, the window shows no item.
    const std::optional<ProgramItem> item = source_ ? source_() : std::nullopt;
    hasItem_ = item.has_value();
    // Cleared first, so no page of an earlier item stays.
    pages_ = {};
    if (!item) {
        setWindowTitle(title_);
        caption_->clear();
    } else {
        const ScreenPara& screen = settings_.screenPara;
        SendGeometry geometry;
        geometry.rgb = screen.rgb;
        geometry.height = static_cast<std::uint8_t>(screen.height());
        geometry.width = static_cast<std::uint16_t>(screen.width());
        // The rich text being edited stands in only for text items and only when a text source was
        // given.
        const RichText* edited = item->type() == ItemType::Text && text_ ? text_() : nullptr;
        pages_.item = compiler_.compile(*item, edited, {settings_.dataFolder, program_.fileFolder()},
                                        geometry, settings_.color);
        pages_.pageCount = pages_.item.pageCount();
        const QScreen* shownOn = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
        // A page never wider than the window can grow, so every page can be seen whole.
        drawPages(shownOn != nullptr ? shownOn->availableGeometry().width() * 3 / 4 : 768);
        setWindowTitle(title_ + QStringLiteral(" - ") + item->name);
        caption_->setText(caption(*item));
    }
    summary_->setText(summary());
    alignTexts();
    // The grid gets its own copy of the images, since setPages takes them by value.
    grid_->setPages(pages_.each);
}

void PagesWindow::drawPages(int maxPageWidth) {
    const QSize screen = pages_.item.screen();
    // No pages or no screen size: no images, and tooLarge stays unset.
    if (pages_.pageCount == 0 || screen.isEmpty())
        return;
    const long long ledsPerPage = static_cast<long long>(screen.width()) * screen.height();
    int scale = std::min(scaleFor(screen.width()), maxPageWidth / screen.width());
    // Lowers the scale until every page's pixels together stay within kMaxPixels.
    while (scale > 1 && ledsPerPage * scale * scale * pages_.pageCount > kMaxPixels)
        --scale;
    scale = std::max(scale, 1);
    // Too many pixels even at scale 1: no images are drawn and the summary says so.
    if (ledsPerPage * scale * scale * pages_.pageCount > kMaxPixels) {
        pages_.tooLarge = true;
        return;
    }
    pages_.scale = scale;
    pages_.each.reserve(static_cast<std::size_t>(pages_.pageCount));
    for (int p = 0; p < pages_.pageCount; ++p)
        pages_.each.push_back(look_.draw(pages_.item.page(p), scale, ledLook_));
}

// The summary and the item's line read from the same edge, also when a line starts with a name
// in another script than the language's.
void PagesWindow::alignTexts() {
    const Qt::Alignment edge = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    for (QLabel* label : {summary_, caption_}) {
        label->setAlignment(edge | Qt::AlignAbsolute | Qt::AlignVCenter);
        // AlignAbsolute keeps left as left and right as right, whatever direction the text inside
        // starts with.
        label->setLayoutDirection(layoutDirection());
    }
}

void PagesWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // After the base class has handled the change, the labels take the new direction.
    if (event->type() == QEvent::LayoutDirectionChange)
        alignTexts();
}

QString PagesWindow::summary() const {
    if (!hasItem_)
        return texts_.lookup(QStringLiteral("noItemShown"));
    const ScreenPara& screen = settings_.screenPara;
    const QString height = QString::number(screen.height());
    const QString width = QString::number(screen.width());
    // A reason replaces the page count.
    const QString reason = PagesReason::text(pages_.item, texts_, QSize(screen.width(), screen.height()));
    if (!reason.isEmpty())
        return reason;
    // Each form holds its whole sentence; one may say its count in words and leave out "%1".
    const int count = pages_.pageCount;
    const QString sentence = pages_.tooLarge ? texts_.plural(QStringLiteral("pagesTooMany"), count)
                                             : texts_.plural(QStringLiteral("pagesOnScreen"), count);
    QString out = UiText::fill(sentence, {QString::number(count), height, width});
    // An empty text still has its page count, with a note that it is empty.
    if (pages_.item.problem() == ItemPages::Problem::Empty)
        out += u' ' + texts_.lookup(QStringLiteral("previewEmpty"));
    return out;
}
