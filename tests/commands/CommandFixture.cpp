/*
 * Records what the card commands report so the tests can check it, and wires one simulated link
 * and several simulated timer sets into the editor's commands and the screen panel's exchange.
 * runFor is the only thing that moves time forward: it interleaves link replies and timer firings
 * from both windows on a single timeline.
 */
#include "CommandFixture.h"

#include "commands/CardWords.h"
#include "commands/FailureHints.h"

void RecordingListener::jobStarted(CardJob job) {
    // A running status is not timed and disables the controls until jobEnded.
    statuses.push_back({CardWords::running(job, texts), false, StatusKind::Running, {}});
    controlsEnabled = false;
}

void RecordingListener::jobRefused(CardJob, CardRefusal why, const QString& detail) {
    statuses.push_back({CardWords::refused(why, detail, texts), true, StatusKind::Failed, {}});
}

void RecordingListener::jobEnded(const CardOutcome& outcome) {
    ends.push_back(outcome);
    controlsEnabled = true;
    // A stop leaves an empty running status and no ending message.
    if (outcome.status == CommandStatus::Stopped) {
        statuses.push_back({QString(), false, StatusKind::Running, {}});
        return;
    }
    const bool done = succeeded(outcome.status);
    // Success shows as Done with no hints. Any other end shows as Failed, with hints written for
    // the editor.
    statuses.push_back(
        {CardWords::ended(outcome, texts), true, done ? StatusKind::Done : StatusKind::Failed,
         done ? QStringList()
              : FailureHints::explain(outcome, screen, iniPath, texts, FailureHints::Audience::Editor)});
}

CommandFixture::CommandFixture()
    : link([this] { return timers.now(); }), texts(QStringLiteral(DRAVIK_SOURCE_DIR "/")),
      host(texts, screen), panel(texts, screen), commands(host, screen, {&link, &timers, &idleTimers[0]}),
      exchange(panel, screen, {&link, &idleTimers[1], &panelTimers}) {}

void CommandFixture::SetUp() {
    texts.loadUiTexts(3);
    // Port 21 and the card's own address: the setup that the commands accept.
    screen.port = 21;
    screen.hostAddr = kCardAddress;
    lists = ParaBlock{.addr = kCardAddress, .height = 16, .width = 64};
    setCard(cardWith(16, 64));
}

SimulatedCardConfig CommandFixture::cardWith(std::uint8_t height, std::uint16_t width,
                                             std::uint8_t rgb) const {
    SimulatedCardConfig config;
    config.para.addr = kCardAddress;
    config.para.height = height;
    config.para.width = width;
    config.para.rgb = rgb;
    return config;
}

void CommandFixture::setCard(const SimulatedCardConfig& config) {
    SimulatedCard::instance().reset(config);
}

void CommandFixture::runFor(long long ms) {
    const long long end = timers.now() + ms;
    // Replies already due are read before any time passes.
    link.deliverReplies();
    for (;;) {
        long long next = -1;
        // Picks the earliest time due among link replies and both timer sets, ignoring negative
        // values, which mean nothing is pending.
        for (const long long at : {link.nextDue(), timers.nextDue(), panelTimers.nextDue()})
            if (at >= 0 && (next < 0 || at < next))
                next = at;
        if (next < 0 || next > end)
            break;
        // Both clocks keep one time line: the screen window's timers run beside the editor's.
        timers.moveTo(next);
        panelTimers.moveTo(next);
        // A reply that falls due with a timer is read first.
        if (link.nextDue() == next) {
            link.deliverReplies();
            continue;
        }
        (timers.nextDue() == next ? timers : panelTimers).fireNext();
        link.deliverReplies();
    }
    // Both clocks end exactly at now + ms, even when nothing was due.
    timers.moveTo(end);
    panelTimers.moveTo(end);
}

void CommandFixture::addTimeItems(int count) {
    for (int i = 0; i < count; ++i)
        program.createItem(ItemType::Time);
}

std::vector<SimulatedCardLink::Write> CommandFixture::writesOf(std::uint8_t command) const {
    std::vector<SimulatedCardLink::Write> out;
    for (const auto& w : link.writes())
        if (w.frame[1] == command && !w.dropped)
            out.push_back(w);
    return out;
}
