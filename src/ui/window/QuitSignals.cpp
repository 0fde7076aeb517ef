/*
 * Turns SIGTERM, SIGINT and SIGHUP into Qt's received signal. The handler writes each signal's
 * number as one byte into a socket pair. A QSocketNotifier on the other end then runs readSignals
 * on the main thread. The pair and the saved actions are file-level state shared by the one
 * object, and its destructor puts back the actions it replaced.
 */
#include "ui/window/QuitSignals.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <array>
#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

int pair[2] = {-1, -1};
std::array<struct sigaction, kSignals.size()> previous{};
std::array<bool, kSignals.size()> caught{};

void onSignal(int signal) {
    // write may change errno, and the interrupted code may be reading it.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(pair[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    // Non-blocking, so a full pair makes the handler's write fail instead of hanging, and the read
    // loop stops once the pair is empty. If the pair cannot be made, no handler is installed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0)
        return;
    notifier_ = new QSocketNotifier(pair[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::readSignals);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        caught[i] = false;
        // An ignored signal or a failed query leaves the action as it was, and caught stays false
        // so the destructor leaves it alone.
        if (::sigaction(kSignals[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN)
            continue;
        caught[i] = ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

QuitSignals::~QuitSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        if (caught[i])
            ::sigaction(kSignals[i], &previous[i], nullptr);
        caught[i] = false;
    }
    // The notifier goes before the descriptor it watches is closed.
    delete notifier_;
    for (int& fd : pair) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void QuitSignals::readSignals() {
    std::array<unsigned char, 16> bytes{};
    ssize_t n = 0;
    while ((n = ::read(pair[0], bytes.data(), bytes.size())) > 0) {
        for (ssize_t i = 0; i < n; ++i)
            emit received(bytes[static_cast<std::size_t>(i)]);
    }
}

void QuitSignals::closeWindow(QWidget& window) {
    // A dialog runs its own event loop: end it first, or the close would wait behind it.
    // A few at most are ever stacked; the bound keeps a dialog that will not close from looping.
    for (int i = 0; i < 8; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == &window || !modal->close())
            break;
    }
    QMetaObject::invokeMethod(
        &window, [&window] { window.close(); }, Qt::QueuedConnection);
}
