/*
 * Stores the program before it is closed or replaced. target() names the file, SaveDecision says
 * whether that file may simply be written or needs a question, and questionFor turns that step
 * into text. When someone is there to answer, resolve loops on StoreQuestion until the program is
 * stored, dropped or the close is cancelled. Unattended, a program that may not replace its file
 * goes to a time-stamped copy beside it. Successful saves record the file in AppSettings.
 */
#include "ui/window/ProgramSaver.h"

#include "app/AppSettings.h"
#include "app/UiText.h"
#include "program/ProgramDocument.h"
#include "program/SaveDecision.h"
#include "ui/window/FileChooser.h"
#include "ui/window/StoreQuestion.h"

#include <QDateTime>
#include <QFileInfo>
#include <QWidget>

#include <cstdio>

namespace {

// Where a program goes that may not replace its file and cannot ask: a new file beside it.
QString recoveryPath(const QString& target) {
    // Keeps the folder and the name up to its last dot, so "prog.v2.xml" becomes "prog.v2", then a
    // "-yyyyMMdd-hhmmss" stamp with one-second resolution, then ".xml".
    const QFileInfo info(target);
    return info.absolutePath() + u'/' + info.completeBaseName() +
           QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-hhmmss")) + QStringLiteral(".xml");
}

} // namespace

ProgramSaver::ProgramSaver(ProgramDocument& document, AppSettings& settings, const UiText& texts,
                           FileChooser& files, QWidget& window)
    : document_(document), settings_(settings), texts_(texts), files_(files), window_(window) {}

QString ProgramSaver::refusalText(const QString& path, const ProgramFileRead& read) const {
    QString why;
    // Refusal::None leaves the reason empty; the message still names the path.
    switch (read.refusal) {
    case ProgramFileRead::Refusal::None:
        break;
    case ProgramFileRead::Refusal::Missing:
        why = texts_.lookup(QStringLiteral("reasonMissing"));
        break;
    case ProgramFileRead::Refusal::Unreadable:
        why = texts_.lookup(QStringLiteral("reasonUnreadable")).arg(read.detail);
        break;
    case ProgramFileRead::Refusal::TooLarge:
        why = texts_.lookup(QStringLiteral("reasonTooLarge"));
        break;
    case ProgramFileRead::Refusal::NotXml:
        why = texts_.lookup(QStringLiteral("reasonNotXml")).arg(read.detail);
        break;
    case ProgramFileRead::Refusal::NotProgram:
        why = texts_.lookup(QStringLiteral("reasonNotProgram"));
        break;
    }
    // The leading tab centres the message in the status pane.
    return u'\t' + texts_.lookup(QStringLiteral("programNotOpened")).arg(path, why);
}

QString ProgramSaver::target() const {
    return document_.path().isEmpty() ? settings_.programFolder + QStringLiteral("default.xml")
                                      : document_.path();
}

bool ProgramSaver::storeFirst(FileFailures* failures) {
    const QString target = this->target();
    const SaveDecision::Step step = SaveDecision::beforeReplacing(document_, target);
    // A Nothing step from SaveDecision ends here with success and no write.
    if (step == SaveDecision::Step::Nothing)
        return true;
    const QString question = questionFor(step);
    QString reason;
    // A non-empty question means writing over the target would lose what its file holds; with
    // someone to answer, they settle it with overwrite offered.
    if (!question.isEmpty()) {
        if (!unattended_)
            return resolve(question, true, target);
        // Unattended, the target is left alone and the close goes on (true) whether or not the
        // copy is written; a failure is reported only through failures.
        const QString aside = recoveryPath(target);
        if (document_.saveCopy(aside, &reason)) {
            std::fprintf(stderr, "dravik: %s was left as it is; the program was stored in %s\n",
                         qUtf8Printable(target), qUtf8Printable(aside));
            return true;
        }
        if (failures)
            failures->push_back({aside, reason});
        return true;
    }
    // Steps without a question write straight over the target; only a successful write makes it
    // the remembered file.
    if (document_.save(target, &reason)) {
        settings_.xmlFileName = target;
        return true;
    }
    if (failures) {
        failures->push_back({target, reason});
        return true;
    }
    // With no list and no one to ask, the close proceeds even though nothing was written.
    if (unattended_)
        return true;
    // Overwrite is not offered, since writing the target has just failed.
    return resolve(failedText({target, reason}), false, target);
}

QString ProgramSaver::failedText(const FileFailure& failure) const {
    return texts_.lookup(QStringLiteral("closeUnsaved")).arg(failure.path, failure.reason);
}

bool ProgramSaver::resolve(QString question, bool offerOverwrite, const QString& target) {
    // Each pass asks once; a failed save swaps in the failure text and drops the overwrite choice,
    // so the loop ends only on Discard, Cancel or a successful write.
    for (;;) {
        const StoreQuestion::Answer answer =
            StoreQuestion::ask(&window_, question, texts_, true, offerOverwrite);
        if (answer == StoreQuestion::Answer::Discard)
            return true;
        if (answer == StoreQuestion::Answer::Cancel)
            return false;
        if (answer == StoreQuestion::Answer::SaveAs) {
            const QString path = files_.saveProgram(&window_, settings_.programFolder);
            // An empty path means the file dialog was dismissed; the same question is asked again.
            if (path.isEmpty())
                continue;
            QString reason;
            if (document_.saveCopy(path, &reason)) {
                takeFile(path);
                return true;
            }
            question = failedText({path, reason});
            offerOverwrite = false;
            continue;
        }
        // Any other answer is taken as overwriting target.
        QString reason;
        if (document_.save(target, &reason)) {
            settings_.xmlFileName = target;
            return true;
        }
        question = failedText({target, reason});
        offerOverwrite = false;
    }
}

bool ProgramSaver::saveCopyAsked() {
    const QString path = files_.saveProgram(&window_, settings_.programFolder);
    QString reason;
    // A dismissed dialog and a failed write both give false; the reason is dropped.
    if (path.isEmpty() || !document_.saveCopy(path, &reason))
        return false;
    takeFile(path);
    // Unlike the other success paths in this class, this one also writes the settings out.
    settings_.saveSettings();
    return true;
}

QString ProgramSaver::saveQuestion() const {
    return questionFor(SaveDecision::beforeSaving(document_));
}

// Questions are only asked about the program's own file.
QString ProgramSaver::questionFor(SaveDecision::Step step) const {
    switch (step) {
    case SaveDecision::Step::AskUnread:
        // The path fills the first placeholder, then the count of unread elements fills the next.
        return texts_.lookup(QStringLiteral("askUnread"))
            .arg(document_.path())
            .arg(document_.unreadElements());
    case SaveDecision::Step::AskChanged:
        return texts_.lookup(QStringLiteral("askChanged")).arg(document_.path());
    case SaveDecision::Step::Nothing:
    case SaveDecision::Step::Store:
        break;
    }
    return {};
}

void ProgramSaver::takeFile(const QString& path) {
    settings_.xmlFileName = path;
    // The trailing slash lets target() append "default.xml" directly.
    settings_.programFolder = QFileInfo(path).absolutePath() + u'/';
}
