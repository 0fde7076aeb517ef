/*
 * Builds the lines shown after a failed card command, each looked up in the texts by key. explain
 * chooses them by the outcome's status and, for link failures, by its trouble. For the editor,
 * keys get an "Editor" suffix and the texts take the settings caption; for the command line they
 * take the settings file path. cannotOpen gives four lines and narrows them to the lead-in plus
 * one cause when the reason is known.
 */
#include "commands/FailureHints.h"

#include "app/UiText.h"
#include "screen/ScreenPara.h"

#include <cstring>

namespace {

// Filled into the command line's port hint after the current port's label.
constexpr std::uint8_t kUsbPort = 21;

QString portLabel(std::uint8_t port) {
    const QStringList& labels = ScreenPara::portLabels();
    // A port beyond the known labels is shown as its number.
    return port < labels.size() ? labels[port] : QString::number(port);
}

// A command's caption as a sentence names it.
QString caption(const UiText& texts, const char* key) {
    QString text = texts.lookup(QString::fromLatin1(key));
    // Drops the '&' that marks a menu shortcut, so "Se&arch" reads "Search".
    text.remove(u'&');
    return text;
}

} // namespace

QStringList FailureHints::cannotOpen(const UiText& texts) {
    // The order is fixed: lead-in, not plugged, no access with its group advice on one line, then
    // held. The other overload picks lines by these indexes.
    return {texts.lookup(QStringLiteral("hintCannotOpen")), texts.lookup(QStringLiteral("hintNotPlugged")),
            texts.lookup(QStringLiteral("hintNoAccess")) + u' ' +
                texts.lookup(QStringLiteral("hintNoAccessGroup")),
            texts.lookup(QStringLiteral("hintCardHeld"))};
}

QStringList FailureHints::cannotOpen(const UiText& texts, CardOpenFailure reason, int error) {
    const QStringList all = cannotOpen(texts);
    switch (reason) {
    case CardOpenFailure::NotFound:
        return {all[0], all[1]};
    case CardOpenFailure::NoAccess:
        return {all[0], all[2]};
    case CardOpenFailure::Held:
        return {all[0], all[3]};
    // A setup failure gives one line instead, filled with the system's message for error; Unknown
    // keeps all four lines.
    case CardOpenFailure::Setup:
        return {
            texts.lookup(QStringLiteral("hintLinkSetup")).arg(QString::fromLocal8Bit(std::strerror(error)))};
    case CardOpenFailure::Unknown:
        break;
    }
    return all;
}

QStringList FailureHints::explain(const CardOutcome& outcome, const ScreenPara& screen,
                                  const QString& iniPath, const UiText& texts, Audience audience) {
    const bool editor = audience == Audience::Editor;
    auto text = [&texts, editor](const char* key) {
        // For example, "hintNoAnswer" is looked up as "hintNoAnswerEditor" for the editor.
        return texts.lookup(QString::fromLatin1(key) + (editor ? QStringLiteral("Editor") : QString()));
    };
    const QString settings = caption(texts, "setting");
    switch (outcome.status) {
    case CommandStatus::LinkFailed:
        switch (outcome.trouble) {
        case LinkTrouble::PortNotUsb:
            if (editor)
                return {text("hintPortNotUsb").arg(portLabel(screen.port), settings)};
            return {text("hintPortNotUsb").arg(portLabel(screen.port)).arg(kUsbPort).arg(iniPath)};
        case LinkTrouble::CannotOpen:
            return cannotOpen(texts, outcome.openFailure, outcome.openError);
        case LinkTrouble::NoHandshake:
            if (editor)
                return {
                    text("hintNoAnswer").arg(screen.hostAddr).arg(caption(texts, "searchScreen"), settings)};
            return {text("hintNoAnswer").arg(screen.hostAddr).arg(iniPath)};
        case LinkTrouble::Busy:
        case LinkTrouble::None:
            return {};
        }
        return {};
    case CommandStatus::GeometryRefused: {
        const auto& h = outcome.handshake;
        QString hint =
            text("hintScreenRefused").arg(h ? h->height : 0).arg(h ? h->width : 0).arg(h ? h->rgb : 0);
        if (editor)
            hint = hint.arg(settings);
        return {hint};
    }
    case CommandStatus::SearchRefused:
    case CommandStatus::ParaRefused:
        return {text("hintBroadcast").arg(editor ? settings : iniPath)};
    case CommandStatus::NoReply: {
        QStringList hints;
        // A send that had encoded blocks first says how many were confirmed of all, e.g. 12 of 40.
        if (outcome.job == CardJob::Send && outcome.blockCount > 0)
            hints << texts.lookup(QStringLiteral("hintPartlySent"))
                         .arg(outcome.blocksConfirmed)
                         .arg(outcome.blockCount);
        if (const auto& p = outcome.impossibleScreen) {
            QString hint = text("hintImpossibleScreen").arg(p->height).arg(p->width);
            if (editor)
                hint = hint.arg(settings);
            hints << hint;
        } else {
            hints << texts.lookup(QStringLiteral("hintFellSilent"));
        }
        return hints;
    }
    case CommandStatus::ProgramUnconfirmed:
        return {texts.lookup(QStringLiteral("hintUnconfirmed"))};
    default:
        return {};
    }
}
