#include "ui/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dravik"));
    QApplication::setDesktopFileName(QStringLiteral("dravik"));
    MainWindow window;
    window.show();
    return QApplication::exec();
}
