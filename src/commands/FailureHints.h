#pragma once

#include "commands/CommandStatus.h"
#include "link/CardOpenFailure.h"
#include "link/ParameterReply.h"

#include <QStringList>

#include <optional>

struct ScreenPara;
class UiText;

// What a failed card command's status leaves open: whether the card could be opened at all and
// what it reported.
struct FailureFacts {
    CommandStatus status = CommandStatus::None;
    bool openFailed = false;                                // the card could not be opened
    std::optional<ParameterReply> handshake;                // what the card reported in its handshake
    std::optional<ParameterReply> impossibleScreen;         // parameters no card can have, if sent
    CardOpenFailure openFailure = CardOpenFailure::Unknown; // why, when the card could not be opened
};

// What to tell the user after a card command failed, beyond the status message: the likely causes
// and the next step, in the language of `texts`. Both the editor and the command line say these.
class FailureHints {
public:
    // Lines after the status message; none when the message says it all. `iniPath` is the
    // settings file the advice names.
    static QStringList explain(const FailureFacts& facts, const ScreenPara& screen, const QString& iniPath,
                               const UiText& texts);
    // Why no card could be found or opened: the first line ends with its lead-in to the causes,
    // each following line is one cause.
    static QStringList cannotOpen(const UiText& texts);
    // The same with only the cause that `reason` points to, when it points to one.
    static QStringList cannotOpen(const UiText& texts, CardOpenFailure reason);
};
