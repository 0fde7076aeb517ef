#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

// SIGTERM, SIGINT and SIGHUP as a Qt signal on the main thread. The handler only writes the
// signal's number into a socket pair, which is all a signal handler may safely do; the event
// loop reads it. A signal that was ignored when the program started (nohup) stays ignored.
// One object at a time; its end gives the signals their previous actions back.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // Ends the open dialogs, then closes `window` from the event loop, with its close steps.
    static void closeWindow(QWidget& window);

signals:
    void received(int signal);

private:
    void readSignals();

    QSocketNotifier* notifier_ = nullptr;
};
