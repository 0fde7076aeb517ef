/*
 * Puts the FileChooser interface onto Qt's file dialogs. Program files are filtered to .xml;
 * pictures to .gif for animations and .bmp otherwise. Each method returns the chosen path, or an
 * empty string when the user cancels.
 */
#include "ui/QtFileChooser.h"

#include <QDir>
#include <QFileDialog>

QString QtFileChooser::openProgram(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        QStringLiteral("Program file(*.xml *.XML)"));
}

QString QtFileChooser::saveProgram(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, QString(), folder, QStringLiteral("program file(*.xml *.XML)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets .xml.
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    // Proposes this name in the given folder.
    dialog.selectFile(QStringLiteral("default.xml"));
    // The dialog asks before replacing a file (Qt's default for a save dialog).
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtFileChooser::openPicture(QWidget* parent, ItemType type) {
    const QString filter = type == ItemType::Animation ? QStringLiteral("Image file(*.gif *.GIF)")
                                                       : QStringLiteral("Image file(*.bmp *.BMP)");
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}
