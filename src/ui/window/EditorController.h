#pragma once

#include "app/AppSettings.h"
#include "app/UiText.h"
#include "program/ProgramDocument.h"
#include "program/ProgramList.h"

#include <QObject>
#include <QStringList>

#include <memory>

class CommandActions;
class CommandToolBar;
class EditorCardSession;
class EditorCommandMachine;
class FileChooser;
class ItemPropertyPanel;
class MainMenu;
class PreviewPicture;
class ProgramEncoder;
class ProgramSaver;
class ProgramTreePanel;
class QtTranslations;
class QWidget;
class ScreenParaDialog;
class StatusLine;
struct ParameterReply;

// The views of the main window that the controller drives; none owned.
struct EditorViews {
    MainMenu* menu = nullptr;
    CommandToolBar* toolBar = nullptr;
    StatusLine* statusLine = nullptr;
    PreviewPicture* preview = nullptr;
    ProgramTreePanel* tree = nullptr;
    ItemPropertyPanel* panel = nullptr;
};

// Everything of a running editor but its views: the settings, the texts, the program and its
// saving, the card session, and the command actions. The main window makes it first, builds its
// views from it, then hands them over with `start`.
class EditorController : public QObject {
    Q_OBJECT
public:
    // `folder` holds "app.ini", "language/" and the rest (the running program's layout when empty);
    // `files` answers the file dialogs (Qt's dialogs when null; not owned); `window` is the parent of
    // questions and of the screen window, and what Exit closes.
    EditorController(const QString& folder, FileChooser* files, QWidget& window);
    ~EditorController() override;

    // Connects the commands and the views, applies the texts, reads the program and prepares the
    // card link. Once, before the window is shown.
    void start(const EditorViews& views);

    // Pane 0: something happened (fades after 2 s), or did not (stays until the user goes on).
    void showStatusMessage(const QString& text);
    void showFailure(const QString& text, const QStringList& details = {});
    // Draws the preview again from the property panel (black unless a text item is shown).
    void refreshPreview();
    // A quit signal or the end of the session: from now on the editor stores what it can without
    // asking anything, and says on the error output what it could not store.
    void stopAsking();
    // Ends a running command, then stores everything. False when the window must stay open, so
    // nothing is lost.
    bool closeSteps();
    // Opens the program file at `path` in place of the program, as File > Open does once a file
    // is chosen.
    void openProgramFile(const QString& path);

    AppSettings& settings() { return settings_; }
    const UiText& texts() const { return texts_; }
    ProgramList& program() { return program_; }
    ProgramDocument& document() { return document_; }
    const ProgramDocument& document() const { return document_; }
    const EditorCommandMachine& commands() const;
    EditorCardSession& card() const { return *card_; }
    CommandActions& actions() const { return *actions_; }
    FileChooser& files() const { return *files_; }
    ScreenParaDialog* screenDialog() const { return screenDialog_.get(); }

signals:
    // The language changed and every view took its texts.
    void textsApplied();

private:
    void connectActions();
    void readStartProgram();
    void applyUiTexts();
    void applyViewNames();
    void chooseLanguage(int language);
    void newProgram();
    void openProgram();
    void saveProgram();
    void saveProgramAs();
    bool writeProgram(const QString& path);
    bool storeAll();
    void takeOverSearchReply(const ParameterReply& reply);
    void viewHelp();
    void startImageEditor();
    void placePreview();

    QWidget& window_;
    AppSettings settings_;
    UiText texts_;
    ProgramDocument document_;
    ProgramList& program_ = document_.items();
    std::unique_ptr<QtTranslations> qtTexts_;
    std::unique_ptr<FileChooser> ownFiles_;
    FileChooser* files_;
    std::unique_ptr<ProgramSaver> saver_;
    CommandActions* actions_ = nullptr;
    std::unique_ptr<ProgramEncoder> encoder_;
    std::unique_ptr<EditorCardSession> card_;
    std::unique_ptr<ScreenParaDialog> screenDialog_;
    EditorViews views_;
    QString startMessage_;
};
