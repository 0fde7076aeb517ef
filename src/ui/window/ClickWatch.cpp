#include "ui/window/ClickWatch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

ClickWatch::ClickWatch(QWidget* window, std::function<void()> onClick, QObject* parent)
    : QObject(parent), window_(window), onClick_(std::move(onClick)) {}

ClickWatch::~ClickWatch() {
    disarm();
}

// Children take their presses before the window sees them, so the watch listens to the whole
// application, and only while armed.
void ClickWatch::arm() {
    if (armed_)
        return;
    armed_ = true;
    QCoreApplication::instance()->installEventFilter(this);
}

void ClickWatch::disarm() {
    if (!armed_)
        return;
    armed_ = false;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool ClickWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (armed_ && widget && window_ && widget->window() == window_->window()) {
            disarm();
            onClick_();
        }
    }
    return QObject::eventFilter(watched, event);
}
