#pragma once

#include <QImage>
#include <QWidget>

#include <vector>

// Pages side by side in reading order, wrapped into as many rows as the width asks for, the whole
// block centred in the grid's area; every page stays whole. Meant to sit in a scroll area that
// resizes it.
class PageGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 8;
    static constexpr int kGap = 8;

    explicit PageGrid(QWidget* parent = nullptr);

    // The pages, all of one size.
    void setPages(std::vector<QImage> pages);
    const std::vector<QImage>& pages() const { return pages_; }

    // Pages in a row at `width`, at least one.
    int columnsFor(int width) const;
    // Where page `index` stands at the present width.
    QRect pageRect(int index) const;
    // The room all pages take in one row.
    QSize oneRowSize() const;
    // The width `columns` pages take side by side.
    int widthFor(int columns) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize pageSize() const;

    std::vector<QImage> pages_;
};
