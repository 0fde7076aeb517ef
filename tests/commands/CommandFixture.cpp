#include "CommandFixture.h"

CommandFixture::CommandFixture()
    : link([this] { return timers.now(); }), texts(QStringLiteral(DRAVIK_SOURCE_DIR "/")),
      commands(host, link, timers, screen, texts, program, encoder),
      exchange(panel, link, panelTimers, screen, texts) {}

void CommandFixture::SetUp() {
    timers.setClient(&commands);
    panelTimers.setClient(&exchange);
    texts.loadUiTexts(3);
    screen.port = 21;
    screen.hostAddr = kCardAddress;
    panel.lists = ParaBlock{.addr = kCardAddress, .height = 16, .width = 64};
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
    link.deliverReplies();
    for (;;) {
        const long long a = timers.nextDue();
        const long long b = panelTimers.nextDue();
        ManualTimers* next = nullptr;
        if (a >= 0 && a <= end && (b < 0 || a <= b))
            next = &timers;
        else if (b >= 0 && b <= end)
            next = &panelTimers;
        if (next == nullptr)
            break;
        // Both clocks keep one time line: the panel's timers run beside the main window's.
        const long long at = next->nextDue();
        timers.moveTo(at);
        panelTimers.moveTo(at);
        next->fireNext();
        link.deliverReplies();
    }
    timers.advance(end - timers.now());
    panelTimers.advance(end - panelTimers.now());
}

void CommandFixture::addTimeItems(int count) {
    for (int i = 0; i < count; ++i)
        program.createItem(ItemType::Time);
}

std::vector<SimulatedCardLink::Write> CommandFixture::writesOf(std::uint8_t command) const {
    std::vector<SimulatedCardLink::Write> out;
    for (const auto& w : link.writes())
        if (w.frame[1] == command)
            out.push_back(w);
    return out;
}
