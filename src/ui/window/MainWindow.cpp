#include "ui/window/MainWindow.h"

#include "app/AppVersion.h"
#include "ui/look/AppIcon.h"
#include "ui/look/WindowLook.h"
#include "ui/panel/ItemPropertyPanel.h"
#include "ui/preview/PagesWindow.h"
#include "ui/preview/PreviewActions.h"
#include "ui/preview/PreviewArea.h"
#include "ui/preview/PreviewBand.h"
#include "ui/preview/PreviewPicture.h"
#include "ui/tree/ItemCommands.h"
#include "ui/tree/ProgramTreePanel.h"
#include "ui/window/CommandToolBar.h"
#include "ui/window/MainMenu.h"
#include "ui/window/StatusLine.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSpacerItem>
#include <QSplitter>

#include <algorithm>

namespace {

// Client coordinates at the default size: the preview's band starts 10 below the toolbar and the
// panel frame 4 below the band; the tree stands 10 lower; both are 273 high.
constexpr int kPreviewGap = 10;
constexpr int kPreviewRoom = 16; // the band's height before it showed the sign large
constexpr int kPreviewToRow = 4;
// A band as tall as the tallest screen (16 rows) at 4 pixels per LED, and the preferred width of
// the sign: 4 pixels per LED as long as it stays within this, down to 1.
constexpr int kBandZoom = 4;
constexpr int kBandRows = 16;
constexpr int kPreferredSignWidth = 768;
constexpr int kTreeDrop = 10;
constexpr int kRowBottom = 343;
constexpr int kLeadingMargin = 10;
constexpr int kTrailingMargin = 25;
constexpr int kColumnGap = 10;
// Stretch in the ratio of the default sizes: at the default size each view gets exactly its
// room, and a larger window widens and heightens them all in proportion.
constexpr int kTreeStretch = 220;
constexpr int kPanelStretch = 490;
constexpr int kRowHeight = 273;

} // namespace

MainWindow::MainWindow(const QString& folder, FileChooser* files, QWidget* parent) : QMainWindow(parent) {
    setWindowIcon(AppIcon::icon());
    setWindowTitle(AppVersion::windowTitle());
    controller_ = std::make_unique<EditorController>(folder, files, *this);
    // Its shortcuts work wherever the keyboard is in the window.
    addActions(controller_->actions().findChildren<QAction*>());

    views_.menu = new MainMenu(controller_->actions(), this);
    setMenuBar(views_.menu);
    buildClientArea();
    views_.statusLine = new StatusLine(this);
    setStatusBar(views_.statusLine);

    ItemPropertyPanel* panel = views_.panel;
    connect(panel, &ItemPropertyPanel::previewRefreshed, this, [this] {
        if (pagesWindow_)
            pagesWindow_->scheduleUpdate();
    });
    preview_->actions()->fill(views_.menu->viewMenu());
    preview_->followModel(views_.tree->model());
    connect(preview_, &PreviewArea::ledLookChanged, this, [this](bool on) {
        if (pagesWindow_)
            pagesWindow_->setLedLook(on);
    });
    connect(splitter_, &QSplitter::splitterMoved, this,
            [this] { controller_->settings().previewHeight = splitter_->sizes().value(0); });
    connect(views_.preview, &PreviewPicture::doubleClicked, this, &MainWindow::openPagesWindow);
    connect(views_.tree, &ProgramTreePanel::renamed, this, [this] {
        if (pagesWindow_)
            pagesWindow_->scheduleUpdate();
    });
    connect(&views_.tree->commands(), &ItemCommands::programDropped, controller_.get(),
            &EditorController::openProgramFile);
    setAcceptDrops(true);
    views_.tree->itemMenu()->addSeparator();
    views_.tree->itemMenu()->addAction(action(Command::AllPages));
    connect(action(Command::AllPages), &QAction::triggered, this, &MainWindow::openPagesWindow);
    connect(controller_.get(), &EditorController::textsApplied, this, [this] {
        client_->setAccessibleName(controller_->texts().lookup(QStringLiteral("programEditor")));
        preview_->applyTexts(controller_->texts());
        if (pagesWindow_)
            pagesWindow_->applyTexts(controller_->texts());
        fitBottomBand();
    });
    controller_->start(views_);
    preview_->driver()->updateNow();

    putPanelAfterTree();
    fitBottomBand();
    placeBand();
    WindowLook::placeOver(this, nullptr);
}

// The window opens with the band as it was left, or as tall as a 16-row sign at 4 pixels per LED,
// and wide enough for the sign at the zoom it prefers; the tree and the panel keep their room.
void MainWindow::placeBand() {
    const AppSettings& settings = controller_->settings();
    PreviewPicture* picture = views_.preview;
    const int columns = std::max(1, settings.screenPara.width());
    picture->setPreferredZoom(std::clamp(kPreferredSignWidth / columns, 1, kBandZoom));
    const int band = settings.previewHeight > 0 ? settings.previewHeight
                                                : kBandRows * kBandZoom + preview_->band()->controlsHeight();
    const int extra = band - kPreviewRoom + splitter_->handleWidth() - kPreviewToRow;
    const int signWidth = picture->sizeHint().width() + 2 * kLeadingMargin;
    resize(QSize(std::max(kWidth, signWidth), kHeight + extra).expandedTo(minimumSizeHint()));
    client_->layout()->activate();
    const int room = splitter_->height() - splitter_->handleWidth();
    splitter_->setSizes({std::min(band, room - kRowHeight / 2), std::max(kRowHeight / 2, room - band)});
}

MainWindow::~MainWindow() {
    // The views refer to the controller's program and settings: they go first.
    delete pagesWindow_;
    delete takeCentralWidget();
}

void MainWindow::buildClientArea() {
    client_ = new QWidget(this);
    WindowLook::paintBackground(client_);
    setCentralWidget(client_);

    views_.toolBar = new CommandToolBar(controller_->actions(), client_);
    splitter_ = new QSplitter(Qt::Vertical, client_);
    splitter_->setChildrenCollapsible(false);
    auto* rowHolder = new QWidget;
    views_.panel = new ItemPropertyPanel(controller_->settings(), controller_->files(), rowHolder);
    views_.tree =
        new ProgramTreePanel(controller_->document(), *views_.panel, controller_->files(), rowHolder);
    views_.tree->useActions(controller_->actions());
    preview_ = new PreviewArea(
        controller_->settings(), controller_->program(), *views_.panel, [this] { return editedItem(); },
        client_);
    views_.preview = preview_->band()->picture();

    auto* treeColumn = new QVBoxLayout;
    treeColumn->setContentsMargins(0, kTreeDrop, 0, 0);
    treeColumn->addWidget(views_.tree);
    // A panel that needs more room than it used to widens the window, not at the tree's cost.
    views_.tree->setMinimumWidth(kTreeStretch);
    // Spacings rather than margins: a right-to-left layout mirrors them with the views.
    auto* row = new QHBoxLayout(rowHolder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(kLeadingMargin);
    row->addLayout(treeColumn, kTreeStretch);
    row->addSpacing(kColumnGap);
    row->addWidget(views_.panel, kPanelStretch);
    row->addSpacing(kTrailingMargin);

    auto* column = new QVBoxLayout(client_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(views_.toolBar);
    column->addSpacing(kPreviewGap);
    // The band spans the window between the margins; the splitter's handle lies between it and
    // the row.
    auto* bandHolder = new QWidget;
    auto* bandMargins = new QHBoxLayout(bandHolder);
    bandMargins->setContentsMargins(kLeadingMargin, 0, kLeadingMargin, 0);
    bandMargins->addWidget(preview_->band());
    splitter_->addWidget(bandHolder);
    splitter_->addWidget(rowHolder);
    // A taller window is shared between the band and the row in proportion to their heights.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);
    column->addWidget(splitter_, 1);
    bottomBand_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(bottomBand_);
}

// Below the tree and the panel the window keeps the band it has at its default size, so that at
// the default font they end where they always did; taller menus or status lines eat into it.
void MainWindow::fitBottomBand() {
    const int bars = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    const int band = std::max(0, kHeight - bars - kRowBottom);
    bottomBand_->changeSize(0, band, QSizePolicy::Minimum, QSizePolicy::Fixed);
    client_->layout()->invalidate();
}

// Tab reads the window in order: the tree, then the panel's controls (the text first) in the
// panel's own order; the panel was made before the tree and the toolbar's buttons after both.
void MainWindow::putPanelAfterTree() {
    QList<QWidget*> inPanel;
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (views_.panel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) != 0)
            inPanel.append(w);
    QWidget* previous = views_.tree;
    for (QWidget* w : inPanel) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

QFrame* MainWindow::panelFrame() const {
    return views_.panel;
}

// The shown item with the panel's edits, never the stored one: nothing is stored here.
std::optional<ProgramItem> MainWindow::editedItem() const {
    const int row = views_.tree->shownRow();
    if (row < 0)
        return std::nullopt;
    ProgramItem item = controller_->document().item(row);
    views_.panel->storeControls(item);
    return item;
}

void MainWindow::openPagesWindow() {
    if (!pagesWindow_) {
        pagesWindow_ = new PagesWindow([this] { return editedItem(); },
                                       [this] { return &views_.panel->previewedText(); },
                                       controller_->program(), controller_->settings(), this);
        pagesWindow_->applyTexts(controller_->texts());
        pagesWindow_->setLedLook(controller_->settings().ledLook);
    }
    pagesWindow_->show();
    pagesWindow_->raise();
    pagesWindow_->activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (controller_->closeSteps())
        event->accept();
    else
        event->ignore();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

// Copied, never moved: the file's owner keeps it. The new items go at the end.
void MainWindow::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasUrls())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    views_.tree->commands().takeDrop(event->mimeData(), Qt::CopyAction, controller_->document().rowCount());
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A desktop switched between light and dark.
    if (event->type() == QEvent::PaletteChange && client_)
        WindowLook::paintBackground(client_);
}
