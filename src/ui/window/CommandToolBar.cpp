#include "ui/window/CommandToolBar.h"

#include "ui/window/CommandActions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

struct Slot {
    Command command;
    bool separatorBefore;
};

constexpr Slot kSlots[] = {
    {Command::AddText, false},      {Command::AddImage, false},      {Command::AddAnimation, false},
    {Command::AddTime, false},      {Command::DeleteSelected, true}, {Command::CheckTime, true},
    {Command::SearchScreen, false}, {Command::Send, false},
};

constexpr int kIconSize = 16;
constexpr int kTextPadding = 4; // each side of the caption
constexpr int kIconGap = 3;     // between the image, the caption and the edges

// A button as small as the usual 64 x 36 allows and as large as its caption needs: the style's
// own size hint adds frame margins that make every button taller than the bar.
class CaptionButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        const int width = metrics.horizontalAdvance(text()) + 2 * kTextPadding;
        const int height = kIconSize + metrics.height() + kIconGap;
        return QSize(width, height)
            .expandedTo(QSize(CommandToolBar::kButtonWidth, CommandToolBar::kButtonHeight));
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

CommandToolBar::CommandToolBar(const CommandActions& actions, QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Toolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kMargin, 0, kMargin);
    row->setSpacing(0);
    for (const Slot& slot : kSlots) {
        if (slot.separatorBefore)
            row->addSpacing(kSeparatorWidth);
        auto* b = new CaptionButton(this);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(kIconSize, kIconSize));
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setFocusPolicy(Qt::TabFocus);
        QAction* action = actions.action(slot.command);
        b->setDefaultAction(action);
        // Screen readers name the button by its caption, which a language change replaces.
        const auto name = [b, action] { b->setAccessibleName(action->iconText()); };
        name();
        connect(action, &QAction::changed, b, name);
        row->addWidget(b);
        buttons_[slot.command] = b;
    }
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QToolButton* CommandToolBar::button(Command command) const {
    const auto it = buttons_.find(command);
    return it == buttons_.end() ? nullptr : it->second;
}
