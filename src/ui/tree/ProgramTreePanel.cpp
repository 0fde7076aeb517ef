#include "ui/tree/ProgramTreePanel.h"

#include "program/ProgramList.h"
#include "ui/window/CommandActions.h"
#include "ui/window/FileChooser.h"
#include "ui/tree/ItemNameDelegate.h"
#include "ui/panel/ItemPanel.h"
#include "ui/look/ToolIcons.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

constexpr int kNodeRole = Qt::UserRole;
constexpr int kIconSize = 16;

// The style would tint a selected node's image; the node keeps the same image instead.
QIcon sameWhenSelected(ToolImage image) {
    const QIcon drawn = ToolIcons::icon(image);
    if (drawn.isNull())
        return drawn;
    const QPixmap pixmap = drawn.pixmap(kIconSize, kIconSize);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

Qt::CheckState boxState(bool ticked) {
    return ticked ? Qt::Checked : Qt::Unchecked;
}

} // namespace

ProgramTreePanel::ProgramTreePanel(ProgramList& program, ItemPanel& panel, FileChooser& files,
                                   QWidget* parent)
    : QTreeWidget(parent), program_(program), panel_(panel), files_(files) {
    for (int type = 0; type < static_cast<int>(typeIcons_.size()); ++type)
        typeIcons_[static_cast<std::size_t>(type)] = sameWhenSelected(static_cast<ToolImage>(type));

    setAccessibleName(QStringLiteral("Program list"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setColumnCount(1);
    setHeaderHidden(true);
    setHeaderLabel(accessibleName()); // screen readers still announce the hidden column
    setRootIsDecorated(true);
    setIconSize(QSize(kIconSize, kIconSize));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Names are edited only through the Rename command (F2 or the item menu).
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new ItemNameDelegate(
        [this](const QModelIndex& index, const QString& name) { storeEditedName(index, name); }, this));
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusPolicy(Qt::StrongFocus);
    // The selection must stay visible while the user works in the property panel.
    QPalette colours = palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);

    {
        QScopedValueRollback quiet(quiet_, true);
        root_ = makeNode(ProgramList::rootNode(), program_.rootLabel(), sameWhenSelected(ToolImage::Send),
                         rootTicked_);
        addTopLevelItem(root_);
        root_->setExpanded(true);
        for (const ProgramItem& item : program_)
            nodeInserted(item.node(), root_->childCount(), item.name, item.type(), item.check);
    }
    rootMenu_ = new QMenu(this);
    itemMenu_ = new QMenu(this);

    connect(this, &QTreeWidget::itemSelectionChanged, this, &ProgramTreePanel::onSelectionChanged);
    connect(this, &QTreeWidget::itemChanged, this, &ProgramTreePanel::onItemChanged);
    program_.setObserver(this);
}

ProgramTreePanel::~ProgramTreePanel() {
    program_.setObserver(nullptr);
}

void ProgramTreePanel::useActions(const CommandActions& actions) {
    const std::pair<Command, void (ProgramTreePanel::*)()> itemCommands[] = {
        {Command::DeleteSelected, &ProgramTreePanel::deleteSelected},
        {Command::EditTags, &ProgramTreePanel::renameSelected},
        {Command::MoveUp, &ProgramTreePanel::moveUp},
        {Command::MoveDown, &ProgramTreePanel::moveDown}};
    const std::pair<Command, ItemType> addCommands[] = {{Command::AddText, ItemType::Text},
                                                        {Command::AddImage, ItemType::Image},
                                                        {Command::AddAnimation, ItemType::Animation},
                                                        {Command::AddTime, ItemType::Time}};
    for (const auto& [command, type] : addCommands) {
        QAction* action = actions.action(command);
        rootMenu_->addAction(action);
        connect(action, &QAction::triggered, this, [this, item = type] { addItem(item); });
    }
    for (const auto& [command, run] : itemCommands) {
        QAction* action = actions.action(command);
        itemMenu_->addAction(action);
        // Their keys (Delete, F2, Alt+arrows) act while the tree has the keyboard.
        addAction(action);
        connect(action, &QAction::triggered, this, run);
    }
}

QTreeWidgetItem* ProgramTreePanel::makeNode(TreeNode node, const QString& label, const QIcon& icon,
                                            bool checked) {
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setText(0, label);
    item->setIcon(0, icon);
    item->setCheckState(0, boxState(checked));
    item->setData(0, kNodeRole, QVariant::fromValue<qulonglong>(node.id));
    nodes_[node.id] = item;
    return item;
}

// Values past Time are drawn as Time, as the encoder treats them.
const QIcon& ProgramTreePanel::iconFor(ItemType type) const {
    const auto index = static_cast<std::size_t>(type);
    return index < typeIcons_.size() ? typeIcons_[index] : typeIcons_.back();
}

TreeNode ProgramTreePanel::nodeOf(const QTreeWidgetItem* item) const {
    return item ? TreeNode{item->data(0, kNodeRole).toULongLong()} : TreeNode{};
}

TreeNode ProgramTreePanel::selectedNode() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? TreeNode{} : nodeOf(selected.first());
}

QTreeWidgetItem* ProgramTreePanel::itemFor(TreeNode node) const {
    const auto found = nodes_.find(node.id);
    return found == nodes_.end() ? nullptr : found->second;
}

// ---- commands

void ProgramTreePanel::addItem(ItemType type) {
    QString source;
    if (type == ItemType::Image || type == ItemType::Animation) {
        source = files_.openPicture(this, type);
        if (source.isEmpty())
            return;
    }
    program_.createItem(type, source);
}

void ProgramTreePanel::deleteSelected() {
    const TreeNode node = selectedNode();
    const auto item = program_.findByNode(node);
    if (item == program_.end())
        return;
    // The panel's edits go with the item: nothing is stored.
    panel_.hidePanel(*item);
    shownNode_ = {};
    program_.removeItem(node);
}

// The neighbour's node is marked as shown before the exchange: once the exchange puts the moved
// item there, selecting it stores the panel into the moved item, so edits travel with it.
void ProgramTreePanel::moveUp() {
    const TreeNode node = selectedNode();
    const auto item = program_.findByNode(node);
    if (item == program_.end() || item == program_.begin())
        return;
    shownNode_ = std::prev(item)->node();
    program_.moveUp(node);
}

void ProgramTreePanel::moveDown() {
    const TreeNode node = selectedNode();
    const auto item = program_.findByNode(node);
    if (item == program_.end() || std::next(item) == program_.end())
        return;
    shownNode_ = std::next(item)->node();
    program_.moveDown(node);
}

void ProgramTreePanel::renameSelected() {
    QTreeWidgetItem* node = itemFor(selectedNode());
    if (!node || node == root_)
        return;
    scrollToItem(node);
    editItem(node, 0);
}

void ProgramTreePanel::storeEditedName(const QModelIndex& index, const QString& name) {
    const TreeNode node = nodeOf(itemFromIndex(index));
    const auto item = program_.findByNode(node);
    if (item == program_.end())
        return;
    if (program_.renameItem(node, name))
        emit renamed();
    else
        emit nameRefused(item->name);
}

bool ProgramTreePanel::commitSelected() {
    const auto item = program_.findByNode(selectedNode());
    return item == program_.end() || panel_.commitPanel(*item);
}

void ProgramTreePanel::forgetShown() {
    const auto item = program_.findByNode(shownNode_);
    if (item != program_.end())
        panel_.hidePanel(*item);
    shownNode_ = {};
}

// ---- selection

void ProgramTreePanel::onSelectionChanged() {
    if (quiet_)
        return;
    runSelection(selectedNode());
}

bool ProgramTreePanel::select(QTreeWidgetItem* item) {
    {
        QScopedValueRollback quiet(quiet_, true);
        if (item) {
            setCurrentItem(item);
        } else {
            clearSelection();
        }
    }
    return runSelection(nodeOf(item));
}

bool ProgramTreePanel::selectIfNeeded(QTreeWidgetItem* item) {
    if (item->isSelected())
        return true;
    return select(item);
}

// Stores the panel into the shown item, then shows the new one; the old type's controls go last so
// the panel never flashes empty. When the panel cannot store, the selection returns to the shown
// node and nothing else happens.
bool ProgramTreePanel::runSelection(TreeNode next) {
    QScopedValueRollback quiet(quiet_, true);
    const auto shown = program_.findByNode(shownNode_);
    if (shown != program_.end() && (refusing_ || !panel_.commitPanel(*shown))) {
        refuseSelection();
        return false;
    }
    const auto chosen = program_.findByNode(next);
    if (chosen != program_.end()) {
        panel_.showPanel(*chosen);
        if (shown != program_.end() && shown->type() != chosen->type())
            panel_.hidePanel(*shown);
        shownNode_ = next;
    } else {
        if (shown != program_.end())
            panel_.hidePanel(*shown);
        shownNode_ = {};
    }
    return true;
}

void ProgramTreePanel::refuseSelection() {
    QScopedValueRollback quiet(quiet_, true);
    setCurrentItem(itemFor(shownNode_));
    if (refusing_)
        return;
    refusing_ = true;
    QTimer::singleShot(0, this, [this] { refusing_ = false; });
}

// ---- check boxes

// Qt has already flipped the box (mouse, Space, accessibility). The box goes back to what the list
// holds and the list decides, so every way of toggling ends in the same place.
void ProgramTreePanel::onItemChanged(QTreeWidgetItem* item) {
    if (quiet_)
        return;
    bool known = rootTicked_;
    if (item != root_) {
        const auto listed = program_.findByNode(nodeOf(item));
        if (listed == program_.end())
            return;
        known = listed->check;
    }
    if ((item->checkState(0) == Qt::Checked) == known)
        return;
    setBox(item, known);
    toggleCheck(item);
}

void ProgramTreePanel::toggleCheck(QTreeWidgetItem* item) {
    if (!selectIfNeeded(item))
        return;
    if (item == root_) {
        program_.setAllChecks(!rootTicked_);
        return;
    }
    const TreeNode node = nodeOf(item);
    const auto listed = program_.findByNode(node);
    if (listed != program_.end())
        program_.setCheck(node, !listed->check);
}

void ProgramTreePanel::setBox(QTreeWidgetItem* item, bool ticked) {
    QScopedValueRollback quiet(quiet_, true);
    item->setCheckState(0, boxState(ticked));
}

// ---- input

void ProgramTreePanel::mousePressEvent(QMouseEvent* event) {
    // A click outside every node keeps the selection, whatever the button.
    if (!itemAt(event->position().toPoint())) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void ProgramTreePanel::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse) {
        openMenu(itemAt(event->pos()), event->globalPos());
        return;
    }
    QTreeWidgetItem* item = currentItem();
    if (item)
        openMenu(item, viewport()->mapToGlobal(visualItemRect(item).center()));
}

void ProgramTreePanel::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) {
        QTreeWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (QTreeWidgetItem* item = currentItem())
        openMenu(item, viewport()->mapToGlobal(visualItemRect(item).center()));
}

void ProgramTreePanel::openMenu(QTreeWidgetItem* item, const QPoint& globalPos) {
    if (!item || !selectIfNeeded(item))
        return;
    QMenu* menu = item == root_ ? rootMenu_ : itemMenu_;
    // Some platforms send a context menu event for the menu key as well as the key itself.
    if (menu->isVisible())
        return;
    menu->popup(globalPos);
}

// ---- the list's reports

void ProgramTreePanel::nodeInserted(TreeNode node, int position, const QString& label, ItemType image,
                                    bool checked) {
    QScopedValueRollback quiet(quiet_, true);
    QTreeWidgetItem* item = makeNode(node, label, iconFor(image), checked);
    item->setFlags(item->flags() | Qt::ItemNeverHasChildren | Qt::ItemIsEditable);
    root_->insertChild(position, item);
}

void ProgramTreePanel::nodeRemoved(TreeNode node) {
    const auto found = nodes_.find(node.id);
    if (found == nodes_.end() || found->second == root_)
        return;
    QTreeWidgetItem* item = found->second;
    nodes_.erase(found);
    // The item is gone from the list already; there is nothing left to store or hide.
    if (shownNode_ == node)
        shownNode_ = {};
    const bool wasSelected = item->isSelected();
    const int index = root_->indexOfChild(item);
    QTreeWidgetItem* neighbour = root_->child(index + 1);
    if (!neighbour)
        neighbour = index > 0 ? root_->child(index - 1) : root_;
    {
        QScopedValueRollback quiet(quiet_, true);
        delete item;
    }
    if (wasSelected)
        select(neighbour);
}

void ProgramTreePanel::nodeChanged(TreeNode node, const QString& label, ItemType image, bool checked) {
    QTreeWidgetItem* item = itemFor(node);
    if (!item)
        return;
    QScopedValueRollback quiet(quiet_, true);
    item->setText(0, label);
    item->setIcon(0, iconFor(image));
    item->setCheckState(0, boxState(checked));
}

void ProgramTreePanel::checkChanged(TreeNode node, bool checked) {
    QTreeWidgetItem* item = itemFor(node);
    if (!item)
        return;
    if (item == root_)
        rootTicked_ = checked;
    setBox(item, checked);
}

void ProgramTreePanel::rootRelabelled(const QString& label) {
    QScopedValueRollback quiet(quiet_, true);
    root_->setText(0, label);
}

void ProgramTreePanel::nodeSelected(TreeNode node) {
    refusing_ = false; // a new request, not a repeat of a refused one
    select(itemFor(node));
    setFocus(Qt::OtherFocusReason);
}
