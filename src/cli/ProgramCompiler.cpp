/*
 * Reads a program file and compiles it, as the send path does, for encode, render and send. load()
 * refuses a bad file, a program with no checked item, or an item whose file fails the check, and
 * keeps the decoded pictures. compile() runs load() and lends those pictures to the encoder for
 * compileLoaded() only. compileLoaded() picks the geometry, encodes, fills the report with sizes,
 * and prints warnings for items that light nothing. Every non-OK exit has already been explained
 * on stderr.
 */
#include "cli/ProgramCompiler.h"

#include "cli/CliArguments.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/CliReport.h"
#include "cli/JsonReport.h"
#include "cli/ProgramInput.h"
#include "cli/UnlitWarnings.h"
#include "encode/DecodedPictures.h"
#include "encode/ItemFileCheck.h"
#include "encode/ProgramEncoder.h"
#include "link/CardFrame.h"
#include "program/ProgramList.h"

#include <algorithm>

int ProgramCompiler::load(const QString& path, CliHome& home, ProgramList& program,
                          DecodedPictures& decoded) {
    QString error;
    if (!ProgramInput::load(path, program, &error)) {
        printReason(error);
        return kExitUsage;
    }
    // An empty stream would be a valid file that empties the sign; Send refuses it, and so do we.
    const auto& items = program.items();
    // Only checked items are compiled, so a program whose items are all unchecked counts as empty.
    if (std::none_of(items.begin(), items.end(), [](const ProgramItem& i) { return i.check; })) {
        CliReport::current().setStatus(QStringLiteral("nothing-to-send"));
        printLine(stderr, home.message(StatusMessage::NothingToSend));
        printReason(QStringLiteral("%1: no item is checked, so there is nothing to send").arg(path));
        return kExitCardFailed;
    }
    // The check decodes each picture into `decoded`, so the encoder does not have to decode them
    // again.
    if (const QString problem = ItemFileCheck::firstProblem(program, home.settings().dataFolder, &decoded);
        !problem.isEmpty()) {
        printReason(problem);
        return kExitUsage;
    }
    return kExitOk;
}

int ProgramCompiler::compile(const CliArguments& args, CliHome& home, ProgramList& program,
                             ProgramEncoder& encoder, SendGeometry* geometry) {
    DecodedPictures decoded;
    if (const int exit = load(args.program, home, program, decoded); exit != kExitOk)
        return exit;
    // `decoded` is local to this call, so the encoder's pointer to it is cleared again before it
    // goes out of scope.
    encoder.usePictures(&decoded);
    const int exit = compileLoaded(args, home, program, encoder, geometry);
    encoder.usePictures(nullptr);
    return exit;
}

int ProgramCompiler::compileLoaded(const CliArguments& args, CliHome& home, const ProgramList& program,
                                   ProgramEncoder& encoder, SendGeometry* geometry) {
    const ScreenPara& screen = home.settings().screenPara;
    SendGeometry g;
    if (args.geometry) {
        // A --geometry argument takes the configured colour mode through with().
        g = args.geometry->with(screen.rgb);
    } else {
        g.rgb = screen.rgb;
        g.height = static_cast<std::uint8_t>(screen.height());
        g.width = static_cast<std::uint16_t>(screen.width());
    }
    // Unless the page size is encodable, the card could not take it; nothing is encoded and
    // `geometry` is left unchanged.
    if (!g.isEncodable()) {
        printReason(QStringLiteral("a screen of %1 x %2 in colour mode %3 has pages of %4 bytes; the card "
                                   "takes at most %5")
                        .arg(g.height)
                        .arg(g.width)
                        .arg(g.rgb)
                        .arg(g.pageSize())
                        .arg(SendGeometry::kMaxPageSize));
        return kExitUsage;
    }
    *geometry = g;
    encoder.setTextColor(home.settings().color);
    const EncodeResult result = encoder.encodeProgram(program, g);
    if (result.status == EncodeStatus::TooLarge) {
        CliReport::current().setStatus(QStringLiteral("too-large"));
        // `result.size` is where encoding stopped, a lower bound; hence "or more" in the message.
        CliReport::current().set(QStringLiteral("bytes"), static_cast<qint64>(result.size));
        printLine(stderr, home.message(StatusMessage::ProgramTooLarge));
        printReason(QStringLiteral("the program needs %1 bytes or more; the card holds %2")
                        .arg(result.size)
                        .arg(ProgramEncoder::kMaxStreamSize));
        return kExitCardFailed;
    }
    CliReport& report = CliReport::current();
    report.set(QStringLiteral("bytes"), static_cast<qint64>(encoder.stream().size()));
    // The block count is derived from the stream size by the card framing, as a send would split
    // it.
    report.set(QStringLiteral("blocks"), static_cast<qint64>(CardFrame::blockCount(encoder.stream().size())));
    report.set(QStringLiteral("screen"), JsonReport::screen(g));
    // Pictures the encoder cut to fit the screen are warned about first, then items whose encoded
    // pages light nothing.
    for (const QString& line : UnlitWarnings::cut(program, encoder.cutPictures(), g))
        printWarning(line);
    UnlitWarnings::print(program, encoder.stream(), g);
    return kExitOk;
}
