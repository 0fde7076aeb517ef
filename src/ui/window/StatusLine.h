#pragma once

#include "link/CardDevice.h"

#include <QStatusBar>

#include <functional>
#include <vector>

class ClickWatch;
class QMenu;
class QProgressBar;
class QTimer;
class StatusPane;
struct ScreenPara;

// The status bar: pane 0 the program file or a status message, pane 1 the connection, pane 2 the
// progress of a transfer, each as wide as its share of the bar (400, 120 and 230 pixels in the
// editor's window). A text that starts with a tab is centred in its pane. A message that
// something happened gives way after 2 seconds; one that something did not happen stays until
// the next command or a click in the window. With several cards connected (or one chosen
// before), a click on the connection pane opens a menu of them.
class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kStatusMs = 2000;
    static constexpr int kFirstStatusMs = 100;
    static constexpr int kPaneWidths[3] = {400, 120, 230};

    explicit StatusLine(QWidget* parent = nullptr);

    // Pane 0 for 2 seconds, then what it showed before: the running command's text or the file.
    void showStatusMessage(const QString& text);
    // Pane 0 until the next command, a click in the window or another message; `details` (the
    // likely causes) in the tooltip and to screen readers.
    void showFailure(const QString& text, const QStringList& details = {});
    // The user went on: a failure shown gives way to what pane 0 showed before it.
    void dismissFailure();
    // A running command's text, in pane 0 until the command ends; empty when none runs.
    void putStatus(const QString& text);
    // The running command ended: what its message gives way to is the program file.
    void endRunning() { runningText_.clear(); }
    // What pane 0 returns to when a status message has had its time: the current program file.
    void setFileNameSource(std::function<QString()> source) { fileName_ = std::move(source); }
    // Shows the file name after `ms` (the first time, at start-up).
    void startStatusTimer(int ms);
    // How long a message that something happened stays (kStatusMs; tests shorten it).
    void setStatusMs(int ms) { statusMs_ = ms; }
    void showConnectionInfo(const ScreenPara& screen);
    // The card chosen (a CardDevice key; empty for the first found), shown after the connection.
    void showChosenCard(const QString& key);
    // Where the menu finds the cards connected when it opens.
    void setCardSource(std::function<std::vector<CardDevice>()> source) { cards_ = std::move(source); }
    // The menu's entry for no choice and its line when no card is connected.
    void setCardMenuTexts(const QString& anyCard, const QString& noCard);
    // What screen readers call the panes and the card menu.
    void setPaneNames(const QString& status, const QString& connection, const QString& progress,
                      const QString& cards);
    // The menu of the cards connected now; null when there is nothing to choose between. Owned
    // by the caller.
    QMenu* cardMenu();
    // "\tAUTO,1,16*64", "\tCOM5,...", "\tUSB,..." by the port setting.
    static QString connectionInfo(const ScreenPara& screen);

    void setProgressRange(int maximum);
    void setProgressPosition(int position);
    // An empty bar, as before the first transfer.
    void clearProgress();

    QString statusText() const;
    QString connectionText() const;
    QProgressBar* progressBar() const { return progress_; }
    StatusPane* statusPane() const { return status_; }
    StatusPane* connectionPane() const { return connection_; }
    bool statusTimerActive() const;
    // Milliseconds until the status message gives way; -1 when none waits to.
    int statusTimerRemaining() const;
    bool showsFailure() const { return failureShown_; }

signals:
    // The user chose a card in the connection pane's menu (its key; empty for the first found).
    void cardChosen(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showConnection();
    void showFileName();
    void showUnderneath();

    StatusPane* status_;
    StatusPane* connection_;
    QProgressBar* progress_;
    QTimer* statusTimer_;
    std::function<QString()> fileName_;
    QString statusText_;
    QString runningText_;
    bool failureShown_ = false;
    int statusMs_ = kStatusMs;
    ClickWatch* clicks_ = nullptr;
    QString connectionText_;
    QString screenText_;
    QString chosenCard_;
    std::function<std::vector<CardDevice>()> cards_;
    QString anyCardText_;
    QString noCardText_;
    QString cardsName_ = QStringLiteral("Cards");
};
