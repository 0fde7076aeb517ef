#include "ui/tree/ProgramTreePanel.h"

#include "program/ItemTransfer.h"
#include "program/ProgramDocument.h"
#include "richtext/RichTextWriter.h"
#include "ui/panel/ItemPanel.h"
#include "ui/tree/ItemCommands.h"
#include "ui/tree/ItemNameDelegate.h"
#include "ui/tree/ProgramTreeModel.h"
#include "ui/window/CommandActions.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <QUndoStack>

ProgramTreePanel::ProgramTreePanel(ProgramDocument& document, ItemPanel& panel, FileChooser& files,
                                   QWidget* parent)
    : QTreeView(parent), document_(document), panel_(panel), model_(new ProgramTreeModel(document, this)),
      commands_(new ItemCommands(*this, document, panel, files)) {
    model_->setToggle([this](const QModelIndex& index) { return toggle(index); });
    model_->setDrop([this](const QMimeData* data, Qt::DropAction action, int place) {
        return commands_->takeDrop(data, action, place);
    });
    setModel(model_);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHeaderHidden(true);
    setTitle(QStringLiteral("Program list"));
    setRootIsDecorated(true);
    setIconSize(QSize(ProgramTreeModel::kIconSize, ProgramTreeModel::kIconSize));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Names are edited only through the Rename command (F2 or the item menu).
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new ItemNameDelegate(
        [this](const QModelIndex& index, const QString& name) { storeEditedName(index, name); }, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    setFocusPolicy(Qt::StrongFocus);
    // The selection must stay visible while the user works in the property panel.
    QPalette colours = palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
    expand(model_->programIndex());

    rootMenu_ = new QMenu(this);
    itemMenu_ = new QMenu(this);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ProgramTreePanel::onSelectionChanged);
    connect(&document_, &ProgramDocument::rowEdited, this, &ProgramTreePanel::onRowEdited);
    connect(&document_, &ProgramDocument::itemsAboutToBeRemoved, this, &ProgramTreePanel::onAboutToRemove);
    connect(&document_, &ProgramDocument::aboutToBeReset, this, &ProgramTreePanel::forgetShown);
    connect(model_, &QAbstractItemModel::modelReset, this, &ProgramTreePanel::onReset);
    onReset();
}

ProgramTreePanel::~ProgramTreePanel() {
    disconnect(&document_, nullptr, this, nullptr);
}

void ProgramTreePanel::setTitle(const QString& title) {
    setAccessibleName(title);
    model_->setTitle(title); // screen readers still announce the hidden column
}

void ProgramTreePanel::useActions(const CommandActions& actions) {
    ItemCommands* run = commands_;
    const std::pair<Command, std::function<void()>> itemCommands[] = {
        {Command::DeleteSelected, [run] { run->deleteSelected(); }},
        {Command::EditTags, [this] { renameSelected(); }},
        {Command::MoveUp, [run] { run->moveUp(); }},
        {Command::MoveDown, [run] { run->moveDown(); }}};
    const std::pair<Command, ItemType> addCommands[] = {{Command::AddText, ItemType::Text},
                                                        {Command::AddImage, ItemType::Image},
                                                        {Command::AddAnimation, ItemType::Animation},
                                                        {Command::AddTime, ItemType::Time}};
    for (const auto& [command, type] : addCommands) {
        QAction* action = actions.action(command);
        rootMenu_->addAction(action);
        connect(action, &QAction::triggered, this, [run, item = type] { run->addItem(item); });
    }
    for (const auto& [command, runs] : itemCommands) {
        QAction* action = actions.action(command);
        itemMenu_->addAction(action);
        // Their keys (Delete, F2, Alt+arrows) act while the tree has the keyboard.
        addAction(action);
        connect(action, &QAction::triggered, this, runs);
    }
    const std::pair<Command, void (ItemCommands::*)()> editCommands[] = {
        {Command::Undo, &ItemCommands::undo},   {Command::Redo, &ItemCommands::redo},
        {Command::Cut, &ItemCommands::cut},     {Command::Copy, &ItemCommands::copy},
        {Command::Paste, &ItemCommands::paste}, {Command::Duplicate, &ItemCommands::duplicate}};
    itemMenu_->addSeparator();
    for (const auto& [command, runs] : editCommands) {
        QAction* action = actions.action(command);
        // The Edit menu's item commands are the item menu's too.
        if (command != Command::Undo && command != Command::Redo)
            itemMenu_->addAction(action);
        addAction(action);
        connect(action, &QAction::triggered, commands_, runs);
    }
    QUndoStack* history = document_.undoStack();
    QAction* undoAction = actions.action(Command::Undo);
    QAction* redoAction = actions.action(Command::Redo);
    undoAction->setEnabled(history->canUndo());
    redoAction->setEnabled(history->canRedo());
    connect(history, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(history, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
}

int ProgramTreePanel::shownRow() const {
    return ProgramTreeModel::rowOf(shown_);
}

QModelIndex ProgramTreePanel::selectedIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

int ProgramTreePanel::selectedRow() const {
    return ProgramTreeModel::rowOf(selectedIndex());
}

void ProgramTreePanel::editDocument(const std::function<void()>& change) {
    ++editing_;
    replay(change);
    --editing_;
}

void ProgramTreePanel::replay(const std::function<void()>& step) {
    ++changing_;
    step();
    --changing_;
}

void ProgramTreePanel::renameSelected() {
    const QModelIndex index = selectedIndex();
    if (ProgramTreeModel::rowOf(index) < 0)
        return;
    scrollTo(index);
    QTreeView::edit(index);
}

void ProgramTreePanel::storeEditedName(const QModelIndex& index, const QString& name) {
    const int row = ProgramTreeModel::rowOf(index);
    if (row < 0)
        return;
    bool stored = false;
    editDocument([&] { stored = document_.renameItem(row, name); });
    if (stored)
        emit renamed();
    else
        emit nameRefused(document_.item(row).name);
}

bool ProgramTreePanel::commitSelected() {
    return commitShown();
}

// The panel's values become one step of the history, and only when they differ; the text typed
// during one visit of an item is one more.
bool ProgramTreePanel::commitShown() {
    const int row = shownRow();
    if (row < 0)
        return true;
    const bool held = holdText(row);
    ProgramItem values = document_.item(row);
    const QByteArray kept = held ? values.textDetail()->unstoredRtf : QByteArray();
    const bool stored = panel_.commitPanel(values);
    const TextDetail* text = values.textDetail();
    const QByteArray typed = stored && text ? text->unstoredRtf : QByteArray();
    if (stored)
        editDocument([&] {
            document_.changeItem(row, values);
            if (!typed.isNull())
                document_.changeText(row, typed, visit_);
        });
    // Nothing typed: the document goes on reading the text from its file.
    TextDetail* now = document_.items().at(static_cast<std::size_t>(row)).textDetail();
    if (held && now->unstoredRtf == kept)
        now->unstoredRtf = QByteArray();
    return stored;
}

// The panel writes what is typed over the text's file: the document keeps the text as it was, for
// Undo. A text not yet in a file was empty. True when it took the text from the file just now.
bool ProgramTreePanel::holdText(int row) {
    TextDetail* text = document_.items().at(static_cast<std::size_t>(row)).textDetail();
    if (text == nullptr || !text->unstoredRtf.isNull())
        return false;
    const std::optional<QByteArray> bytes = document_.textOf(row);
    if (!bytes)
        return false;
    text->unstoredRtf = bytes->isNull() ? RichTextWriter::toRtf(RichText()) : *bytes;
    return true;
}

void ProgramTreePanel::forgetShown() {
    const int row = shownRow();
    if (row >= 0)
        panel_.hidePanel(document_.item(row));
    shown_ = QPersistentModelIndex();
}

// ---- selection

void ProgramTreePanel::onSelectionChanged() {
    if (quiet_ || changing_ > 0)
        return;
    runSelection(selectedIndex());
}

void ProgramTreePanel::setCurrentQuietly(const QModelIndex& index) {
    QScopedValueRollback quiet(quiet_, true);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clearSelection();
}

bool ProgramTreePanel::select(const QModelIndex& index) {
    setCurrentQuietly(index);
    return runSelection(index);
}

bool ProgramTreePanel::selectIfNeeded(const QModelIndex& index) {
    if (selectionModel()->isSelected(index))
        return true;
    return select(index);
}

// Stores the panel into the shown item, then shows the new one. When the panel cannot store,
// the selection returns to the shown node and nothing else happens.
bool ProgramTreePanel::runSelection(const QModelIndex& next) {
    QScopedValueRollback quiet(quiet_, true);
    if (refusing_ || !commitShown()) {
        refuseSelection();
        return false;
    }
    show(next);
    return true;
}

// The old type's controls go last, so the panel never flashes empty.
void ProgramTreePanel::show(const QModelIndex& next) {
    const int before = shownRow();
    const int row = ProgramTreeModel::rowOf(next);
    const ProgramItem* old = before >= 0 ? &document_.item(before) : nullptr;
    if (row >= 0) {
        if (next != shown_)
            ++visit_;
        panel_.showPanel(document_.item(row));
        if (old && old->type() != document_.item(row).type())
            panel_.hidePanel(*old);
        shown_ = next;
    } else {
        if (old)
            panel_.hidePanel(*old);
        shown_ = QPersistentModelIndex();
    }
}

void ProgramTreePanel::refuseSelection() {
    setCurrentQuietly(shown_);
    if (refusing_)
        return;
    refusing_ = true;
    QTimer::singleShot(0, this, [this] { refusing_ = false; });
}

// An edit, Undo or Redo names the row it changed: that row is shown. After an edit made here the
// panel already shows the shown item as it is; after Undo and Redo it shows it again.
void ProgramTreePanel::onRowEdited(int row) {
    const QModelIndex target = row >= 0 ? model_->itemIndex(row) : model_->programIndex();
    if (editing_ > 0 && target == shown_ && row >= 0)
        return;
    refusing_ = false;
    setCurrentQuietly(target);
    show(target);
}

// The item goes with the panel's values: they were stored, or are given up.
void ProgramTreePanel::onAboutToRemove(int first, int last) {
    const int row = shownRow();
    if (row >= first && row <= last)
        forgetShown();
}

// A program read or made anew: its last item is shown, or the root for an empty one.
void ProgramTreePanel::onReset() {
    shown_ = QPersistentModelIndex();
    expand(model_->programIndex());
    const int last = document_.rowCount() - 1;
    const QModelIndex target = last >= 0 ? model_->itemIndex(last) : model_->programIndex();
    setCurrentQuietly(target);
    show(target);
}

// ---- check boxes

// The node is selected first; then the program decides, so every way of toggling ends alike.
bool ProgramTreePanel::toggle(const QModelIndex& index) {
    if (!selectIfNeeded(index))
        return false;
    const int row = ProgramTreeModel::rowOf(index);
    editDocument([&] {
        if (row < 0)
            document_.setAllChecks(!document_.allChecked());
        else
            document_.setCheck(row, !document_.item(row).check);
    });
    return true;
}

// ---- input

void ProgramTreePanel::mousePressEvent(QMouseEvent* event) {
    // A click outside every node keeps the selection, whatever the button.
    if (!indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

// A file dragged from elsewhere is copied, never moved: its owner keeps it.
void ProgramTreePanel::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(ItemTransfer::kMimeType) && event->mimeData()->hasUrls())
        event->setDropAction(Qt::CopyAction);
    QTreeView::dropEvent(event);
}

void ProgramTreePanel::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    if (event->reason() == QContextMenuEvent::Mouse) {
        openMenu(indexAt(event->pos()), event->globalPos());
        return;
    }
    const QModelIndex current = currentIndex();
    if (current.isValid())
        openMenu(current, viewport()->mapToGlobal(visualRect(current).center()));
}

void ProgramTreePanel::keyPressEvent(QKeyEvent* event) {
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (!menuKey) {
        QTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
    const QModelIndex current = currentIndex();
    if (current.isValid())
        openMenu(current, viewport()->mapToGlobal(visualRect(current).center()));
}

void ProgramTreePanel::openMenu(const QModelIndex& index, const QPoint& globalPos) {
    if (!index.isValid() || !selectIfNeeded(index))
        return;
    QMenu* menu = ProgramTreeModel::isProgram(index) ? rootMenu_ : itemMenu_;
    // Some platforms send a context menu event for the menu key as well as the key itself.
    if (menu->isVisible())
        return;
    menu->popup(globalPos);
}
