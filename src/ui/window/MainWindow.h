#pragma once

#include "ui/window/CommandActions.h"
#include "ui/window/EditorController.h"

#include <QAction>
#include <QMainWindow>

#include <memory>

class FileChooser;
class QFrame;
class QSpacerItem;
class QSplitter;
class PagesWindow;
class PreviewArea;

// The editor's main window: its menu, toolbar, preview, program tree, property panel and status
// line, laid out so they stand at their usual places at the default font and grow with the
// window. Everything else of a running editor belongs to its controller.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kWidth = 755;
    static constexpr int kHeight = 433;

    // `folder` holds "app.ini", "language/" and the rest (the running program's layout when empty);
    // `files` answers the file dialogs (Qt's dialogs when null; not owned).
    explicit MainWindow(const QString& folder = {}, FileChooser* files = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    QAction* action(Command command) const { return controller_->actions().action(command); }
    QAction* languageAction(int language) const { return controller_->actions().language(language); }

    void showStatusMessage(const QString& text) { controller_->showStatusMessage(text); }
    void refreshPreview() { controller_->refreshPreview(); }
    // The window with every page of the shown item; made on first use.
    void openPagesWindow();
    // A quit signal or the end of the session: store without asking from now on.
    void stopAsking() { controller_->stopAsking(); }

    EditorController& controller() const { return *controller_; }
    AppSettings& settings() { return controller_->settings(); }
    const UiText& texts() const { return controller_->texts(); }
    ProgramList& program() { return controller_->program(); }
    const ProgramDocument& document() const { return controller_->document(); }
    const EditorCommandMachine& commands() const { return controller_->commands(); }
    MainMenu* mainMenu() const { return views_.menu; }
    CommandToolBar* toolBar() const { return views_.toolBar; }
    StatusLine* statusLine() const { return views_.statusLine; }
    PreviewPicture* preview() const { return views_.preview; }
    PreviewArea* previewArea() const { return preview_; }
    QSplitter* previewSplitter() const { return splitter_; }
    ProgramTreePanel* tree() const { return views_.tree; }
    ScreenParaDialog* screenDialog() const { return controller_->screenDialog(); }
    QFrame* panelFrame() const;
    ItemPropertyPanel* itemPanel() const { return views_.panel; }
    PagesWindow* pagesWindow() const { return pagesWindow_; }
    QAction* allPagesAction() const { return action(Command::AllPages); }
    QWidget* clientArea() const { return client_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Files dropped anywhere on the window become items, as on the tree.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildClientArea();
    void placeBand();
    void fitBottomBand();
    std::optional<ProgramItem> editedItem() const;
    void putPanelAfterTree();

    std::unique_ptr<EditorController> controller_;
    EditorViews views_;
    QWidget* client_ = nullptr;
    QSpacerItem* bottomBand_ = nullptr;
    PagesWindow* pagesWindow_ = nullptr;
    PreviewArea* preview_ = nullptr;
    QSplitter* splitter_ = nullptr;
};
