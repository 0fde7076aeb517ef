/*
 * Presents the document as a two-level tree: one root node for the program and one child per
 * document row, told apart by the internal id each index carries. No items are held here; data
 * reads the document on every call, and the document's about-to and done signals drive the
 * matching begin and end calls, so views stay in step. Check-box clicks and drops go to the
 * callbacks given to setToggle and setDrop, and are refused while none is set. The root is
 * refreshed after inserts, removals, and check or label changes, since its label and box sum up
 * the items.
 */
#include "ui/tree/ProgramTreeModel.h"

#include "program/ProgramDocument.h"
#include "ui/look/ToolIcons.h"
#include "ui/tree/ItemClipboard.h"

#include <QMimeData>

namespace {

// What an index's internal id says it is.
constexpr quintptr kProgram = 1;
// All item indexes share this id, so an index carries only its row number and reads the document
// afresh each time.
constexpr quintptr kItem = 2;

// The style would tint a selected node's image; the node keeps the same image instead.
QIcon sameWhenSelected(ToolImage image) {
    const QIcon drawn = ToolIcons::icon(image);
    // A null icon is passed back as it is, so the node shows no image rather than an empty pixmap.
    if (drawn.isNull())
        return drawn;
    // One pixmap at kIconSize serves both modes, so the Selected mode has nothing of its own to
    // tint.
    const QPixmap pixmap = drawn.pixmap(ProgramTreeModel::kIconSize, ProgramTreeModel::kIconSize);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

} // namespace

ProgramTreeModel::ProgramTreeModel(ProgramDocument& document, QObject* parent)
    : QAbstractItemModel(parent), document_(document) {
    // The order matters: data picks an icon by item type, clamped to 3, and uses slot 4 for the
    // root.
    icons_ = {sameWhenSelected(ToolImage::Text), sameWhenSelected(ToolImage::Image),
              sameWhenSelected(ToolImage::Animation), sameWhenSelected(ToolImage::Time),
              sameWhenSelected(ToolImage::Send)};
    // Connected in the constructor, before the document can report any change the view must hear
    // about.
    follow();
}

// The document reports around each change, as a model must; the root's label counts the items.
void ProgramTreeModel::follow() {
    ProgramDocument* d = &document_;
    connect(d, &ProgramDocument::itemsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows(programIndex(), first, last); });
    connect(d, &ProgramDocument::itemsInserted, this, [this] {
        endInsertRows();
        programChanged();
    });
    connect(d, &ProgramDocument::itemsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows(programIndex(), first, last); });
    connect(d, &ProgramDocument::itemsRemoved, this, [this] {
        endRemoveRows();
        programChanged();
    });
    connect(d, &ProgramDocument::itemAboutToBeMoved, this, [this](int from, int to) {
        // Qt counts the place before which the row goes, in the rows as they are before the move.
        beginMoveRows(programIndex(), from, from, programIndex(), to > from ? to + 1 : to);
    });
    connect(d, &ProgramDocument::itemMoved, this, [this] { endMoveRows(); });
    connect(d, &ProgramDocument::itemChanged, this, [this](int row) {
        const QModelIndex changed = itemIndex(row);
        // Only the item's own row is refreshed here; the root is left as it is.
        emit dataChanged(changed, changed);
    });
    connect(d, &ProgramDocument::allCheckedChanged, this, &ProgramTreeModel::programChanged);
    connect(d, &ProgramDocument::labelsChanged, this, &ProgramTreeModel::programChanged);
    connect(d, &ProgramDocument::aboutToBeReset, this, [this] { beginResetModel(); });
    connect(d, &ProgramDocument::wasReset, this, [this] { endResetModel(); });
}

void ProgramTreeModel::programChanged() {
    const QModelIndex program = programIndex();
    emit dataChanged(program, program);
}

void ProgramTreeModel::setTitle(const QString& title) {
    title_ = title;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

QModelIndex ProgramTreeModel::programIndex() const {
    return createIndex(0, 0, kProgram);
}

QModelIndex ProgramTreeModel::itemIndex(int row) const {
    // A row outside the document, such as rowCount itself, gives an invalid index.
    return row >= 0 && row < document_.rowCount() ? createIndex(row, 0, kItem) : QModelIndex();
}

int ProgramTreeModel::rowOf(const QModelIndex& index) {
    return index.isValid() && index.internalId() == kItem ? index.row() : -1;
}

bool ProgramTreeModel::isProgram(const QModelIndex& index) {
    return index.isValid() && index.internalId() == kProgram;
}

QModelIndex ProgramTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0)
        return {};
    // The invisible top level has exactly one row, the program.
    if (!parent.isValid())
        return row == 0 ? programIndex() : QModelIndex();
    return isProgram(parent) ? itemIndex(row) : QModelIndex();
}

QModelIndex ProgramTreeModel::parent(const QModelIndex& child) const {
    // Items hang under the root; the root and invalid indexes have no parent.
    return rowOf(child) >= 0 ? programIndex() : QModelIndex();
}

int ProgramTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid())
        return 1;
    return isProgram(parent) ? document_.rowCount() : 0;
}

int ProgramTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ProgramTreeModel::data(const QModelIndex& index, int role) const {
    const int row = rowOf(index);
    if (row < 0 && !isProgram(index))
        return {};
    // Null for the root, which takes its label, icon and box from the document as a whole.
    const ProgramItem* item = row >= 0 ? &document_.item(row) : nullptr;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return item ? item->name : document_.items().rootLabel();
    case Qt::DecorationRole: {
        // Types past Time are drawn as Time, as the encoder treats them.
        const auto type = item ? std::min<std::size_t>(static_cast<std::size_t>(item->type()), 3) : 4;
        return icons_[type];
    }
    case Qt::CheckStateRole:
        // The root's box shows the document's allChecked answer, never a partial state.
        return (item ? item->check : document_.allChecked()) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool ProgramTreeModel::setData(const QModelIndex& index, const QVariant&, int role) {
    // The box shows what the program holds: a click asks the program, which decides.
    if (role != Qt::CheckStateRole || !toggle_ || (!isProgram(index) && rowOf(index) < 0))
        return false;
    // The new value is ignored; the toggle callback works out the new state itself.
    return toggle_(index);
}

QVariant ProgramTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return title_;
    return {};
}

// Items are dragged; anything may be dropped anywhere, in place of a place among the items.
Qt::ItemFlags ProgramTreeModel::flags(const QModelIndex& index) const {
    if (isProgram(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsDropEnabled;
    if (rowOf(index) >= 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEditable |
               Qt::ItemNeverHasChildren | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    // The invalid index, the space below the rows, also takes drops.
    return Qt::ItemIsDropEnabled;
}

QStringList ProgramTreeModel::mimeTypes() const {
    return {ItemTransfer::kMimeType, QStringLiteral("text/uri-list")};
}

QMimeData* ProgramTreeModel::mimeData(const QModelIndexList& indexes) const {
    std::vector<int> rows;
    for (const QModelIndex& index : indexes)
        if (rowOf(index) >= 0)
            rows.push_back(index.row());
    return ItemClipboard::mimeFor(document_, rows);
}

bool ProgramTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                       const QModelIndex&) const {
    // Either the item format or any URLs will do; the action and place are not checked here.
    return data != nullptr && (data->hasFormat(ItemTransfer::kMimeType) || data->hasUrls());
}

// On an item: before it; on the root, among the items or below them: where the view shows it.
bool ProgramTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                    const QModelIndex& parent) {
    if (!drop_ || !canDropMimeData(data, action, row, 0, parent))
        return false;
    // For example, a drop on item row 2 gives place 2, a drop between rows with row 1 gives place
    // 1, and a drop on the root itself or on the empty space gives rowCount, the end.
    int place = document_.rowCount();
    if (rowOf(parent) >= 0)
        place = parent.row();
    else if (isProgram(parent) && row >= 0)
        place = row;
    // The callback's answer tells the view whether the drop was taken.
    return drop_(data, action, place);
}

Qt::DropActions ProgramTreeModel::supportedDropActions() const {
    // Copy and move are both offered, so the view can pick one per drag.
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions ProgramTreeModel::supportedDragActions() const {
    return Qt::CopyAction | Qt::MoveAction;
}
