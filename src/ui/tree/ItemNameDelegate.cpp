/*
 * Hands the text typed into a line-edit editor to the stored callback instead of writing it into
 * the model.
 */
#include "ui/tree/ItemNameDelegate.h"

#include <QLineEdit>

#include <utility>

ItemNameDelegate::ItemNameDelegate(Store store, QObject* parent)
    : QStyledItemDelegate(parent), store_(std::move(store)) {}

void ItemNameDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    if (const auto* line = qobject_cast<QLineEdit*>(editor))
        store_(index, line->text());
}
