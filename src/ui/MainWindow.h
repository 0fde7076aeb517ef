#pragma once

#include "app/AppSettings.h"
#include "app/UiText.h"
#include "base/FileFailure.h"
#include "commands/CardCommandHost.h"
#include "commands/TimerRelay.h"
#include "program/ProgramDocument.h"
#include "program/ProgramList.h"
#include "ui/CommandId.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>
#include <vector>

class CardCommands;
class CommandToolBar;
class FileChooser;
class HidLink;
class ItemPropertyPanel;
class MainMenu;
class PagesWindow;
class PreviewPicture;
class ProgramSaver;
class ProgramEncoder;
class ProgramTreePanel;
class QAction;
class QFrame;
class QtTimerService;
class ScreenParaDialog;
class StatusLine;

// The editor's main window. It owns everything of a running editor: the settings, the texts, the
// program, the card link and the commands, and the windows and panels that show them.
class MainWindow : public QMainWindow, public CardCommandHost {
    Q_OBJECT
public:
    static constexpr int kWidth = 755;
    static constexpr int kHeight = 433;
    static constexpr const char* kTitle = "Dravik V1.11";
    static constexpr const char* kVersionText = "V1.11 2016-1-12 16:08";

    // `folder` holds "app.ini", "language/" and the rest (the running program's layout when empty);
    // `files` answers the file dialogs (Qt's dialogs when null; not owned).
    explicit MainWindow(const QString& folder = {}, FileChooser* files = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Every command of the menus, the toolbar and the popup menus.
    void runCommand(CommandId id);

    // CardCommandHost
    void showStatus(const QString& text, bool timed) override;
    void setToolbarEnabled(bool enabled) override;
    void setProgressRange(int maximum) override;
    void setProgressPosition(int position) override;
    void commitSelected() override;
    void takeOverSearchReply(const ParameterReply& reply) override;

    void showStatusMessage(const QString& text);
    // Draws the preview again from the property panel (black unless a text item is shown).
    void refreshPreview();
    // The window with every page of the shown item; made on first use.
    void openPagesWindow();
    // A quit signal or the end of the session: from now on the window stores what it can without
    // asking anything, and says on the error output what it could not store.
    void stopAsking();

    AppSettings& settings() { return settings_; }
    const UiText& texts() const { return texts_; }
    ProgramList& program() { return program_; }
    const ProgramDocument& document() const { return document_; }
    const CardCommands& commands() const { return *commands_; }
    MainMenu* mainMenu() const { return menu_; }
    CommandToolBar* toolBar() const { return toolBar_; }
    StatusLine* statusLine() const { return statusLine_; }
    PreviewPicture* preview() const { return preview_; }
    ProgramTreePanel* tree() const { return tree_; }
    ScreenParaDialog* screenDialog() const { return screenDialog_.get(); }
    QFrame* panelFrame() const;
    ItemPropertyPanel* itemPanel() const { return panel_; }
    PagesWindow* pagesWindow() const { return pagesWindow_; }
    QAction* allPagesAction() const { return allPagesAction_; }
    QWidget* clientArea() const { return client_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildClientArea();
    void applyUiTexts();
    void chooseLanguage(int language);
    void newProgram();
    void openProgram();
    void saveProgram();
    void saveProgramAs();
    bool writeProgram(const QString& path);
    void takeFileName(const QString& path);
    bool storeAll();
    void send(bool fromMenu);
    void viewHelp();
    void startImageEditor();
    void noteUnlitItems();
    bool closeSteps();
    void keepOuterSize();

    AppSettings settings_;
    UiText texts_;
    ProgramDocument document_;
    ProgramList& program_ = document_.items();
    std::unique_ptr<FileChooser> ownFiles_;
    FileChooser* files_;
    std::unique_ptr<ProgramSaver> saver_;
    std::unique_ptr<ProgramEncoder> encoder_;
    std::unique_ptr<HidLink> link_;
    TimerRelay timerRelay_;
    std::unique_ptr<QtTimerService> timers_;
    std::unique_ptr<CardCommands> commands_;
    // A child window that must go before the link it uses.
    std::unique_ptr<ScreenParaDialog> screenDialog_;

    MainMenu* menu_ = nullptr;
    QWidget* client_ = nullptr;
    CommandToolBar* toolBar_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    PreviewPicture* preview_ = nullptr;
    ProgramTreePanel* tree_ = nullptr;
    ItemPropertyPanel* panel_ = nullptr;
    PagesWindow* pagesWindow_ = nullptr;
    QAction* allPagesAction_ = nullptr;

    bool committedForSend_ = false;
    QStringList unlitNames_; // checked items of the send in progress that light nothing
    bool sizeKept_ = false;
};
