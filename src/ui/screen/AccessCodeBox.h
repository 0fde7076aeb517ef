#pragma once

#include <QLineEdit>

// The box the access code is typed into unseen: as wide as the code's characters shown as dots.
class AccessCodeBox : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kLength = 6;
    // The width the classic window gives it, which a larger font may exceed.
    static constexpr int kPreferredWidth = 50;

    explicit AccessCodeBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
