#include "cli/CliHome.h"

#include "cli/SettingsFileCheck.h"

#include <QDir>
#include <QFileInfo>

bool CliHome::load(const QString& folder, QString* error) {
    if (const QFileInfo info(folder); !folder.isEmpty() && !info.isDir()) {
        if (error) {
            const QString what = !info.exists()  ? QStringLiteral("does not exist")
                                 : info.isFile() ? QStringLiteral("is a file, not a folder")
                                                 : QStringLiteral("is not a folder");
            *error = QStringLiteral("home folder '%1' %2").arg(folder, what);
        }
        return false;
    }
    // The data and user folders are the editor's to make; a command only reads them.
    settings_.loadSettings(folder, false);
    if (const QString problem = SettingsFileCheck::problem(settings_.iniPath); !problem.isEmpty()) {
        settingsFailed_ = true;
        if (error)
            *error = problem;
        return false;
    }
    // A home that holds only settings and data still speaks the configured language: the
    // program's own language files stand in for its missing ones.
    QString textFolder = settings_.shareFolder;
    const QString file = UiText::languageFile(UiText::resolveLanguage(settings_.language));
    if (!file.isEmpty() && !QFileInfo(QDir(textFolder).filePath(file)).isFile())
        textFolder = AppFolders::current().shareFolder;
    texts_ = std::make_unique<UiText>(textFolder);
    texts_->loadUiTexts(settings_.language);
    return true;
}

QString CliHome::message(StatusMessage m) const {
    QString text = texts_ ? texts_->message(m) : QString();
    while (text.startsWith(u'\t'))
        text.remove(0, 1);
    return text;
}
