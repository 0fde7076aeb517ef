#pragma once

#include "cli/CliCommand.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// How one dravikctl run ends. Whatever part of a command learns a fact of the end (a status, a
// size, the card) puts it here; the run's end prints it as one JSON line with --json, so a script
// gets exactly one line on stdout whatever went wrong, and every status of a command carries the
// same keys (null where a value is not known).
class CliReport {
public:
    // The one report of this process.
    static CliReport& current();

    // Starts the report of `command` (None for a line that names none) with its keys empty.
    void begin(CliCommand command, bool json, bool quiet);
    bool json() const { return json_; }
    // --quiet: nothing but errors and the data asked for.
    bool quiet() const { return quiet_; }

    void set(const QString& key, const QJsonValue& value) { object_.insert(key, value); }
    QJsonValue value(const QString& key) const { return object_.value(key); }
    // The first status set wins: the first failure is the one a script acts on.
    void setStatus(const QString& status);
    QString status() const { return status_; }
    // The message of the end; the first reason given, unless set.
    void setMessage(const QString& message) { object_.insert(QStringLiteral("message"), message); }
    void noteReason(const QString& reason);
    void addWarning(const QString& warning);

    // The keys every end of `command` carries, empty.
    static QJsonObject keysOf(CliCommand command);
    // The status an end with `exit` has when nothing more precise was said.
    static QString statusOfExit(int exit);

    // Prints the JSON line if asked for, then makes sure stdout took everything: a write error
    // (a full disk, a closed pipe) is a failure of the command. Returns the exit status.
    int end(int exit);

private:
    CliCommand command_ = CliCommand::None;
    bool json_ = false;
    bool quiet_ = false;
    QString status_;
    bool hasReason_ = false;
    QJsonObject object_;
};
