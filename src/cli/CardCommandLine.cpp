/*
 * Runs the commands that talk to the card. The steps are: get the program (loaded from the file
 * for send, handed in for show), refuse the early cases, choose the card, then make exactly one
 * CliCardSession call. The session's outcome goes two ways: into the run's JSON report through
 * CliReport::current(), and into text on stdout or stderr. The exit code comes from the choice,
 * the outcome status, whether the settings were saved and whether the broadcast address was used.
 * The loaded program and the decoded pictures are locals of run, so they outlive the session that
 * refers to them.
 */
#include "cli/CardCommandLine.h"

#include "app/EditorInstance.h"
#include "cli/CardChoice.h"
#include "cli/CardListing.h"
#include "cli/CliArguments.h"
#include "cli/CliCardSession.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/CliReport.h"
#include "cli/JsonReport.h"
#include "cli/ParameterLabels.h"
#include "cli/ProgramCompiler.h"
#include "cli/ProgressPrinter.h"
#include "cli/UnlitWarnings.h"
#include "commands/FailureHints.h"
#include "encode/DecodedPictures.h"
#include "encode/ProgramEncoder.h"
#include "link/CardFrame.h"
#include "program/ProgramList.h"

#include <QJsonArray>

#include <optional>

namespace {

// Only leading tabs are removed; tabs inside the text stay. For example, "\t\tDone" becomes
// "Done".
QString withoutTabs(QString text) {
    while (text.startsWith(u'\t'))
        text.remove(0, 1);
    return text;
}

// The screen the send compiled for: the configured one for address 255, else the card's own.
std::optional<SendGeometry> sentGeometry(const CliCardSession::Outcome& outcome,
                                         const AppSettings& settings) {
    SendGeometry geometry;
    if (settings.screenPara.hostAddr == CardFrame::kBroadcastAddress) {
        geometry.rgb = settings.screenPara.rgb;
        geometry.height = static_cast<std::uint8_t>(settings.screenPara.height());
        geometry.width = static_cast<std::uint16_t>(settings.screenPara.width());
    } else if (const auto& h = outcome.handshake) {
        geometry.rgb = h->rgb;
        geometry.height = h->height;
        geometry.width = h->width;
    } else {
        return std::nullopt;
    }
    return geometry;
}

// The items that screen leaves dark, from the stream the send compiled.
QStringList unlitItems(const ProgramList& program, const std::vector<std::uint8_t>& stream,
                       const std::optional<SendGeometry>& geometry) {
    // An empty stream means nothing was compiled, so there is nothing to measure.
    if (!geometry || stream.empty())
        return {};
    return UnlitWarnings::lines(program, stream, *geometry);
}

// Records the send's facts in the report. When no stream was built but the session knows the
// program was too large, that size still goes in as "bytes", so the report shows how big the
// program was; "blocks" is left out then. "resentBlocks" is always set.
void reportSend(const CliCardSession& session, const CliCardSession::Outcome& outcome,
                const std::optional<SendGeometry>& geometry) {
    CliReport& report = CliReport::current();
    const std::vector<std::uint8_t>& stream = session.stream();
    if (!stream.empty()) {
        report.set(QStringLiteral("bytes"), static_cast<qint64>(stream.size()));
        report.set(QStringLiteral("blocks"), static_cast<qint64>(CardFrame::blockCount(stream.size())));
    } else if (const auto size = session.tooLargeSize()) {
        report.set(QStringLiteral("bytes"), static_cast<qint64>(*size));
    }
    if (geometry)
        report.set(QStringLiteral("screen"), JsonReport::screen(*geometry));
    report.set(QStringLiteral("resentBlocks"), outcome.resentBlocks);
}

// Only these two compile and transmit a program, so only they get the screen geometry, the byte
// counts and the unlit warnings.
bool sends(CliCommand c) {
    return c == CliCommand::Send || c == CliCommand::Show;
}

// Numbered from 1 in the same order CardChoice::choose uses, so the "card" entry's number matches
// this list.
QJsonArray cardList(const std::vector<CardDevice>& cards) {
    QJsonArray list;
    for (std::size_t i = 0; i < cards.size(); ++i)
        list.append(CardListing::json(static_cast<int>(i) + 1, cards[i]));
    return list;
}

// The reason lines of a failed choice on stderr, the first as the end's message.
void explain(const QStringList& lines) {
    // Called only for failed choices, whose lines always begin with a headline, so first() has an
    // element to return.
    printReason(lines.first());
    for (const QString& line : lines.mid(1))
        printLine(stderr, line);
}

} // namespace

int CardCommandLine::run(const CliArguments& args, CliHome& home, const GivenProgram* given) {
    CliReport& report = CliReport::current();
    AppSettings& settings = home.settings();
    ProgramList loaded;
    DecodedPictures decoded;
    // Show hands its program in through `given`; only a plain send reads a file. A load failure's
    // exit code is returned unchanged.
    if (args.command == CliCommand::Send && !given) {
        if (const int exit = ProgramCompiler::load(args.program, home, loaded, decoded); exit != kExitOk)
            return exit;
    }
    const ProgramList& program = given ? *given->program : loaded;
    // The editor writes app.ini when it closes: what we wrote there would be lost.
    if (args.command == CliCommand::SearchScreen && EditorInstance::isHeld(settings.userFolder)) {
        report.setStatus(QStringLiteral("editor-open"));
        printReason(home.texts().lookup(QStringLiteral("editorHoldsFolder")).arg(settings.userFolder));
        return kExitCardFailed;
    }
    QString error;
    ParaBlock para;
    // The send-para overrides are applied onto the configured screen parameters to build `para`; a
    // bad override is a usage error.
    if (args.command == CliCommand::SendPara && !args.para.apply(settings.screenPara, &para, &error)) {
        report.setStatus(QStringLiteral("usage"));
        printReason(error);
        return kExitUsage;
    }

    // The connected cards go into the report before the choice is made, so even a failed choice's
    // JSON shows what was seen.
    const std::vector<CardDevice> cards = CardDevice::connected();
    report.set(QStringLiteral("cards"), cardList(cards));
    const CardChoice choice = CardChoice::choose(args.device, cards);
    // Several and SameSerial are usage errors because the line must be changed; NotFound counts as
    // a card failure. NoneSeen goes on with no card chosen, and the session's open then fails.
    switch (choice.outcome) {
    case CardChoice::Outcome::Several:
    case CardChoice::Outcome::SameSerial:
        report.setStatus(QStringLiteral("several-cards"));
        explain(choice.explain(args.device, cards));
        return kExitUsage;
    case CardChoice::Outcome::NotFound:
        report.setStatus(QStringLiteral("card-not-found"));
        explain(choice.explain(args.device, cards));
        return kExitCardFailed;
    case CardChoice::Outcome::Chosen:
    case CardChoice::Outcome::NoneSeen:
        break;
    }
    if (choice.card)
        report.set(QStringLiteral("card"), CardListing::json(choice.number, *choice.card));

    CliCardSession session(settings, home.texts(), program, given ? given->texts : nullptr,
                           given ? given->dataFolder : QString());
    if (choice.card)
        session.chooseCard(QStringLiteral("path:") + choice.card->path);
    session.usePictures(given ? given->pictures : &decoded);
    ProgressPrinter progress(stderr, ProgressPrinter::isTerminal(stderr),
                             home.message(StatusMessage::Sending));
    CliCardSession::Outcome outcome;
    switch (args.command) {
    case CliCommand::Send:
    case CliCommand::Show:
        // The progress bar is attached only for sends and only when the output is not quiet.
        if (!report.quiet())
            session.setProgress(&progress);
        outcome = session.send();
        break;
    case CliCommand::CheckTime:
        outcome = session.checkTime();
        break;
    case CliCommand::Initial:
        outcome = session.initial();
        break;
    case CliCommand::SearchScreen:
        outcome = session.searchScreen();
        break;
    case CliCommand::GetPara:
        outcome = session.getPara();
        break;
    case CliCommand::SendPara:
        outcome = session.sendPara(para);
        break;
    // Reached only by commands that are not card commands.
    default:
        return kExitUsage;
    }
    // A bar left without its line end would run into the message.
    progress.finish();

    const QString message = withoutTabs(outcome.message);
    const bool ok = succeeded(outcome.status);
    report.setMessage(message);
    // Warnings are printed only after a successful send. The cut-picture warnings need a known
    // screen; unlitItems itself returns nothing when the screen is unknown.
    if (sends(args.command)) {
        const auto geometry = sentGeometry(outcome, settings);
        reportSend(session, outcome, geometry);
        if (ok && geometry) {
            for (const QString& warning : UnlitWarnings::cut(program, session.cutPictures(), *geometry))
                printWarning(warning);
        }
        if (ok) {
            for (const QString& warning : unlitItems(program, session.stream(), geometry))
                printWarning(warning);
        }
    }
    // The card's parameters go into the report whether or not the command succeeded.
    if (outcome.parameters)
        report.set(QStringLiteral("parameters"),
                   JsonReport::parameters(*outcome.parameters, settings.screenPara.port));
    if (args.command == CliCommand::SearchScreen)
        report.set(QStringLiteral("settingsSaved"), ok ? QJsonValue(outcome.settingsSaved) : QJsonValue());

    // On failure the report gets the full hint list, while stderr prints the first hint as the
    // reason and the rest through listed(). An unconfirmed program has its own exit code; every
    // other failure is a card failure.
    if (!ok) {
        report.setStatus(JsonReport::statusName(outcome));
        printLine(stderr, message);
        // The extra line appears only for ProgramTooLarge and only when the session measured a
        // size.
        if (const auto size = session.tooLargeSize();
            size && outcome.status == CommandStatus::ProgramTooLarge)
            printReason(QStringLiteral("the program needs %1 bytes or more; the card holds %2")
                            .arg(*size)
                            .arg(ProgramEncoder::kMaxStreamSize));
        QStringList hints = FailureHints::explain(outcome, settings.screenPara, settings.iniPath,
                                                  home.texts(), FailureHints::Audience::CommandLine);
        report.set(QStringLiteral("hints"), QJsonArray::fromStringList(hints));
        if (hints.size() > 1)
            hints = hints.mid(0, 1) + listed(hints.mid(1));
        for (qsizetype i = 0; i < hints.size(); ++i) {
            if (i == 0)
                printReason(hints[i]);
            else
                printLine(stderr, hints[i]);
        }
        return outcome.status == CommandStatus::ProgramUnconfirmed ? kExitUnconfirmed : kExitCardFailed;
    }
    // In JSON mode stdout carries only the report line, so the message and the parameter labels
    // are left out.
    if (!report.json())
        printNote(stdout, message);
    if (outcome.parameters && !report.json()) {
        const ScreenParaEntry labels = ParameterLabels::of(*outcome.parameters, settings.screenPara.port);
        for (const QString& line : ParameterLabels::lines(labels))
            printLine(stdout, line);
    }
    // A command that worked on the card still ends as a card failure when the outcome says the
    // settings were not saved.
    if (!outcome.settingsSaved) {
        report.setStatus(QStringLiteral("settings-not-saved"));
        printReason(QStringLiteral("%1: cannot write the screen found into it").arg(settings.iniPath));
        return kExitCardFailed;
    }
    // No card answers address 255: the frames went out, and that is all anyone can know.
    if (settings.screenPara.hostAddr == CardFrame::kBroadcastAddress) {
        report.setStatus(CliReport::statusOfExit(kExitUnanswered));
        const QString note = QStringLiteral("sent without confirmation: address 255 does not answer");
        // The single note replaces any hints, and the status is the one tied to kExitUnanswered.
        report.set(QStringLiteral("hints"), QJsonArray{note});
        printReason(note);
        return kExitUnanswered;
    }
    return kExitOk;
}
