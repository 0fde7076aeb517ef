#include "ui/window/QtFileChooser.h"

#include "app/UiText.h"

#include <QDir>
#include <QFileDialog>

QString QtFileChooser::filter(const char* key, const char* patterns) const {
    // Qt finds the patterns in the brackets at the end, whatever words come before them.
    return texts_.lookup(QString::fromLatin1(key)) + u'(' + QLatin1String(patterns) + u')';
}

QString QtFileChooser::openProgram(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter("programFiles", "*.xml *.XML"));
}

QString QtFileChooser::saveProgram(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, QString(), folder, filter("programFiles", "*.xml *.XML"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    dialog.selectFile(QStringLiteral("default.xml"));
    // The dialog asks before replacing a file (Qt's default for a save dialog).
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtFileChooser::openPicture(QWidget* parent, ItemType type) {
    return QFileDialog::getOpenFileName(
        parent, QString(), QString(),
        filter("imageFiles", type == ItemType::Animation ? "*.gif *.GIF" : "*.bmp *.BMP"));
}
