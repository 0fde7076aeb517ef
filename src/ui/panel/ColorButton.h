#pragma once

#include <QColor>
#include <QPushButton>

#include <functional>

// A button that shows a colour and lets the user pick another (Qt's colour dialog).
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    // Asks for a colour, starting from the current one; an invalid colour means cancelled.
    using Picker = std::function<QColor(const QColor& current, QWidget* parent)>;

    explicit ColorButton(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    // Shows the colour; reports nothing.
    void setColor(const QColor& color);
    // Tests answer the dialog themselves.
    void setPicker(Picker picker) { picker_ = std::move(picker); }

signals:
    // The user picked a colour (also the same one again); not sent for a cancelled dialog.
    void colorPicked(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pick();

    QColor color_ = Qt::red;
    Picker picker_;
};
