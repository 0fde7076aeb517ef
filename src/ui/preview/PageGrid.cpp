/*
 * Lays out page images of one size in rows. columnsFor decides how many fit across a width, and
 * heightForWidth, widthFor and oneRowSize give the block's size from that. pageRect places each
 * page with the block centred, mirrored in right-to-left layouts, and paintEvent fills black and
 * draws the pages that meet the exposed area. setPages swaps the pages and asks for new geometry
 * and a repaint; the first page's size stands for every page.
 */
#include "ui/preview/PageGrid.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

PageGrid::PageGrid(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole exposed area itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height follows the width, so the scroll area gives as many rows as the width wraps into.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PageGrid::setPages(std::vector<QImage> pages) {
    pages_ = std::move(pages);
    updateGeometry();
    update();
}

QSize PageGrid::pageSize() const {
    return pages_.empty() ? QSize(0, 0) : pages_.front().size();
}

int PageGrid::columnsFor(int width) const {
    const int pageW = pageSize().width();
    if (pages_.empty() || pageW <= 0)
        return 1;
    // One extra gap is added because n pages hold only n-1 gaps: width 400 with 120-pixel pages
    // gives (400-16+8)/128 = 3, and 3 pages take 16+360+16 = 392.
    const int fit = (width - 2 * kMargin + kGap) / (pageW + kGap);
    // At least one column even when no page fits, at most one per page.
    return std::clamp(fit, 1, static_cast<int>(pages_.size()));
}

int PageGrid::heightForWidth(int width) const {
    if (pages_.empty())
        return 2 * kMargin;
    const int count = static_cast<int>(pages_.size());
    const int columns = columnsFor(width);
    // Rounds up: 5 pages in 3 columns make 2 rows.
    const int rows = (count + columns - 1) / columns;
    return 2 * kMargin + rows * pageSize().height() + (rows - 1) * kGap;
}

QSize PageGrid::oneRowSize() const {
    const int count = static_cast<int>(pages_.size());
    if (count == 0)
        return QSize(2 * kMargin, 2 * kMargin);
    return QSize(2 * kMargin + count * pageSize().width() + (count - 1) * kGap,
                 2 * kMargin + pageSize().height());
}

int PageGrid::widthFor(int columns) const {
    // Zero columns add no negative gap.
    return 2 * kMargin + columns * pageSize().width() + std::max(0, columns - 1) * kGap;
}

QSize PageGrid::sizeHint() const {
    return oneRowSize();
}

QSize PageGrid::minimumSizeHint() const {
    // One page whole: narrower, the scroll area scrolls across it.
    return QSize(2 * kMargin + pageSize().width(), 2 * kMargin + pageSize().height());
}

QRect PageGrid::pageRect(int index) const {
    const QSize page = pageSize();
    const int columns = columnsFor(width());
    const int row = index / columns;
    const int column = index % columns;
    // The pages stand in the middle of whatever room the window gives beyond their own.
    const int left = std::max(0, (width() - widthFor(columns)) / 2);
    const int top = std::max(0, (height() - heightForWidth(width())) / 2);
    QRect at(left + kMargin + column * (page.width() + kGap), top + kMargin + row * (page.height() + kGap),
             page.width(), page.height());
    // The first page where reading starts: at the right in a right-to-left language.
    if (layoutDirection() == Qt::RightToLeft)
        at.moveRight(width() - 1 - at.left());
    return at;
}

void PageGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The sign's own black, around the pages as on it.
    painter.fillRect(event->rect(), Qt::black);
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) {
        const QRect at = pageRect(i);
        // Pages outside the repainted area are skipped.
        if (at.intersects(event->rect()))
            painter.drawImage(at.topLeft(), pages_[static_cast<std::size_t>(i)]);
    }
}
