/*
 * Checks how a failed card command is put into words: FailureHints::explain turns a CardOutcome,
 * the port and host address of the screen settings, the settings file's path and the loaded
 * language into lines of likely causes, shaped for either the editor or the command-line tool, and
 * CardWords::ended picks the one-line end message. Both tests are tables of cases; the first
 * builds a fresh UiText per case so each case reads its own language.
 */
#include "commands/FailureHints.h"
#include "app/UiText.h"
#include "commands/CardWords.h"
#include "screen/ScreenPara.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// Every case starts from a send job with the given status and trouble; cases that need another
// job, an impossible screen or block counts overwrite those fields on the copy this returns.
CardOutcome outcome(CommandStatus status, LinkTrouble trouble = LinkTrouble::None) {
    CardOutcome o;
    o.job = CardJob::Send;
    o.status = status;
    o.trouble = trouble;
    return o;
}

} // namespace

// The causes after a failed card command, in the person's language: the editor names its own
// windows and commands, dravikctl its settings file and its commands.
TEST(FailureHints, NameTheCauseInTheChosenLanguageAndTheProgramsOwnWords) {
    using A = FailureHints::Audience;
    // `lines` is the exact number of hint lines expected; `part` is searched for only in the first
    // line, and not at all when `lines` is 0.
    struct Case {
        CardOutcome facts;
        std::uint8_t port;
        int language;
        A audience;
        int lines;
        QString part; // found in the first line
    };
    // A reply with 13 rows and 500 columns, attached below to a silent GetPara; the command-line
    // hint is expected to quote both numbers back.
    ParameterReply impossible;
    impossible.height = 13;
    impossible.width = 500;
    CardOutcome cannotOpen = outcome(CommandStatus::LinkFailed, LinkTrouble::CannotOpen);
    // Copied from the plain open failure and then given a setup failure with EMFILE: instead of
    // the four-line list of likely causes it gives one line carrying the system's own text for
    // that error.
    CardOutcome noWakeUp = cannotOpen;
    noWakeUp.openFailure = CardOpenFailure::Setup;
    noWakeUp.openError = EMFILE;
    CardOutcome screenless = outcome(CommandStatus::NoReply);
    screenless.impossibleScreen = impossible;
    screenless.job = CardJob::GetPara;
    // 20 of 72 blocks confirmed before the card fell silent: two lines, the first quoting both
    // counts.
    CardOutcome partly = outcome(CommandStatus::NoReply);
    partly.blockCount = 72;
    partly.blocksConfirmed = 20;
    const QString ini = QStringLiteral("/home/me/app.ini");
    // Port 5 is not the USB port, so it yields PortNotUsb hints; for the command line the key and
    // the path stay as they are in every language, while the editor's line is translated (language
    // 5 expected to name the German settings window). Busy and a sent program expect no lines at
    // all.
    const Case cases[] = {
        {outcome(CommandStatus::LinkFailed, LinkTrouble::PortNotUsb), 5, UiText::kEnglish, A::CommandLine, 1,
         "port=21 in " + ini},
        {outcome(CommandStatus::LinkFailed, LinkTrouble::PortNotUsb), 5, 5, A::CommandLine, 1,
         "port=21 in " + ini},
        {outcome(CommandStatus::LinkFailed, LinkTrouble::PortNotUsb), 5, UiText::kEnglish, A::Editor, 1,
         "choose USB as the port in Screen settings"},
        {outcome(CommandStatus::LinkFailed, LinkTrouble::PortNotUsb), 5, 5, A::Editor, 1,
         "Anzeigeeinstellungen"},
        {cannotOpen, 21, UiText::kEnglish, A::Editor, 4, "Likely causes:"},
        {cannotOpen, 21, 6, A::CommandLine, 4, "8888:0006"},
        {noWakeUp, 21, UiText::kEnglish, A::Editor, 1, "(Too many open files)"},
        {outcome(CommandStatus::LinkFailed, LinkTrouble::NoHandshake), 21, 5, A::CommandLine, 1, "Adresse 7"},
        {outcome(CommandStatus::LinkFailed, LinkTrouble::NoHandshake), 21, UiText::kEnglish, A::Editor, 1,
         "host address 7: in Screen settings choose the card's own address as the host address, which Detect"},
        {outcome(CommandStatus::LinkFailed, LinkTrouble::Busy), 21, UiText::kEnglish, A::Editor, 0, ""},
        {outcome(CommandStatus::ParaRefused), 21, UiText::kEnglish, A::Editor, 1,
         "host address in Screen settings"},
        {screenless, 21, UiText::kEnglish, A::CommandLine, 1, "13 rows and 500 columns"},
        {screenless, 21, UiText::kEnglish, A::Editor, 1, "give it real parameters in Screen settings"},
        // A send that fell silent halfway: the old program may be gone.
        {partly, 21, UiText::kEnglish, A::Editor, 2, "the sign got 20 of the 72 blocks"},
        {partly, 21, 4, A::CommandLine, 2, "20"},
        {outcome(CommandStatus::ProgramSent), 21, UiText::kEnglish, A::Editor, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part.toStdString());
        // A new UiText for each case, so texts loaded for an earlier case's language cannot leak
        // into this one.
        UiText texts(QStringLiteral(DRAVIK_SOURCE_DIR));
        texts.loadUiTexts(c.language);
        ScreenPara screen;
        screen.port = c.port;
        // Host address 7, so every hint that quotes the host address is expected to show 7.
        screen.hostAddr = 7;
        const QStringList hints = FailureHints::explain(c.facts, screen, ini, texts, c.audience);
        // ASSERT stops the case on a wrong count, so front() below is only reached on a list of
        // the expected size.
        ASSERT_EQ(hints.size(), c.lines);
        if (c.lines > 0) {
            EXPECT_TRUE(hints.front().contains(c.part)) << hints.front().toStdString();
        }
        for (const QString& line : hints) {
            // A '%' left in a line would mean a placeholder of the text got no argument.
            EXPECT_FALSE(line.contains(u'%')) << "every argument placed: " << line.toStdString();
            // The editor's hints must never send the person to the command-line tool's command or
            // its settings file.
            if (c.audience == A::Editor) {
                EXPECT_FALSE(line.contains(QStringLiteral("send-para")) ||
                             line.contains(QStringLiteral("app.ini")))
                    << line.toStdString();
            }
        }
    }
}

// The end messages: a card that opened and stayed silent is not a card that is not there; a
// send says how many blocks went out again; a stopped job says nothing.
TEST(FailureHints, EndMessagesTellApartWhatHappened) {
    UiText texts(QStringLiteral(DRAVIK_SOURCE_DIR));
    texts.loadUiTexts(UiText::kEnglish);
    // Two resent blocks give the plural suffix after message 4, one gives the singular.
    CardOutcome resent = outcome(CommandStatus::ProgramSent);
    resent.resentBlocks = 2;
    CardOutcome once = resent;
    once.resentBlocks = 1;
    const struct {
        CardOutcome facts;
        QString message;
    } cases[] = {
        {outcome(CommandStatus::LinkFailed, LinkTrouble::CannotOpen), texts.message(5)},
        {outcome(CommandStatus::LinkFailed, LinkTrouble::NoHandshake),
         QStringLiteral("\tThe sign's card is connected but does not answer")},
        {outcome(CommandStatus::LinkFailed, LinkTrouble::Busy), u'\t' + texts.lookup(QStringLiteral("busy"))},
        {outcome(CommandStatus::ProgramSent), texts.message(4)},
        {resent, texts.message(4) + QStringLiteral(" (2 blocks sent again)")},
        {once, texts.message(4) + QStringLiteral(" (1 block sent again)")},
        {outcome(CommandStatus::Stopped), QString()},
    };
    // A stopped job is expected to give an empty message, not a failure text.
    for (const auto& c : cases)
        EXPECT_EQ(CardWords::ended(c.facts, texts), c.message);
}
