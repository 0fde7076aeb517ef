#include "cli/ShowCommand.h"

#include "cli/CardCommandLine.h"
#include "cli/CliArguments.h"
#include "cli/CliExit.h"
#include "cli/CliHome.h"
#include "cli/CliOutput.h"
#include "cli/CliReport.h"
#include "cli/EncodeCommand.h"
#include "cli/ProgramCompiler.h"
#include "cli/RenderCommand.h"
#include "cli/ScreenLabel.h"
#include "cli/ShowProgram.h"
#include "encode/ProgramEncoder.h"
#include "encode/RecordHeader.h"
#include "link/CardFrame.h"

#include <cstdio>

namespace {

// The smallest screen a card drives: 12 rows, 3 times as wide, red only.
constexpr SendGeometry kSmallestScreen{.rgb = 0, .height = 12, .width = 36};

// The most text items a card can hold: each takes at least one page. On the screen the program
// is compiled for when it is known now; a send learns the card's screen only once it is opened,
// so it is refused here only where no card at all could hold it.
void limitTexts(const CliArguments& args, const CliHome& home, ShowProgram& show) {
    const ScreenPara& screen = home.settings().screenPara;
    const bool offline = !args.output.isEmpty() || !args.show.render.isEmpty();
    SendGeometry g = kSmallestScreen;
    QString where = QStringLiteral("(each text takes a page of at least 60 bytes)");
    if (offline || screen.hostAddr == CardFrame::kBroadcastAddress) {
        if (args.geometry && offline) {
            g = args.geometry->with(screen.rgb);
        } else {
            g.rgb = screen.rgb;
            g.height = static_cast<std::uint8_t>(screen.height());
            g.width = static_cast<std::uint16_t>(screen.width());
        }
        where = QStringLiteral("on a %1 screen").arg(ScreenLabel::of(g));
    }
    if (g.isEncodable())
        show.limitTexts(
            static_cast<qsizetype>(ProgramEncoder::kMaxStreamSize /
                                   (RecordHeader::kSize + static_cast<std::size_t>(g.pageSize()))),
            where);
}

} // namespace

int ShowCommand::run(const CliArguments& args, CliHome& home) {
    ShowProgram show;
    limitTexts(args, home, show);
    QString error;
    if (!show.build(args.show, home, stdin, &error)) {
        if (show.refusedTooMany())
            CliReport::current().setStatus(QStringLiteral("too-large"));
        printReason(error);
        return show.refusedTooMany() ? kExitCardFailed : kExitUsage;
    }
    if (args.output.isEmpty() && args.show.render.isEmpty()) {
        const CardCommandLine::GivenProgram given{&show.program(), &show.texts(), ShowProgram::kDataFolder,
                                                  &show.pictures()};
        return CardCommandLine::run(args, home, &given);
    }
    ProgramEncoder encoder(ShowProgram::kDataFolder, show.texts());
    encoder.usePictures(&show.pictures());
    SendGeometry geometry;
    if (const int exit = ProgramCompiler::compileLoaded(args, home, show.program(), encoder, &geometry);
        exit != kExitOk)
        return exit;
    if (!args.output.isEmpty())
        return EncodeCommand::writeStream(args.output, encoder);
    return RenderCommand::draw(args, home, show.program(), encoder, geometry, QStringLiteral("show"),
                               args.show.render);
}
