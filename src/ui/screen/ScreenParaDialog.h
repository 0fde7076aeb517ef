#pragma once

#include "app/StatusNote.h"
#include "commands/CardSession.h"
#include "commands/CardSessionListener.h"
#include "link/ParaBlock.h"
#include "screen/ScreenParaEntry.h"
#include "ui/look/Mnemonic.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

class AccessCodeBox;
class ClickWatch;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;
class SavedSetupTable;
class ScreenChoicePanel;
class StatusPane;
class UiText;
struct AppSettings;
struct ScreenPara;

// The screen set-up window: the saved set-ups, the nine lists of the current one, the host
// address, and the exchange of parameters with the card through a card session of its own, whose
// ends it puts into words in its status pane. Locked until the access code is typed. Closing it
// only hides it; it lives as long as the main window. Laid out to the classic window's places at
// the default font; it grows with larger fonts and longer captions.
class ScreenParaDialog : public QDialog, public CardSessionListener {
    Q_OBJECT
public:
    // The status panes' widths at the default font.
    static constexpr int kStatusPaneWidth = 425;
    static constexpr int kSummaryPaneWidth = 300;
    static constexpr int kStatusFadeMs = 2000; // how long a success stays in the status pane
    enum Button { Add, Edit, Delete, Apply, GetPara, SendPara };
    static constexpr int kButtonCount = 6;

    // Reads the saved set-ups from the settings' screen file. The settings and texts stay the main
    // window's and must outlive the dialog.
    ScreenParaDialog(AppSettings& settings, const UiText& texts, QWidget* parent = nullptr);
    ~ScreenParaDialog() override;

    // System > Setting: fresh captions, the lists as the settings stand, the summary.
    void showFromMenu();
    // Writes the saved set-ups to the screen file; false when it could not be written.
    bool saveScreenList() const;
    // Ends a running exchange, closing the link; nothing happens when none runs.
    void endExchange();
    // While a command of the main window runs, the lists, the host address and the buttons are
    // locked, since the command reads the screen and the host address until it ends.
    void lockForCardCommand(bool locked);

    // "\tUSB,0,16*64,RGB,Low,595,0,Show": the labels of a screen set-up in one line.
    static QString summary(const ScreenPara& screen);

    // The status pane; an empty text clears it. A success gives way after 2 s, a failure stays
    // until the next exchange or a click in the window.
    void showPanelStatus(const StatusNote& note);
    // The parameter block as the lists stand at this moment.
    ParaBlock paraBlockFromLists() const;

    // CardSessionListener
    void jobStarted(CardJob job) override;
    // An exchange asked for while one runs is ignored: the buttons wait meanwhile.
    void jobRefused(CardJob, CardRefusal, const QString&) override {}
    void parametersRead(const ParameterReply& reply) override;
    void jobEnded(const CardOutcome& outcome) override;

    std::vector<ScreenParaEntry> entries() const;
    bool isUnlocked() const { return unlocked_; }
    const ParameterExchange& exchange() const { return session_->exchange(); }
    QTableWidget* savedList() const;
    ScreenChoicePanel* choices() const { return choices_; }
    QComboBox* hostAddrList() const { return hostList_; }
    QLineEdit* codeBox() const;
    QLabel* codeLabel() const { return codeLabel_; }
    QLabel* hostAddrLabel() const { return hostLabel_; }
    QPushButton* button(Button b) const { return buttons_.at(b); }
    QString statusText() const { return statusText_; }
    // A success shown will give way (2 s after it was shown).
    bool statusFades() const { return statusFade_->isActive(); }
    QString summaryText() const { return summaryText_; }
    StatusPane* statusPane() const { return statusPane_; }
    StatusPane* summaryPane() const { return summaryPane_; }

signals:
    // The lists were taken over into the settings: the screen may have a new size.
    void applied();

public slots:
    // Escape and the title bar's close button end here: the window hides, an exchange ends.
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildSavedList();
    void buildCodeAndHost();
    void buildButtons();
    void buildStatusBar();
    void buildLayout();
    void applyTexts();
    void loadFromSettings();
    void writeSummary();
    void checkCode();
    void addRow();
    void editRow();
    void deleteRow();
    void loadRow(int row);
    void apply();
    void setPanelControlsEnabled(bool enabled);
    void enableControls();

    AppSettings& settings_;
    const UiText& texts_;
    std::unique_ptr<CardSession> session_;
    QTimer* statusFade_ = nullptr; // empties the pane 2 s after a success

    SavedSetupTable* saved_ = nullptr;
    ScreenChoicePanel* choices_ = nullptr;
    QLabel* codeLabel_ = nullptr;
    AccessCodeBox* codeBox_ = nullptr;
    QLabel* hostLabel_ = nullptr;
    QComboBox* hostList_ = nullptr;
    std::array<QPushButton*, kButtonCount> buttons_{};
    QStatusBar* statusBar_ = nullptr;
    StatusPane* statusPane_ = nullptr;
    StatusPane* summaryPane_ = nullptr;
    ClickWatch* clicks_ = nullptr; // a failure shown gives way to the next click in the window
    Mnemonic mnemonic_;
    bool placed_ = false;
    QString statusText_;
    QString summaryText_;
    bool unlocked_ = false;
    bool controlsWanted_ = false; // by the access code and the panel's own exchange
    bool commandLocked_ = false;
};
