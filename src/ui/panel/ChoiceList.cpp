/*
 * A non-editable combo box whose width hint comes from measuring every entry's text and letting
 * the style wrap its frame and arrow around the widest. Each change to the model calls
 * updateGeometry so the layout asks again, and the minimum hint equals the hint, so no layout
 * squeezes it narrower.
 */
#include "ui/panel/ChoiceList.h"

#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

ChoiceList::ChoiceList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    // Qt's own fitting to the contents resizes the list behind its layout's back.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto refit = [this] { updateGeometry(); };
    connect(model(), &QAbstractItemModel::rowsInserted, this, refit);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, refit);
    connect(model(), &QAbstractItemModel::dataChanged, this, refit);
    connect(model(), &QAbstractItemModel::modelReset, this, refit);
}

QSize ChoiceList::sizeHint() const {
    const QSize base = QComboBox::sizeHint();
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, fontMetrics().horizontalAdvance(itemText(i)));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QSize room(widest, fontMetrics().height());
    const QSize fitted = style()->sizeFromContents(QStyle::CT_ComboBox, &option, room, this);
    // Only the width can grow past Qt's own hint; the height always stays the base height.
    return QSize(std::max(base.width(), fitted.width()), base.height());
}

QSize ChoiceList::minimumSizeHint() const {
    return sizeHint();
}
