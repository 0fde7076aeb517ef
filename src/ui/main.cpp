#include "app/AppSettings.h"
#include "app/AppVersion.h"
#include "app/EditorInstance.h"
#include "app/UiText.h"
#include "ui/window/MainWindow.h"
#include "ui/window/QuitSignals.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The window as it was before it was minimised, in front and with the keyboard.
void bringToFront(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void sayOtherIsSilent(const EditorInstance& instance, const AppSettings& settings) {
    UiText texts(settings.shareFolder);
    texts.loadUiTexts(settings.language);
    QMessageBox::warning(nullptr, AppVersion::windowTitle(),
                         texts.lookup(QStringLiteral("editorNotAnswering"))
                             .arg(settings.userFolder)
                             .arg(instance.holderProcess()));
}

} // namespace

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
    // Two editors on one folder would overwrite each other's program, settings and screen list.
    // The settings are read (and the folders made, as the window does) first, so the folder is
    // known by its real path from the very first start on.
    AppSettings settings;
    settings.loadSettings();
    EditorInstance instance(settings.userFolder);
    switch (instance.claim()) {
    case EditorInstance::Claim::First:
        break;
    case EditorInstance::Claim::OtherRaised:
        return 0;
    case EditorInstance::Claim::OtherSilent:
        sayOtherIsSilent(instance, settings);
        return 1;
    }
    MainWindow window;
    QObject::connect(&instance, &EditorInstance::raiseRequested, &window,
                     [&window] { bringToFront(window); });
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
