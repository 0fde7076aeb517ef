#include "commands/FailureHints.h"

#include "app/UiText.h"
#include "screen/ScreenPara.h"

namespace {

constexpr std::uint8_t kUsbPort = 21;

QString portLabel(std::uint8_t port) {
    const QStringList& labels = ScreenPara::portLabels();
    return port < labels.size() ? labels[port] : QString::number(port);
}

} // namespace

QStringList FailureHints::cannotOpen(const UiText& texts) {
    return {texts.lookup(QStringLiteral("hintCannotOpen")), texts.lookup(QStringLiteral("hintNotPlugged")),
            texts.lookup(QStringLiteral("hintNoAccess")) + u' ' +
                texts.lookup(QStringLiteral("hintNoAccessGroup")),
            texts.lookup(QStringLiteral("hintCardHeld"))};
}

QStringList FailureHints::cannotOpen(const UiText& texts, CardOpenFailure reason) {
    const QStringList all = cannotOpen(texts);
    switch (reason) {
    case CardOpenFailure::NotFound:
        return {all[0], all[1]};
    case CardOpenFailure::NoAccess:
        return {all[0], all[2]};
    case CardOpenFailure::Held:
        return {all[0], all[3]};
    case CardOpenFailure::Unknown:
        break;
    }
    return all;
}

QStringList FailureHints::explain(const FailureFacts& facts, const ScreenPara& screen, const QString& iniPath,
                                  const UiText& texts) {
    auto text = [&texts](const char* key) { return texts.lookup(QString::fromLatin1(key)); };
    switch (facts.status) {
    case CommandStatus::LinkFailed:
        if (screen.port < kUsbPort)
            return {text("hintPortNotUsb").arg(portLabel(screen.port)).arg(kUsbPort).arg(iniPath)};
        if (facts.openFailed)
            return cannotOpen(texts, facts.openFailure);
        return {text("hintNoAnswer").arg(screen.hostAddr).arg(iniPath)};
    case CommandStatus::GeometryRefused: {
        const auto& h = facts.handshake;
        return {text("hintScreenRefused").arg(h ? h->height : 0).arg(h ? h->width : 0).arg(h ? h->rgb : 0)};
    }
    case CommandStatus::SearchRefused:
    case CommandStatus::ParaRefused:
        return {text("hintBroadcast").arg(iniPath)};
    case CommandStatus::NoReply:
        if (const auto& p = facts.impossibleScreen)
            return {text("hintImpossibleScreen").arg(p->height).arg(p->width)};
        return {text("hintFellSilent")};
    case CommandStatus::ProgramUnconfirmed:
        return {text("hintUnconfirmed")};
    default:
        return {};
    }
}
