#pragma once

#include <QAbstractItemModel>
#include <QIcon>

#include <array>
#include <functional>

class ProgramDocument;

// The program as a tree for the view: one root row, the program, with one child row per item in
// playing order. It shows the document and never holds anything of its own: every change the
// view asks for becomes an edit of the document, so it is one step of the undo history.
class ProgramTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int kIconSize = 16;

    // Runs a click on a check box (mouse, Space, a screen reader); false when nothing changed.
    using Toggle = std::function<bool(const QModelIndex& index)>;
    // Takes dropped items or files, to go before the item at `place` (the end when past it).
    using Drop = std::function<bool(const QMimeData* data, Qt::DropAction action, int place)>;

    // The document must outlive the model.
    explicit ProgramTreeModel(ProgramDocument& document, QObject* parent = nullptr);

    QModelIndex programIndex() const;
    QModelIndex itemIndex(int row) const;
    // The item's row; -1 for the root or no index.
    static int rowOf(const QModelIndex& index);
    static bool isProgram(const QModelIndex& index);

    void setToggle(Toggle toggle) { toggle_ = std::move(toggle); }
    void setDrop(Drop drop) { drop_ = std::move(drop); }
    // What screen readers call the one column.
    void setTitle(const QString& title);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

private:
    void follow();
    void programChanged();

    ProgramDocument& document_;
    Toggle toggle_;
    Drop drop_;
    std::array<QIcon, 5> icons_; // by item type, then the root's
    QString title_;
};
