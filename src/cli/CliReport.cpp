/*
 * Keeps the single report of a dravikctl run, which the run fills while it works and prints at its
 * end. begin() resets the status and the reason and seeds the JSON object with every key the
 * command's ends carry, as null or empty arrays. set(), setStatus(), noteReason() and addWarning()
 * then fill it. end() takes the status from the exit code when none was set, prints the compact
 * line with --json, and flushes and closes stdout. begin() must come first, since it overwrites
 * what the others stored, and nothing can go to stdout after end().
 */
#include "cli/CliReport.h"

#include "cli/CliExit.h"
#include "cli/CliOutput.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The commands that open the card; their reports also get card, cards and an empty hints array.
bool talksToCard(CliCommand c) {
    switch (c) {
    case CliCommand::Show:
    case CliCommand::Send:
    case CliCommand::CheckTime:
    case CliCommand::Initial:
    case CliCommand::SearchScreen:
    case CliCommand::GetPara:
    case CliCommand::SendPara:
        return true;
    default:
        return false;
    }
}

} // namespace

// A function-local static, made on the first call and shared by every caller for the rest of the
// process.
CliReport& CliReport::current() {
    static CliReport report;
    return report;
}

void CliReport::begin(CliCommand command, bool json, bool quiet) {
    command_ = command;
    json_ = json;
    quiet_ = quiet;
    status_.clear();
    hasReason_ = false;
    object_ = keysOf(command);
}

QJsonObject CliReport::keysOf(CliCommand command) {
    const QJsonValue none;
    // Every command, None included, carries command, status and message, so even a line that names
    // no command prints them; None gets a null command name.
    QJsonObject keys{{QStringLiteral("command"), command == CliCommand::None ? none : commandName(command)},
                     {QStringLiteral("status"), none},
                     {QStringLiteral("message"), none}};
    // Inserts each name with a null value.
    const auto add = [&keys, &none](std::initializer_list<const char*> names) {
        for (const char* name : names)
            keys.insert(QLatin1String(name), none);
    };
    if (command == CliCommand::List)
        keys.insert(QStringLiteral("cards"), QJsonArray());
    if (command == CliCommand::Help)
        add({"help"});
    if (talksToCard(command)) {
        add({"card", "cards"});
        keys.insert(QStringLiteral("hints"), QJsonArray());
    }
    // The groups below overlap, so a command's keys are their union: Show, for one, gets card,
    // cards, hints, bytes, blocks, screen, warnings, resentBlocks, output, records and pages.
    const bool compiles = command == CliCommand::Show || command == CliCommand::Send ||
                          command == CliCommand::Encode || command == CliCommand::Render;
    if (compiles) {
        add({"bytes", "blocks", "screen"});
        keys.insert(QStringLiteral("warnings"), QJsonArray());
    }
    if (command == CliCommand::Show || command == CliCommand::Send)
        add({"resentBlocks"});
    if (command == CliCommand::Show || command == CliCommand::Encode || command == CliCommand::Render)
        add({"output"});
    if (command == CliCommand::Show || command == CliCommand::Render)
        add({"records", "pages"});
    if (command == CliCommand::GetPara || command == CliCommand::SearchScreen)
        add({"parameters"});
    if (command == CliCommand::SearchScreen)
        add({"settingsSaved"});
    return keys;
}

// Only four exit codes have a status of their own; every other code reads as failed.
QString CliReport::statusOfExit(int exit) {
    switch (exit) {
    case kExitOk:
        return QStringLiteral("ok");
    case kExitUsage:
        return QStringLiteral("bad-input");
    case kExitUnconfirmed:
        return QStringLiteral("unconfirmed");
    case kExitUnanswered:
        return QStringLiteral("sent-without-confirmation");
    default:
        return QStringLiteral("failed");
    }
}

void CliReport::setStatus(const QString& status) {
    if (status_.isEmpty())
        status_ = status;
}

void CliReport::noteReason(const QString& reason) {
    // Only the first reason counts, and it becomes the message only while message is still null,
    // so an earlier setMessage() wins over it.
    if (hasReason_)
        return;
    hasReason_ = true;
    if (object_.value(QStringLiteral("message")).isNull())
        setMessage(reason);
}

void CliReport::addWarning(const QString& warning) {
    // The array is copied out, appended to and stored back, because value() returns a copy; for a
    // command without a warnings key this creates the key.
    QJsonArray warnings = object_.value(QStringLiteral("warnings")).toArray();
    warnings.append(warning);
    object_.insert(QStringLiteral("warnings"), warnings);
}

int CliReport::end(int exit) {
    if (status_.isEmpty())
        status_ = statusOfExit(exit);
    if (json_) {
        object_.insert(QStringLiteral("status"), status_);
        printLine(stdout, QString::fromUtf8(QJsonDocument(object_).toJson(QJsonDocument::Compact)));
    }
    // What stdio still holds is written at the close; a failure there is as much a failure.
    errno = 0;
    // fflush writes what stdio still buffers, and ferror also catches a failed write made earlier.
    const bool flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
    // An error recorded by printLine is preferred over this flush's errno, since it is the first
    // failure.
    int error = flushed ? 0 : (stdoutError() != 0 ? stdoutError() : errno);
    if (std::fclose(stdout) != 0 && error == 0)
        error = errno != 0 ? errno : EIO;
    // EIO stands in when the failure left errno at 0, so the failure is still reported.
    if (!flushed && error == 0)
        error = EIO;
    if (error != 0) {
        // A write failure replaces the command's own exit with kExitCardFailed, even after a run
        // that succeeded.
        std::fprintf(stderr, "dravikctl: cannot write to standard output: %s\n", std::strerror(error));
        return kExitCardFailed;
    }
    return exit;
}
