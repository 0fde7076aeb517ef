#pragma once

#include "link/CardDevice.h"

#include <QStatusBar>

#include <functional>
#include <vector>

class QMenu;
class QProgressBar;
class QTimer;
class StatusPane;
struct ScreenPara;

// The status bar: pane 0 the program file or a status message, pane 1 the connection, pane 2 the
// progress of a transfer, each as wide as its share of the bar (400, 120 and 230 pixels in the
// editor's window). A text that starts with a tab is centred in its pane. With several
// cards connected (or one chosen before), a click on the connection pane opens a menu of them.
class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kStatusMs = 2000;
    static constexpr int kFirstStatusMs = 100;
    static constexpr int kPaneWidths[3] = {400, 120, 230};

    explicit StatusLine(QWidget* parent = nullptr);

    // Pane 0 for 2 seconds, then the program file again.
    void showStatusMessage(const QString& text);
    // Pane 0 until something replaces it (a running command's first message).
    void putStatus(const QString& text);
    // What pane 0 returns to when a status message has had its time: the current program file.
    void setFileNameSource(std::function<QString()> source) { fileName_ = std::move(source); }
    // Shows the file name after `ms` (the first time, at start-up).
    void startStatusTimer(int ms);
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

    QString statusText() const;
    QString connectionText() const;
    QProgressBar* progressBar() const { return progress_; }
    StatusPane* statusPane() const { return status_; }
    StatusPane* connectionPane() const { return connection_; }
    bool statusTimerActive() const;

signals:
    // The user chose a card in the connection pane's menu (its key; empty for the first found).
    void cardChosen(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showConnection();
    void showFileName();

    StatusPane* status_;
    StatusPane* connection_;
    QProgressBar* progress_;
    QTimer* statusTimer_;
    std::function<QString()> fileName_;
    QString statusText_;
    QString connectionText_;
    QString screenText_;
    QString chosenCard_;
    std::function<std::vector<CardDevice>()> cards_;
    QString anyCardText_;
    QString noCardText_;
    QString cardsName_ = QStringLiteral("Cards");
};
