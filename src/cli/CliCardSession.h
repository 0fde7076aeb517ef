#pragma once

#include "cli/WatchedLink.h"
#include "commands/CardCommandHost.h"
#include "commands/CardCommands.h"
#include "commands/ParameterExchange.h"
#include "commands/ParameterExchangeHost.h"
#include "commands/QtTimerService.h"
#include "commands/TimerRelay.h"
#include "encode/ProgramEncoder.h"
#include "link/HidLink.h"
#include "link/ParameterReply.h"

#include <QEventLoop>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

struct AppSettings;
class DecodedPictures;
class TextItemRenderer;
class ProgramList;
class ProgressPrinter;
class UiText;

// One card command of the main window or the screen parameter panel, run to its end on the
// real link, the Qt timers and the event loop, with the command line in place of the windows.
class CliCardSession : public CardCommandHost, public ParameterExchangeHost {
public:
    struct Outcome {
        CommandStatus status = CommandStatus::None;
        QString message;         // the end status message as the window would show it (with its tab)
        bool openFailed = false; // the card could not be opened
        CardOpenFailure openFailure = CardOpenFailure::Unknown; // and why
        std::optional<ParameterReply> handshake;                // what the card reported in its handshake
        std::optional<ParameterReply> impossibleScreen;         // parameters no card can have, if sent
        std::optional<ParameterReply> parameters;               // get-para: read; search-screen: taken over
        bool settingsSaved = true;                              // search-screen: app.ini was written
    };

    // `settings` lends the screen set-up and takes over a search reply; `program` is what send
    // sends. Its texts are read from the data folder, or, when `texts` is given, from those it
    // holds for `dataFolder` (not owned; must outlive the session).
    CliCardSession(AppSettings& settings, const UiText& texts, const ProgramList& program,
                   TextItemRenderer* textRenderer = nullptr, const QString& dataFolder = {});
    ~CliCardSession() override;
    CliCardSession(const CliCardSession&) = delete;
    CliCardSession& operator=(const CliCardSession&) = delete;

    // The card to open (a CardDevice key); empty for the first on the bus.
    void chooseCard(const QString& key) { hidLink_.chooseCard(key); }
    // What the file check decoded, for the send's encoder (not owned; may be null).
    void usePictures(DecodedPictures* pictures) { encoder_.usePictures(pictures); }
    // The stream the last send compiled; empty when it compiled none.
    const std::vector<std::uint8_t>& stream() const { return encoder_.stream(); }

    // Shows the progress of a transfer; not owned, may be null.
    void setProgress(ProgressPrinter* progress) { progress_ = progress; }

    Outcome checkTime();
    Outcome initial();
    Outcome searchScreen();
    Outcome send(); // the toolbar's Send: needs a checked item
    Outcome getPara();
    Outcome sendPara(const ParaBlock& para);

    // CardCommandHost
    void showStatus(const StatusNote& note) override;
    void setToolbarEnabled(bool enabled) override;
    void setProgressRange(int maximum) override;
    void setProgressPosition(int position) override;
    void commitSelected() override {}
    void takeOverSearchReply(const ParameterReply& reply) override;

    // ParameterExchangeHost
    void showPanelStatus(const StatusNote& note) override;
    void setPanelControlsEnabled(bool enabled) override;
    ParaBlock paraBlockFromLists() const override { return para_; }
    void showParameterReply(const ParameterReply& reply) override;

private:
    static ProgramEncoder makeEncoder(const AppSettings& settings, TextItemRenderer* textRenderer,
                                      const QString& dataFolder);
    Outcome run(const std::function<void()>& start, const std::function<CommandStatus()>& status);
    void finish();

    AppSettings& settings_;
    HidLink hidLink_;
    WatchedLink link_{hidLink_};
    TimerRelay commandRelay_;
    TimerRelay panelRelay_;
    QtTimerService commandTimers_{commandRelay_};
    QtTimerService panelTimers_{panelRelay_};
    ProgramEncoder encoder_;
    CardCommands commands_;
    ParameterExchange exchange_;
    QEventLoop loop_;
    bool finished_ = false;
    ParaBlock para_;
    ProgressPrinter* progress_ = nullptr;
    Outcome outcome_;
};
