#include "ui/MainWindow.h"
#include "ui/QuitSignals.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Without a display Qt would abort, with a core dump; say so in one line instead.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fputs("dravik: no display to show the editor on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                   "without a desktop use the command-line companion: dravikctl --help\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dravik"));
    QApplication::setDesktopFileName(QStringLiteral(DRAVIK_APP_ID));
    MainWindow window;
    // The end of the desktop session, a Ctrl+C or a kill close the window as the user would, so
    // the program, the settings and the screen set-ups are saved.
    QuitSignals quit;
    QObject::connect(&quit, &QuitSignals::received, &window, [&window] {
        // Nobody may be there to answer: store what can be stored and end.
        window.stopAsking();
        QuitSignals::closeWindow(window);
    });
    window.show();
    return QApplication::exec();
}
