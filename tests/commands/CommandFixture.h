#pragma once

#include "ManualTimers.h"
#include "SimulatedCard.h"
#include "SimulatedCardLink.h"

#include "app/UiText.h"
#include "commands/CardCommandHost.h"
#include "commands/CardCommands.h"
#include "commands/ParameterExchange.h"
#include "commands/ParameterExchangeHost.h"
#include "encode/ProgramEncoder.h"
#include "link/ParameterReply.h"
#include "program/ProgramList.h"
#include "screen/ScreenPara.h"

#include <gtest/gtest.h>

#include <vector>

// The main window as the card commands see it.
struct RecordingCommandHost : CardCommandHost {
    struct Status {
        QString text;
        bool timed; // an end or a refusal, not a running command's text
        StatusKind kind;
        QStringList details;
    };
    std::vector<Status> statuses;
    bool toolbarEnabled = true;
    int progressMaximum = -1;
    int progressPosition = -1;
    int commits = 0;
    std::vector<ParameterReply> takenOver;

    void showStatus(const StatusNote& note) override {
        statuses.push_back({note.text, note.kind != StatusKind::Running, note.kind, note.details});
    }
    void setToolbarEnabled(bool enabled) override { toolbarEnabled = enabled; }
    void setProgressRange(int maximum) override { progressMaximum = maximum; }
    void setProgressPosition(int position) override { progressPosition = position; }
    void commitSelected() override { ++commits; }
    void takeOverSearchReply(const ParameterReply& reply) override { takenOver.push_back(reply); }
};

// The screen parameter panel as the exchange sees it.
struct RecordingPanelHost : ParameterExchangeHost {
    std::vector<QString> statuses;
    std::vector<StatusNote> notes;
    bool controlsEnabled = true;
    ParaBlock lists{};
    std::vector<ParameterReply> shown;

    void showPanelStatus(const StatusNote& note) override {
        statuses.push_back(note.text);
        notes.push_back(note);
    }
    void setPanelControlsEnabled(bool enabled) override { controlsEnabled = enabled; }
    ParaBlock paraBlockFromLists() const override { return lists; }
    void showParameterReply(const ParameterReply& reply) override { shown.push_back(reply); }
};

// Both command machines of the program on a manual clock, talking to the simulated card.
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
    QString message(int n) const { return texts.message(n); }
    // What a command asked for while the link is taken is told.
    QString busy() const { return u'\t' + texts.lookup(QStringLiteral("busy")); }
    QString lastStatus() const { return host.statuses.empty() ? QString() : host.statuses.back().text; }
    // The frames written with the given command code.
    std::vector<SimulatedCardLink::Write> writesOf(std::uint8_t command) const;

    ManualTimers timers;
    ManualTimers panelTimers;
    SimulatedCardLink link;
    RecordingCommandHost host;
    RecordingPanelHost panel;
    ScreenPara screen;
    UiText texts;
    ProgramList program;
    ProgramEncoder encoder;
    CardCommands commands;
    ParameterExchange exchange;
};
