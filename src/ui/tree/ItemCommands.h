#pragma once

#include "program/ProgramItem.h"

#include <QObject>

#include <vector>

class FileChooser;
class ItemPanel;
class ProgramDocument;
class ProgramTreePanel;
class QMimeData;

// The commands on the program's items, each one step of the document's history: add, delete,
// move, the Edit menu and what is dropped on the tree. The panel's values are stored into the
// shown item first, and a command whose store was refused does nothing.
class ItemCommands : public QObject {
    Q_OBJECT
public:
    // All must outlive the commands.
    ItemCommands(ProgramTreePanel& tree, ProgramDocument& document, ItemPanel& panel, FileChooser& files);

    void addItem(ItemType type); // images and animations ask for their file first
    void deleteSelected();
    void moveUp();
    void moveDown();
    // The Edit menu. With the keyboard in a text box, they are the box's own.
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void duplicate();
    // Items or files dropped or pasted, to go before the item at `place`. Items dragged within
    // this program move (one step); others come as copies; a program file is handed on to open.
    bool takeDrop(const QMimeData* data, Qt::DropAction action, int place);
    // The selected picture or animation item's file becomes `path`.
    void changeFile(const QString& path);

signals:
    // A program file was dropped: it opens as File > Open would.
    void programDropped(const QString& path);

private:
    void move(int by);
    void insert(int place, std::vector<ProgramItem> items);

    ProgramTreePanel& tree_;
    ProgramDocument& document_;
    ItemPanel& panel_;
    FileChooser& files_;
};
