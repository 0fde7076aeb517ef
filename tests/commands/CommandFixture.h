#pragma once

#include "ManualTimers.h"
#include "SimulatedCard.h"
#include "SimulatedCardLink.h"

#include "app/StatusNote.h"
#include "app/UiText.h"
#include "commands/CardOutcome.h"
#include "commands/CardSession.h"
#include "commands/CardSessionListener.h"
#include "encode/ProgramEncoder.h"
#include "link/ParameterReply.h"
#include "program/ProgramList.h"
#include "screen/ScreenPara.h"

#include <gtest/gtest.h>

#include <vector>

// A window as a card session's listener: what it is told, put into the editor's words.
struct RecordingListener : CardSessionListener {
    RecordingListener(const UiText& texts, const ScreenPara& screen) : texts(texts), screen(screen) {}

    struct Status {
        QString text;
        bool timed; // an end or a refusal, not a running command's text
        StatusKind kind;
        QStringList details;
    };
    const UiText& texts;
    const ScreenPara& screen;
    QString iniPath = QStringLiteral("/home/me/app.ini");
    std::vector<Status> statuses;
    std::vector<CardOutcome> ends;
    bool controlsEnabled = true;
    int progressMaximum = -1;
    int progressPosition = -1;
    std::vector<ParameterReply> takenOver; // screens found
    std::vector<ParameterReply> shown;     // parameters read

    void jobStarted(CardJob job) override;
    void jobRefused(CardJob job, CardRefusal why, const QString& detail) override;
    void transferStarted(int blocks) override {
        progressMaximum = blocks;
        progressPosition = 0;
    }
    void transferProgress(int blocksDone) override { progressPosition = blocksDone; }
    void screenFound(const ParameterReply& reply) override { takenOver.push_back(reply); }
    void parametersRead(const ParameterReply& reply) override { shown.push_back(reply); }
    void jobEnded(const CardOutcome& outcome) override;
};

// The editor's and the screen window's card sessions on a manual clock each, talking to the
// simulated card over one link, as the two windows share the process's link.
class CommandFixture : public ::testing::Test {
protected:
    static constexpr std::uint8_t kCardAddress = 1;

    CommandFixture();

    void SetUp() override;
    // Lets `ms` pass: replies are delivered and timers fire when due, a reply before a timer.
    void runFor(long long ms);
    void setCard(const SimulatedCardConfig& config);
    SimulatedCardConfig cardWith(std::uint8_t height, std::uint16_t width, std::uint8_t rgb = 0) const;
    // Adds checked time items, each one record of 10 + page size bytes.
    void addTimeItems(int count);
    void sendFromToolbar() { commands.send(program, encoder, EditorCommandMachine::SendFrom::Toolbar); }
    void sendFromMenu() { commands.send(program, encoder, EditorCommandMachine::SendFrom::Menu); }
    const CommandState& state() const { return commands.editorMachine().state(); }
    const CommandState& panelState() const { return exchange.exchange().state(); }
    QString message(int n) const { return texts.message(n); }
    // What a command asked for while the link is taken is told.
    QString busy() const { return u'\t' + texts.lookup(QStringLiteral("busy")); }
    QString lastStatus() const { return host.statuses.empty() ? QString() : host.statuses.back().text; }
    QString lastPanelStatus() const {
        return panel.statuses.empty() ? QString() : panel.statuses.back().text;
    }
    // The frames written with the given command code.
    std::vector<SimulatedCardLink::Write> writesOf(std::uint8_t command) const;

    ManualTimers timers;
    ManualTimers panelTimers;
    ManualTimers idleTimers[2]; // of the machine each window does not use
    SimulatedCardLink link;
    ScreenPara screen;
    UiText texts;
    RecordingListener host;
    RecordingListener panel;
    ParaBlock lists{}; // the screen window's lists
    ProgramList program;
    ProgramEncoder encoder;
    CardSession commands;
    CardSession exchange;
};
