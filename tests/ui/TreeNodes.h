#pragma once

#include <QAbstractItemModel>
#include <QStringList>
#include <QTest>
#include <QTreeView>

#include <vector>

// The program tree's nodes as a person sees them: the root, then one node per item.
namespace TreeNodes {

inline QModelIndex root(const QTreeView* tree) {
    return tree->model()->index(0, 0);
}
// Item `i`'s node, or the root for -1.
inline QModelIndex node(const QTreeView* tree, int i) {
    return i < 0 ? root(tree) : tree->model()->index(i, 0, root(tree));
}
inline int count(const QTreeView* tree) {
    return tree->model()->rowCount(root(tree));
}
inline QString label(const QModelIndex& index) {
    return index.data().toString();
}
inline bool ticked(const QModelIndex& index) {
    return index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
}
inline QStringList labels(const QTreeView* tree) {
    QStringList out;
    for (int i = 0; i < count(tree); ++i)
        out.append(label(node(tree, i)));
    return out;
}
inline std::vector<bool> boxes(const QTreeView* tree) {
    std::vector<bool> out;
    for (int i = 0; i < count(tree); ++i)
        out.push_back(ticked(node(tree, i)));
    return out;
}
inline void click(QTreeView* tree, int i, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(tree->viewport(), button, {}, tree->visualRect(node(tree, i)).center());
}

} // namespace TreeNodes
