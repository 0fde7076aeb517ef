#pragma once

#include <QLabel>
#include <QStringList>

// One pane of a status bar. A text that begins with a tab is centred, any other starts at the
// pane's leading side. A text too long for the pane is cut at its end with an ellipsis; the whole
// text stays readable as the tooltip and to screen readers, which hear it as the pane's name (its
// label when empty) and are told of every change. A bar gives its panes their shares (the stretch
// they are added with); a pane for a short text of its own can ask for room for all of it.
class StatusPane : public QLabel {
    Q_OBJECT
public:
    explicit StatusPane(QWidget* parent = nullptr);

    // `details`: lines that explain the text (a failure's causes), in the tooltip and the
    // accessible description.
    void setStatusText(const QString& text, const QStringList& details = {});
    // What the pane is (e.g. "Status"): its accessible description, and its name while empty.
    void setLabel(const QString& label);
    // The pane asks its bar for room for its whole text (for short texts such as a summary).
    void setKeepsWhole(bool keepsWhole);
    // The text as it was given, tab included.
    QString statusText() const { return full_; }
    QStringList details() const { return details_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showFitted();
    void describe();
    int lineHeight() const;
    int indentWidth() const;

    bool keepsWhole_ = false;

    QString full_;
    QStringList details_;
    QString label_;
};
