/*
 * Turns what a card session reports into the user's language. For a job or end status, the code
 * picks a StatusMessage and looks its text up in UiText. Refusals and two kinds of link trouble
 * use keyed lookups instead, with a leading tab that centres the text. After a send that had to
 * repeat blocks, the end message gets a plural count of them.
 */
#include "commands/CardWords.h"

#include "app/StatusMessage.h"
#include "app/UiText.h"
#include "commands/CardOutcome.h"

namespace {

StatusMessage runningMessage(CardJob job) {
    switch (job) {
    case CardJob::CheckTime:
        return StatusMessage::SettingClock;
    case CardJob::SearchScreen:
        return StatusMessage::Searching;
    case CardJob::Send:
        return StatusMessage::Sending;
    case CardJob::Initial:
        return StatusMessage::Initialising;
    case CardJob::GetPara:
        return StatusMessage::ReadingParameters;
    case CardJob::SendPara:
        return StatusMessage::SendingParameters;
    // None has no running message of its own, so it leaves the switch and shows the send's
    // message.
    case CardJob::None:
        break;
    }
    return StatusMessage::Sending;
}

// The status message each end status shows.
StatusMessage endMessage(CommandStatus status) {
    switch (status) {
    // Both refusals come from address 255 and share one message.
    case CommandStatus::ParaRefused:
    case CommandStatus::SearchRefused:
        return StatusMessage::NeedsCardAddress;
    case CommandStatus::NoReply:
        return StatusMessage::NoReply;
    case CommandStatus::ParaSent:
        return StatusMessage::ParametersSent;
    case CommandStatus::ParaRead:
        return StatusMessage::ParametersRead;
    case CommandStatus::TimeSet:
        return StatusMessage::ClockSet;
    case CommandStatus::ProgramSent:
        return StatusMessage::ProgramSent;
    case CommandStatus::Initialised:
        return StatusMessage::Initialised;
    case CommandStatus::ScreenFound:
        return StatusMessage::ScreenFound;
    case CommandStatus::ProgramTooLarge:
        return StatusMessage::ProgramTooLarge;
    case CommandStatus::ProgramUnconfirmed:
        return StatusMessage::ProgramUnconfirmed;
    // LinkFailed, GeometryRefused, None and Stopped all land here and show the link-failed
    // message; ended() never passes Stopped.
    default:
        return StatusMessage::LinkFailed;
    }
}

} // namespace

QString CardWords::running(CardJob job, const UiText& texts) {
    return texts.message(runningMessage(job));
}

QString CardWords::refused(CardRefusal why, const QString& detail, const UiText& texts) {
    switch (why) {
    case CardRefusal::Busy:
        return u'\t' + texts.lookup(QStringLiteral("busy"));
    case CardRefusal::NothingToSend:
        return texts.message(StatusMessage::NothingToSend);
    case CardRefusal::ItemFile:
        // The detail, which names the item and its file, fills the looked-up text's placeholder.
        return u'\t' + texts.lookup(QStringLiteral("sendRefused")).arg(detail);
    }
    // This is reached only by a value outside the enum, which gets an empty text.
    return {};
}

QString CardWords::ended(const CardOutcome& outcome, const UiText& texts) {
    if (outcome.status == CommandStatus::Stopped)
        return {};
    // Other link troubles, a port that is not USB or a card that would not open, fall through to
    // the generic link-failed message.
    if (outcome.status == CommandStatus::LinkFailed) {
        // The link was held: no fault of the card, and the message says what to do.
        if (outcome.trouble == LinkTrouble::Busy)
            return u'\t' + texts.lookup(QStringLiteral("busy"));
        // Found and opened, then silent: another thing than a card that is not there.
        if (outcome.trouble == LinkTrouble::NoHandshake)
            return u'\t' + texts.lookup(QStringLiteral("cardSilent"));
    }
    QString message = texts.message(endMessage(outcome.status));
    // A suffix only follows a send that went through or went unconfirmed. For example, with
    // resentBlocks 3 the message becomes the end text, then " (", then the plural form for 3
    // filled with "3", then ")".
    if (outcome.job == CardJob::Send && outcome.resentBlocks > 0 &&
        (outcome.status == CommandStatus::ProgramSent || outcome.status == CommandStatus::ProgramUnconfirmed))
        message += QStringLiteral(" (") +
                   UiText::fill(texts.plural(QStringLiteral("resentBlocks"), outcome.resentBlocks),
                                {QString::number(outcome.resentBlocks)}) +
                   u')';
    return message;
}
