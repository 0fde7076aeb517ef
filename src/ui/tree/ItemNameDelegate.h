#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Edits an item's name in place in the program tree. The typed name goes to the program, which
// may refuse it, never straight into the tree: the label only ever shows the name the item has.
class ItemNameDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Store = std::function<void(const QModelIndex& index, const QString& name)>;

    explicit ItemNameDelegate(Store store, QObject* parent = nullptr);

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    Store store_;
};
