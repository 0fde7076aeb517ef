/*
 * Builds one QAction per Command from a fixed table, giving each its icon, shortcut and shortcut
 * scope, plus an exclusive group of checkable language actions. The constructor ends by calling
 * applyTexts, so every action has a caption before any language is loaded. applyTexts can run
 * again later. It looks each caption up in the language's texts, falling back to the built-in one.
 * It hands out mnemonics per menu, captions that carry their own first, and then sets each
 * action's text, icon text and tooltip. Callers reach the actions through action(), and the card
 * flag through isCardCommand().
 */
#include "ui/window/CommandActions.h"

#include "app/UiText.h"
#include "ui/look/Mnemonic.h"
#include "ui/look/ToolIcons.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>

#include <optional>

namespace {

// Which menu shows the command: mnemonics are unique within one menu.
enum class Menu { File, Edit, Tool, System, Help, Root, Item, None };

// One table row per command; a null toolCaption means the toolbar text falls back to the menu
// caption with its mnemonic removed.
struct Entry {
    Command command;
    Menu menu;
    const char* caption; // built in, until the language's texts come
    const char* key;
    const char* toolCaption; // the toolbar's shorter caption, for commands on the toolbar
    const char* toolKey;
    std::optional<ToolImage> image;
    bool card; // waits while a card command runs
};

// Rows must follow the order of Command, because entryOf indexes by the enum value; the
// static_assert below catches only a wrong count, not a wrong order.
constexpr Entry kEntries[] = {
    {Command::New, Menu::File, "New(&N)", "new", nullptr, nullptr, {}, false},
    {Command::Open, Menu::File, "Open(&O)", "open", nullptr, nullptr, {}, false},
    {Command::Save, Menu::File, "Save(&S)", "save", nullptr, nullptr, {}, false},
    {Command::SaveAs, Menu::File, "Save as", "saveAs", nullptr, nullptr, {}, false},
    {Command::Exit, Menu::File, "Exit(&X)", "exit", nullptr, nullptr, {}, false},
    {Command::UpdateFirmware, Menu::Tool, "Update firmware", "updateFirmware", nullptr, nullptr, {}, true},
    {Command::Initial, Menu::Tool, "Initial", "initial", nullptr, nullptr, {}, true},
    {Command::CheckTime, Menu::Tool, "Check time", "checktime", "Check time", "checktime",
     ToolImage::CheckTime, true},
    {Command::SearchScreen, Menu::Tool, "Search screen", "searchScreen", "Search screen", "searchScreen",
     ToolImage::SearchScreen, true},
    {Command::SendMenu, Menu::Tool, "Send", "send", nullptr, nullptr, {}, true},
    {Command::Setting, Menu::System, "Setting", "setting", nullptr, nullptr, {}, false},
    {Command::ImageEditor, Menu::System, "Image editor", "imageEditor", nullptr, nullptr, {}, false},
    {Command::ViewHelp, Menu::Help, "View help(&V)", "viewHelp", nullptr, nullptr, {}, false},
    {Command::UpdateSoftware,
     Menu::Help,
     "Update software(&U)",
     "updateSoftware",
     nullptr,
     nullptr,
     {},
     false},
    {Command::Version, Menu::Help, "Vension(&A)", "vension", nullptr, nullptr, {}, false},
    {Command::AddText, Menu::Root, "Add text", "addText", "Text", "text", ToolImage::Text, false},
    {Command::AddImage, Menu::Root, "Add image", "addImage", "Image", "image", ToolImage::Image, false},
    {Command::AddAnimation, Menu::Root, "Add animation", "addAnimation", "Animation", "animation",
     ToolImage::Animation, false},
    {Command::AddTime, Menu::Root, "Add time", "addTime", "Time", "time", ToolImage::Time, false},
    {Command::DeleteSelected, Menu::Item, "Delete selected", "deleteSelected", "Delete", "delete",
     ToolImage::Delete, false},
    {Command::EditTags, Menu::Item, "Rename", "editTags", nullptr, nullptr, {}, false},
    {Command::MoveUp, Menu::Item, "Move up", "moveUp", nullptr, nullptr, {}, false},
    {Command::MoveDown, Menu::Item, "Move down", "moveDown", nullptr, nullptr, {}, false},
    {Command::Send, Menu::None, "Send", "send", "Send", "send", ToolImage::Send, true},
    {Command::AllPages, Menu::Item, "All pages", "allPages", nullptr, nullptr, {}, false},
    {Command::Undo, Menu::Edit, "Undo", "undo", nullptr, nullptr, {}, false},
    {Command::Redo, Menu::Edit, "Redo", "redo", nullptr, nullptr, {}, false},
    {Command::Cut, Menu::Edit, "Cut", "cut", nullptr, nullptr, {}, false},
    {Command::Copy, Menu::Edit, "Copy", "copy", nullptr, nullptr, {}, false},
    {Command::Paste, Menu::Edit, "Paste", "paste", nullptr, nullptr, {}, false},
    {Command::Duplicate, Menu::Edit, "Duplicate", "duplicate", nullptr, nullptr, {}, false},
};
static_assert(std::size(kEntries) == CommandActions::kCommandCount);

// Each language is named in its own words, the same in every language; only "Auto" is translated.
const char* const kLanguageNames[] = {"Auto",    "简体中文", "繁體中文", "English", "العربية",
                                      "Deutsch", "日本語",   "한국어",   "Español"};
static_assert(std::size(kLanguageNames) == CommandActions::kLanguageCount);
// Used both as the fallback caption and as the English hint handed to the File menu's Mnemonic.
constexpr const char* kLanguageCaption = "Language";

// Relies on row i holding Command i; for example, isCardCommand(Command::CheckTime) reads
// kEntries[7].
const Entry& entryOf(Command command) {
    return kEntries[static_cast<int>(command)];
}

// Takes the platform's first binding for the standard key; only when the platform lists none does
// the fixed sequence apply, e.g. Ctrl+Q for Quit.
QKeySequence standardOr(QKeySequence::StandardKey standard, const QKeySequence& otherwise) {
    const QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    return keys.isEmpty() ? otherwise : keys.first();
}

// Keys that the rich-text box does not use itself (Ctrl+B, I, U, A, C, V, X, Z, Y stay its own:
// it takes them before the window's Undo and Redo while it has the keyboard).
QKeySequence shortcutOf(Command command) {
    // Commands without a case (Initial, Setting, Send, AllPages and others) get an empty sequence,
    // so they have no key and their tooltip shows the caption alone.
    switch (command) {
    case Command::New:
        return standardOr(QKeySequence::New, QKeySequence(Qt::CTRL | Qt::Key_N));
    case Command::Open:
        return standardOr(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O));
    case Command::Save:
        return standardOr(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S));
    case Command::SaveAs:
        return standardOr(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    case Command::Exit:
        return standardOr(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    case Command::ViewHelp:
        return standardOr(QKeySequence::HelpContents, QKeySequence(Qt::Key_F1));
    case Command::DeleteSelected:
        return standardOr(QKeySequence::Delete, QKeySequence(Qt::Key_Delete));
    case Command::EditTags:
        return QKeySequence(Qt::Key_F2);
    case Command::SendMenu:
        return QKeySequence(Qt::Key_F5);
    case Command::CheckTime:
        return QKeySequence(Qt::Key_F6);
    case Command::SearchScreen:
        return QKeySequence(Qt::Key_F7);
    case Command::AddText:
        return QKeySequence(Qt::CTRL | Qt::Key_1);
    case Command::AddImage:
        return QKeySequence(Qt::CTRL | Qt::Key_2);
    case Command::AddAnimation:
        return QKeySequence(Qt::CTRL | Qt::Key_3);
    case Command::AddTime:
        return QKeySequence(Qt::CTRL | Qt::Key_4);
    case Command::MoveUp:
        return QKeySequence(Qt::ALT | Qt::Key_Up);
    case Command::MoveDown:
        return QKeySequence(Qt::ALT | Qt::Key_Down);
    case Command::Undo:
        return standardOr(QKeySequence::Undo, QKeySequence(Qt::CTRL | Qt::Key_Z));
    case Command::Redo:
        return standardOr(QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    case Command::Cut:
        return standardOr(QKeySequence::Cut, QKeySequence(Qt::CTRL | Qt::Key_X));
    case Command::Copy:
        return standardOr(QKeySequence::Copy, QKeySequence(Qt::CTRL | Qt::Key_C));
    case Command::Paste:
        return standardOr(QKeySequence::Paste, QKeySequence(Qt::CTRL | Qt::Key_V));
    case Command::Duplicate:
        return QKeySequence(Qt::CTRL | Qt::Key_D);
    default:
        return {};
    }
}

// Keys that mean something else elsewhere (Delete, Ctrl+Z or Ctrl+C in a text box, F2 or
// Alt+arrows in a list) act only while the tree has the keyboard; the menus run them anywhere.
bool onlyInTree(Command command) {
    switch (command) {
    case Command::DeleteSelected:
    case Command::EditTags:
    case Command::MoveUp:
    case Command::MoveDown:
    case Command::Cut:
    case Command::Copy:
    case Command::Paste:
        return true;
    default:
        return false;
    }
}

// A null texts pointer or an empty lookup gives the built-in caption; built-ins are read as
// Latin-1, so they must stay in that range.
QString lookupOr(const UiText* texts, const char* key, const char* builtIn) {
    const QString text = texts ? texts->lookup(QString::fromLatin1(key)) : QString();
    return text.isEmpty() ? QString::fromLatin1(builtIn) : text;
}

// A caption in a script that joins its letters takes no mnemonic, not even the language file's.
QString withMnemonic(Mnemonic& mnemonic, const QString& caption, const char* english) {
    // A joining script loses any marker it carried; any other caption goes to the menu's Mnemonic
    // together with the English caption, stripped of its marker.
    if (Mnemonic::joinsLetters(caption))
        return Mnemonic::plain(caption);
    return mnemonic.mark(caption, Mnemonic::plain(QString::fromLatin1(english)));
}

// True only when stripping changes the caption, meaning it carries a marker, and its script does
// not join letters, since such captions are stripped anyway.
bool hasOwnMnemonic(const QString& caption) {
    return Mnemonic::plain(caption) != caption && !Mnemonic::joinsLetters(caption);
}

} // namespace

// Every action is parented to this object and stored at its command's index, so action() finds it
// whatever the row order.
CommandActions::CommandActions(QObject* parent) : QObject(parent) {
    for (const Entry& entry : kEntries) {
        auto* a = new QAction(this);
        if (entry.image)
            a->setIcon(ToolIcons::icon(*entry.image));
        a->setShortcut(shortcutOf(entry.command));
        // WidgetShortcut makes the key fire only while a widget holding the action has focus; the
        // others fire anywhere in the window.
        a->setShortcutContext(onlyInTree(entry.command) ? Qt::WidgetShortcut : Qt::WindowShortcut);
        actions_[static_cast<std::size_t>(entry.command)] = a;
        // Connected first, so it is heard before the command runs.
        connect(a, &QAction::triggered, this,
                [this, command = entry.command] { emit commandStarted(command); });
    }
    // Exclusive, so checking one language unchecks the one checked before.
    languages_ = new QActionGroup(this);
    languages_->setExclusive(true);
    for (int n = 0; n < kLanguageCount; ++n) {
        auto* a = new QAction(QString::fromUtf8(kLanguageNames[n]), languages_);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, n] { emit languageChosen(n); });
        languageActions_[static_cast<std::size_t>(n)] = a;
    }
    // An empty UiText: any lookup that comes back empty falls back to the built-in caption, so
    // tooltips and icon texts exist from the start.
    applyTexts(UiText(QString()));
}

QAction* CommandActions::action(Command command) const {
    // at() throws std::out_of_range rather than reading past the array when a cast value is
    // outside the enum.
    return actions_.at(static_cast<std::size_t>(command));
}

QAction* CommandActions::language(int language) const {
    // An index outside 0..8 gives nullptr, which checkLanguage then ignores.
    return language >= 0 && language < kLanguageCount ? languageActions_[static_cast<std::size_t>(language)]
                                                      : nullptr;
}

void CommandActions::applyTexts(const UiText& texts) {
    std::array<QString, kCommandCount> captions;
    for (const Entry& entry : kEntries)
        captions[static_cast<std::size_t>(entry.command)] = lookupOr(&texts, entry.key, entry.caption);

    // Per menu, the captions that bring their own mnemonic take their letters first. The Edit menu
    // and the item menu share their entries, so they share their letters too.
    std::array<Mnemonic, static_cast<std::size_t>(Menu::None) + 1> mnemonics;
    // Edit folds into Item, so both menus draw letters from the same Mnemonic; the Edit slot of
    // the array stays unused.
    const auto group = [](Menu menu) {
        return static_cast<std::size_t>(menu == Menu::Edit ? Menu::Item : menu);
    };
    // Two passes: captions with their own marker claim their letters first, and the rest are
    // assigned afterwards from whatever letters are left.
    for (const bool own : {true, false}) {
        for (const Entry& entry : kEntries) {
            QString& caption = captions[static_cast<std::size_t>(entry.command)];
            // Menu::None rows (the toolbar's Send) never get a mnemonic.
            if (hasOwnMnemonic(caption) == own && entry.menu != Menu::None)
                caption = withMnemonic(mnemonics[group(entry.menu)], caption, entry.caption);
        }
        // Only in the second pass: the Language caption shares the File menu's letters and comes
        // after every File entry, so it never takes a letter an entry asked for.
        if (!own)
            languageCaption_ = withMnemonic(mnemonics[static_cast<std::size_t>(Menu::File)],
                                            lookupOr(&texts, "language", kLanguageCaption), kLanguageCaption);
    }

    for (const Entry& entry : kEntries) {
        QAction* a = action(entry.command);
        const QString caption = captions[static_cast<std::size_t>(entry.command)];
        a->setText(caption);
        // For AddText this is the looked-up "text" key, falling back to "Text"; for Rename, which
        // has no tool caption, it is the menu caption.
        const QString shown =
            entry.toolCaption ? lookupOr(&texts, entry.toolKey, entry.toolCaption) : Mnemonic::plain(caption);
        a->setIconText(Mnemonic::plain(shown));
        const QString keys = a->shortcut().toString(QKeySequence::NativeText);
        // With a shortcut, e.g. "Text (Ctrl+1)" in the platform's native key names; without one,
        // just the icon text.
        a->setToolTip(keys.isEmpty() ? a->iconText() : QStringLiteral("%1 (%2)").arg(a->iconText(), keys));
    }
    // Only entry 0 is translated; the other language names are the same in every language.
    languageActions_[0]->setText(lookupOr(&texts, "languageAuto", kLanguageNames[0]));
}

void CommandActions::checkLanguage(int language) {
    if (QAction* a = this->language(language))
        a->setChecked(true);
}

bool CommandActions::isCardCommand(Command command) const {
    // True for six rows: UpdateFirmware, Initial, CheckTime, SearchScreen, SendMenu and Send.
    return entryOf(command).card;
}
