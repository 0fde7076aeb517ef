#pragma once

#include "commands/CardOutcome.h"
#include "commands/CardSession.h"
#include "commands/CardSessionListener.h"
#include "encode/ProgramEncoder.h"
#include "link/ParaBlock.h"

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

// dravikctl's card session: one command of the editor or the screen window, run to its end on
// the process's link, the Qt timers and the event loop, with the command line in place of the
// windows. Its outcome is the session's facts with the end status message in the person's words.
class CliCardSession : public CardSessionListener {
public:
    struct Outcome : CardOutcome {
        QString message;           // the end status message as the window would show it (with its tab)
        bool settingsSaved = true; // search-screen: app.ini was written
    };

    // `settings` lends the screen set-up and takes over a search reply; `program` is what send
    // sends. Its texts are read from the data folder, or, when `texts` is given, from those it
    // holds for `dataFolder` (not owned; must outlive the session).
    CliCardSession(AppSettings& settings, const UiText& texts, const ProgramList& program,
                   TextItemRenderer* textRenderer = nullptr, const QString& dataFolder = {});
    CliCardSession(const CliCardSession&) = delete;
    CliCardSession& operator=(const CliCardSession&) = delete;

    // The card to open (a CardDevice key); empty for the first on the bus.
    void chooseCard(const QString& key) { session_.chooseCard(key); }
    // What the file check decoded, for the send's encoder (not owned; may be null).
    void usePictures(DecodedPictures* pictures) { encoder_.usePictures(pictures); }
    // The stream the last send compiled; empty when it compiled none.
    const std::vector<std::uint8_t>& stream() const { return encoder_.stream(); }
    // The size the last send's stream would have reached, when it was too large for the card.
    std::optional<std::size_t> tooLargeSize() const { return encoder_.tooLargeSize(); }
    // The pictures of the last send taller than its screen.
    const std::vector<ProgramEncoder::CutPicture>& cutPictures() const { return encoder_.cutPictures(); }

    // Shows the progress of a transfer; not owned, may be null.
    void setProgress(ProgressPrinter* progress) { progress_ = progress; }

    Outcome checkTime();
    Outcome initial();
    Outcome searchScreen();
    Outcome send(); // the toolbar's Send: needs a checked item
    Outcome getPara();
    Outcome sendPara(const ParaBlock& para);

    // CardSessionListener
    void jobStarted(CardJob job) override;
    void jobRefused(CardJob job, CardRefusal why, const QString& detail) override;
    void transferStarted(int blocks) override;
    void transferProgress(int blocksDone) override;
    void screenFound(const ParameterReply& reply) override;
    void jobEnded(const CardOutcome& outcome) override;

private:
    static ProgramEncoder makeEncoder(const AppSettings& settings, TextItemRenderer* textRenderer,
                                      const QString& dataFolder);
    Outcome run(const std::function<void()>& start);
    void finish();

    AppSettings& settings_;
    const UiText& texts_;
    const ProgramList& program_;
    const bool textsInMemory_;
    ProgramEncoder encoder_;
    QEventLoop loop_;
    bool finished_ = false;
    ProgressPrinter* progress_ = nullptr;
    Outcome outcome_;
    // Last: it ends first, and no job outlives what it reports to.
    CardSession session_;
};
