#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Calls back on the next mouse press anywhere in one window, once per arm(). The press goes on
// to whatever it was meant for.
class ClickWatch : public QObject {
    Q_OBJECT
public:
    // `window`: any widget of the window watched; not owned.
    ClickWatch(QWidget* window, std::function<void()> onClick, QObject* parent = nullptr);
    ~ClickWatch() override;

    void arm();
    void disarm();
    bool armed() const { return armed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> onClick_;
    bool armed_ = false;
};
