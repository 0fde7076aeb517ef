#pragma once

#include <QComboBox>

// A drop-down list to pick from, without typing, at least as wide as its widest entry: no entry is
// ever cut when it is chosen, whatever the language and the font. It grows in its layout as its
// entries change.
class ChoiceList : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceList(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
