#pragma once

#include "base/FileFailure.h"
#include "program/SaveDecision.h"

#include <QString>

struct AppSettings;
class FileChooser;
class ProgramDocument;
struct ProgramFileRead;
class QWidget;
class UiText;

// Stores the program where a close stores it (its file, or "default.xml" in the program folder)
// before something closes or replaces it, asking the person only where that would lose what its
// file holds or where the file could not be written. Unattended (a quit signal, the session's
// end), it asks nothing: a program that may not replace its file goes to a new file beside it.
class ProgramSaver {
public:
    // Everything given must outlive the saver; `window` is the parent of its questions.
    ProgramSaver(ProgramDocument& document, AppSettings& settings, const UiText& texts, FileChooser& files,
                 QWidget& window);

    void setUnattended(bool unattended) { unattended_ = unattended; }
    bool unattended() const { return unattended_; }

    // Where the program is stored when it is closed or replaced.
    QString target() const;
    // Stores the program before it is closed or replaced. Failures go into `failures` when given,
    // else the person is asked. False when the person cancelled: the program must then stay.
    bool storeFirst(FileFailures* failures = nullptr);
    // Asks `question` until the program is stored (Save as; Save over `target` when
    // `offerOverwrite`) or given up (Discard: true) or the person cancels (false).
    bool resolve(QString question, bool offerOverwrite, const QString& target);
    // Save as from a question: true once the program is in the chosen file.
    bool saveCopyAsked();
    // The question for a program the Save command may not simply write; empty when it may.
    QString saveQuestion() const;
    QString failedText(const FileFailure& failure) const;
    // The status message for a file Open refused.
    QString refusalText(const QString& path, const ProgramFileRead& read) const;
    // The program's file is now `path`: the settings name it and its folder is offered next.
    void takeFile(const QString& path);

private:
    QString questionFor(SaveDecision::Step step) const;

    ProgramDocument& document_;
    AppSettings& settings_;
    const UiText& texts_;
    FileChooser& files_;
    QWidget& window_;
    bool unattended_ = false;
};
