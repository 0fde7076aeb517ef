#include "ui/screen/SavedSetupTable.h"

#include "ui/look/FixedDirection.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

SavedSetupTable::SavedSetupTable(QWidget* parent) : QTableWidget(0, ScreenParaEntry::kFieldCount, parent) {
    setAccessibleName(tr("Saved screen set-ups"));
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setShowGrid(true);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the list instead of walking its cells.
    setTabKeyNavigation(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    keepSelectionColours();

    connect(this, &QTableWidget::cellClicked, this, [this] { emit rowChosen(currentRow()); });
    connect(this, &QTableWidget::activated, this, [this] { emit rowChosen(currentRow()); });
    // Moving through the rows with the keyboard chooses them as clicks do.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!marking_)
            emit rowChosen(row);
    });
}

void SavedSetupTable::keepSelectionColours() {
    // The chosen row keeps the active selection colours while another control has the focus.
    QPalette palette = this->palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    setPalette(palette);
}

void SavedSetupTable::setHeadings(const QStringList& headings) {
    setHorizontalHeaderLabels(headings);
    // A heading cut by a narrow window can still be read in full.
    for (int column = 0; column < columnCount(); ++column)
        horizontalHeaderItem(column)->setToolTip(headings.value(column));
    fitColumns();
    updateGeometry();
}

void SavedSetupTable::setColumnTexts(int column, const QStringList& texts) {
    if (column < 0 || column >= ScreenParaEntry::kFieldCount)
        return;
    columnTexts_[column] = texts;
    fitColumns();
    updateGeometry();
}

int SavedSetupTable::neededWidth(int column) const {
    int widest = 0;
    const QFontMetrics metrics(font());
    for (const QString& text : columnTexts_[column])
        widest = std::max(widest, metrics.horizontalAdvance(text));
    // A cell pads its text as the item delegate does, and a grid line parts the cells.
    const int padding = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    return std::max(horizontalHeader()->sectionSizeHint(column), widest + padding);
}

int SavedSetupTable::neededTotal() const {
    int total = 0;
    for (int column = 0; column < columnCount(); ++column)
        total += neededWidth(column);
    return total;
}

void SavedSetupTable::fitColumns() {
    // Room the columns need first, then what is left shared evenly.
    const int spare = std::max(viewport()->width() - neededTotal(), 0);
    const int count = columnCount();
    for (int column = 0; column < count; ++column) {
        const int share = spare / count + (column < spare % count ? 1 : 0);
        horizontalHeader()->resizeSection(column, neededWidth(column) + share);
    }
}

QSize SavedSetupTable::minimumSizeHint() const {
    // Room for every column beside a vertical scroll bar, and for a few rows under the headings.
    const int frame = 2 * frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int rows = 3 * verticalHeader()->defaultSectionSize();
    return {neededTotal() + frame + bar, horizontalHeader()->sizeHint().height() + rows + frame};
}

QSize SavedSetupTable::sizeHint() const {
    const QSize least = minimumSizeHint();
    return {std::max(kPreferredWidth, least.width()),
            std::max(QTableWidget::sizeHint().height(), least.height())};
}

void SavedSetupTable::resizeEvent(QResizeEvent* event) {
    // Called for the viewport: a scroll bar coming or going changes the room too.
    QTableWidget::resizeEvent(event);
    fitColumns();
}

void SavedSetupTable::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitColumns();
        updateGeometry();
    } else if (event->type() == QEvent::ApplicationPaletteChange) {
        setPalette(QPalette());
        keepSelectionColours();
    }
}

void SavedSetupTable::appendRow(const ScreenParaEntry& entry) {
    const int row = rowCount();
    insertRow(row);
    setRow(row, entry);
}

void SavedSetupTable::setRow(int row, const ScreenParaEntry& entry) {
    for (int field = 0; field < ScreenParaEntry::kFieldCount; ++field) {
        auto* item = new QTableWidgetItem(FixedDirection::shown(entry.text(field)));
        item->setTextAlignment(Qt::AlignCenter);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        // A hand-made text longer than its column is read from its tip.
        item->setToolTip(entry.text(field));
        setItem(row, field, item);
    }
}

ScreenParaEntry SavedSetupTable::rowEntry(int row) const {
    ScreenParaEntry entry;
    for (int field = 0; field < ScreenParaEntry::kFieldCount; ++field)
        if (const QTableWidgetItem* cell = item(row, field))
            entry.setText(field, FixedDirection::plain(cell->text()));
    return entry;
}

std::vector<ScreenParaEntry> SavedSetupTable::entries() const {
    std::vector<ScreenParaEntry> list;
    for (int row = 0; row < rowCount(); ++row)
        list.push_back(rowEntry(row));
    return list;
}

void SavedSetupTable::markRow(int row) {
    marking_ = true;
    setCurrentCell(row, 0);
    marking_ = false;
}

int SavedSetupTable::removeMarkedRow(int row) {
    marking_ = true;
    removeRow(row);
    marking_ = false;
    if (rowCount() == 0)
        return -1;
    const int next = std::min(row, rowCount() - 1);
    markRow(next);
    return next;
}
