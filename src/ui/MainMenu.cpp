/*
 * Builds the menu bar's four menus and their entries, and wires each entry to emit `command` with
 * its CommandId when triggered. addEntry records every entry twice: in actions_, so that action()
 * and checkLanguage can find it by id, and in builtIn_ with its English caption. applyTexts falls
 * back to that caption when the language file lacks a text. The Language submenu's entries form
 * one exclusive, checkable group, and checkLanguage moves its mark.
 */
#include "ui/MainMenu.h"

#include "app/UiText.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

namespace {

// The Language entries are never translated: each names its language in that language.
const char* const kLanguageNames[] = {"Auto",
                                      "简体中文",
                                      "繁體中文",
                                      "English",
                                      "Arabic(عربي)",
                                      "German(Deutsch)",
                                      "Japanese(日本語)",
                                      "Korean(한국어)",
                                      "Spanish(Español)"};

} // namespace

MainMenu::MainMenu(QWidget* parent) : QMenuBar(parent) {
    setAccessibleName(tr("Menu bar"));
    file_ = addMenu(QStringLiteral("File(&F)"));
    tool_ = addMenu(QStringLiteral("Tool(&T)"));
    system_ = addMenu(QStringLiteral("System(&S)"));
    help_ = addMenu(QStringLiteral("Help(&H)"));
    // Menu titles are kept under their menuAction, so applyTexts can restore a title the same way
    // it restores an entry caption.
    for (QMenu* m : {file_, tool_, system_, help_})
        builtIn_.insert(m->menuAction(), m->title());

    // The "(&N)"-style marks make Qt mnemonics, and the standard key sequences follow the
    // platform's own bindings.
    addEntry(file_, CommandId::New, QStringLiteral("New(&N)"))->setShortcut(QKeySequence::New);
    addEntry(file_, CommandId::Open, QStringLiteral("Open(&O)"))->setShortcut(QKeySequence::Open);
    file_->addSeparator();
    addEntry(file_, CommandId::Save, QStringLiteral("Save(&S)"))->setShortcut(QKeySequence::Save);
    addEntry(file_, CommandId::SaveAs, QStringLiteral("Save as"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file_->addSeparator();
    language_ = file_->addMenu(QStringLiteral("Language"));
    // Exclusive: checking one language entry unchecks the others. The group is a child of the menu
    // bar, which deletes it.
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    // Runs from 0 (Auto) through UiText::kLanguageCount and indexes kLanguageNames with the same
    // number, so the array must hold kLanguageCount + 1 names.
    for (int language = 0; language <= UiText::kLanguageCount; ++language) {
        QAction* a =
            addEntry(language_, languageCommand(language), QString::fromUtf8(kLanguageNames[language]));
        a->setCheckable(true);
        group->addAction(a);
    }
    file_->addSeparator();
    addEntry(file_, CommandId::Exit, QStringLiteral("Exit(&X)"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    addEntry(tool_, CommandId::UpdateFirmware, QStringLiteral("Update firmware"));
    addEntry(tool_, CommandId::Initial, QStringLiteral("Initial"));
    addEntry(tool_, CommandId::CheckTimeMenu, QStringLiteral("Check time"));
    addEntry(tool_, CommandId::SendMenu, QStringLiteral("Send"));

    addEntry(system_, CommandId::Setting, QStringLiteral("Setting"));
    addEntry(system_, CommandId::ImageEditor, QStringLiteral("Image editor"));

    addEntry(help_, CommandId::ViewHelp, QStringLiteral("View help(&V)"))
        ->setShortcut(QKeySequence::HelpContents);
    addEntry(help_, CommandId::UpdateSoftware, QStringLiteral("Update software(&U)"));
    addEntry(help_, CommandId::Version, QStringLiteral("Vension(&A)"));
}

// A second entry with an id already used replaces the first in actions_. Both stay in builtIn_,
// and each still emits its own id.
QAction* MainMenu::addEntry(QMenu* menu, CommandId id, const QString& caption) {
    QAction* a = menu->addAction(caption);
    builtIn_.insert(a, caption);
    // The id is captured by value, so each entry keeps emitting the id it was built with.
    connect(a, &QAction::triggered, this, [this, id] { emit command(id); });
    actions_[id] = a;
    return a;
}

QAction* MainMenu::action(CommandId id) const {
    const auto it = actions_.find(id);
    // Null for an id that was never added.
    return it == actions_.end() ? nullptr : it->second;
}

// Only the four menu titles and the fourteen listed entries are translated. The Language submenu's
// title and its entries keep their built-in names.
void MainMenu::applyTexts(const UiText& texts) {
    // A text missing from the language file keeps the built-in caption: an empty menu is unusable.
    const auto set = [&texts, this](QAction* a, const char* key) {
        const QString text = texts.lookup(QString::fromLatin1(key));
        // For example, if lookup("save") returns an empty text, the entry goes back to "Save(&S)".
        a->setText(text.isEmpty() ? builtIn_.value(a) : text);
    };
    set(file_->menuAction(), "file");
    set(tool_->menuAction(), "tool");
    set(system_->menuAction(), "system");
    set(help_->menuAction(), "help");
    const std::pair<CommandId, const char*> entries[] = {
        {CommandId::New, "new"},
        {CommandId::Open, "open"},
        {CommandId::Save, "save"},
        {CommandId::SaveAs, "saveAs"},
        {CommandId::Exit, "exit"},
        {CommandId::UpdateFirmware, "updateFirmware"},
        {CommandId::Initial, "initial"},
        {CommandId::CheckTimeMenu, "checktime"},
        {CommandId::SendMenu, "send"},
        {CommandId::Setting, "setting"},
        {CommandId::ImageEditor, "imageEditor"},
        {CommandId::ViewHelp, "viewHelp"},
        {CommandId::UpdateSoftware, "updateSoftware"},
        {CommandId::Version, "vension"},
    };
    for (const auto& [id, key] : entries)
        set(action(id), key);
    // Repaints the bar so that the new titles are drawn at once.
    update();
}

void MainMenu::setCardCommandsEnabled(bool enabled) {
    // Covers every action in the Tool menu, which is the four entries added in the constructor.
    for (QAction* entry : tool_->actions())
        entry->setEnabled(enabled);
}

// setChecked moves the mark without emitting triggered, so no command is emitted and
// chooseLanguage is not run again. action() is dereferenced, so every language command from 0 to
// kLanguageCount must exist. A language outside that range leaves no entry checked.
void MainMenu::checkLanguage(int language) {
    for (int n = 0; n <= UiText::kLanguageCount; ++n)
        action(languageCommand(n))->setChecked(n == language);
}
