/*
 * Holds the interface texts of one language, read from that language's INI file under the given
 * folder, with a fallback for each key the file lacks. keyTable() fixes the order of every key
 * once, and texts_, keyIndex() and keys() all take their positions from it, so lookup, plural and
 * message reach the same slot. The constructor fills each slot with its fallback. loadUiTexts()
 * resolves the language (Auto from the environment's locale) and replaces the slots. fill() and
 * plural() then shape a looked-up text.
 */
#include "app/UiText.h"

#include "app/PluralRules.h"
#include "base/IniFile.h"

#include <QDir>
#include <QHash>
#include <QLocale>

#include <array>
#include <utility>

namespace {

// What a key missing from the file gives.
enum class Fallback { Empty, Tab, Key, English };

// One interface text's key and what it gives when the language file lacks it; english is read only
// for Fallback::English.
struct KeyEntry {
    QString key;
    Fallback fallback;
    QString english = {}; // for Fallback::English
};

// Main window keys: a missing one gives an empty text.
constexpr std::array kMainWindowKeys = {
    "file",         "new",       "open",           "save",    "saveAs",
    "exit",         "tool",      "updateFirmware", "initial", "checktime",
    "searchScreen", "send",      "system",         "setting", "imageEditor",
    "help",         "viewHelp",  "updateSoftware", "vension", "text",
    "image",        "animation", "time",           "delete",  "programList",
    "addText",      "addImage",  "addAnimation",   "addTime", "deleteSelected",
    "editTags",     "moveUp",    "moveDown",       "font",    "size",
    "color",        "align",     "yOffset",        "effect",  "speed",
    "stay",         "border",    "path",           "modify",  "dateDelay",
    "timeDelay"};
// Adding or dropping a key changes the array's size and stops the build until this count agrees.
static_assert(kMainWindowKeys.size() == 46);

// Panel keys: a missing one shows the key itself, so "addr" reads as addr.
constexpr std::array kPanelKeys = {"addr",     "port", "height", "width", "bright", "bat",     "pass",
                                   "hostAddr", "add",  "edit",   "del",   "apply",  "getPara", "sendPara"};
static_assert(kPanelKeys.size() == 14);

// Texts the editor shows beyond the original set; "%1" is a file or item name. A file that lacks
// them (an older or another program's language file) gets the English text.
constexpr std::pair<const char*, const char*> kEditorTexts[] = {
    {"unlitItem", "%1 lights no LED on this screen"},
    {"sendRefused", "Not sent: %1"},
    {"editorHoldsFolder", "The editor is open on %1: close it first, or it would overwrite what this command "
                          "writes"},
    {"editorNotAnswering", "Dravik is already open on %1 (process %2) but does not answer. Close that editor "
                           "or end the process, then start again."},
    {"saveFailed", "Cannot save %1"},
    {"closeUnsaved", "The program could not be saved to %1 (%2). Save it as another file, or discard it?"},
    {"textSaveFailed", "The text could not be saved to %1 (%2). It stays in the editor; nothing was stored."},
    {"textUnreadable",
     "The text cannot be read from %1 (%2). It is shown read-only and its file is left as it is."},
    {"programNotOpened", "%1 was not opened: %2. The program being edited stays open."},
    {"reasonMissing", "the file does not exist"},
    {"reasonUnreadable", "it cannot be read (%1)"},
    {"reasonTooLarge", "it is too large for a program file"},
    {"reasonNotXml", "it is not well-formed XML (line %1)"},
    {"reasonNotProgram", "it holds no program"},
    {"unreadSkipped", "Program opened; %1 elements this version does not read were skipped. Its file is not "
                      "written over without asking."},
    {"askUnread", "%1 holds %2 elements this version does not read; saving over it would lose them. Save the "
                  "program as another file?"},
    {"askChanged",
     "%1 was changed by another program since it was opened here. Replace it with this program?"},
    {"filesNotWritten", "These files could not be written:"},
    {"allPages", "All pages"},
    {"noImageEditor", "No image editor found: install one (Pinta, KolourPaint, GIMP) or name its command as "
                      "imageEditor= under [App] in %1"},
    {"imageEditorFailed", "Cannot start the image editor %1: check imageEditor= under [App] in %2"},
    {"helpNotOpened", "No web browser opened the manual %1"},
    {"anyCard", "First card found"},
    {"noCard", "No card connected"},
    // Why a card command failed and what to do; said by the editor and the command line.
    {"hintCannotOpen", "the sign's controller card (USB 8888:0006) could not be opened. Likely causes:"},
    {"hintNotPlugged", "it is not plugged in or not powered: 'lsusb | grep 8888:0006' lists it when it is;"},
    {"hintNoAccess", "no access to the device: the udev rule (installed by the package, or copied with 'sudo "
                     "cp udev/70-dravik.rules /etc/udev/rules.d/ && sudo udevadm control --reload-rules') "
                     "gives it to the user at the computer and to the group plugdev,"},
    {"hintNoAccessGroup", "after the sign was unplugged and plugged in again; from cron or SSH the user must "
                          "be in the group: 'sudo adduser $USER plugdev', then log in again;"},
    {"hintCardHeld",
     "another program holds the card (the Dravik editor, another dravikctl): close it and try again."},
    {"hintPortNotUsb", "the port setting is %1, but the card is reached over USB only: set port=%2 in %3"},
    {"hintNoAnswer", "the card was opened but did not answer at address %1 (hostAddr in %2): set hostAddr to "
                     "the card's own address, or to 255 to reach every card without replies"},
    {"hintScreenRefused", "the card reports a screen of %1 rows and %2 columns in colour mode %3, for which "
                          "no program can be compiled: check its screen parameters (get-para, send-para)"},
    {"hintBroadcast", "frames to host address 255 reach every card but get no answer, and this command needs "
                      "one: set hostAddr in %1 to the card's own address"},
    {"hintImpossibleScreen", "its parameters describe a screen of %1 rows and %2 columns, which no sign has "
                             "(12, 14 or 16 rows, 3 to 24 times as many columns), so they count as no reply "
                             "and nothing was taken over: give it real parameters with send-para"},
    {"hintFellSilent",
     "the card answered the handshake, then fell silent (unplugged, or busy): check the cable and try again"},
    {"hintUnconfirmed",
     "the sign answered a block more often than it was sent (a repeated answer, or one later "
     "than a card ever takes), so the count of its answers cannot be trusted: send the program"
     " again"},
    {"hintPortNotUsbEditor",
     "the port setting is %1, but the card is reached over USB only: choose USB as the port in"
     " %2"},
    {"hintNoAnswerEditor",
     "the card was opened but did not answer at host address %1: in %3 choose the card's own address as the "
     "host address, which %2 and every other command use"},
    {"hintScreenRefusedEditor",
     "the card reports a screen of %1 rows and %2 columns in colour mode %3, for which no "
     "program can be compiled: check its screen parameters in %4"},
    {"hintBroadcastEditor",
     "frames to host address 255 reach every card but get no answer, and this command needs "
     "one: choose the card's own address as the host address in %1"},
    {"hintImpossibleScreenEditor",
     "its parameters describe a screen of %1 rows and %2 columns, which no sign has (12, 14 or"
     " 16 rows, 3 to 24 times as many columns), so they count as no reply and nothing was "
     "taken over: give it real parameters in %3"},
    {"hintPartlySent", "the sign got %1 of the %2 blocks: its old program may already be gone, so send the "
                       "program again"},
    {"hintLinkSetup",
     "the program could not prepare its link to the card (%1): close other programs or windows"
     " and try again"},
    {"cardSilent", "The sign's card is connected but does not answer"},
    {"resentBlocks", "%1 block sent again|%1 blocks sent again"},
    {"pastePlain", "Paste as plain text"},
    // The Edit menu.
    {"editMenu", "&Edit"},
    {"undo", "Undo"},
    {"redo", "Redo"},
    {"cut", "Cut"},
    {"copy", "Copy"},
    {"paste", "Paste"},
    {"duplicate", "Duplicate"},
    // Names, captions and sentences of the windows; a text with counts holds its language's plural
    // forms separated by "|" (see PluralRules).
    {"language", "Language"},
    {"languageAuto", "Auto"},
    {"rightToLeft", "Right to left"},
    {"bold", "Bold"},
    {"italic", "Italic"},
    {"underline", "Underline"},
    {"borderColorList", "Border color"},
    {"borderSpeedList", "Border speed"},
    {"screenParameter", "Screen parameter"},
    {"data", "Data"},
    {"statusPane", "Status"},
    {"screenSetup", "Screen set-up"},
    {"connectionPane", "Connection"},
    {"progressBar", "Progress"},
    {"cardList", "Cards"},
    {"programEditor", "Program editor"},
    {"menuBar", "Menu bar"},
    {"toolBar", "Toolbar"},
    {"itemProperties", "Item properties"},
    {"preview", "Preview"},
    {"previewZoom", "%1 x %2 LEDs, %3x"},
    {"savedSetups", "Saved screen set-ups"},
    {"programFiles", "Program file"},
    {"imageFiles", "Image file"},
    {"pagesSummary", "Pages summary"},
    {"pagesItem", "Item"},
    {"pagesGrid", "Pages"},
    {"noItemShown", "No item is shown."},
    {"pagesTooLarge", "Too large for the card on the %1 x %2 screen."},
    {"pagesNoScreen", "Nothing can be compiled for the %1 x %2 screen."},
    {"pagesOnScreen", "%1 page on the %2 x %3 screen.|%1 pages on the %2 x %3 screen."},
    {"pagesTooMany", "%1 page on the %2 x %3 screen: too many to draw.|%1 pages on the %2 x %3 screen: too "
                     "many to draw."},
    {"clockHere", "%1: the sign draws its clock here"},
    // The preview band and its View menu.
    {"previewPage", "%1 x %2 LEDs, %3x, page %4 of %5"},
    {"previewPlay", "Play"},
    {"previewStop", "Stop"},
    {"previewPrevious", "Previous page"},
    {"previewNext", "Next page"},
    {"previewLine", "Shown page"},
    {"previewItemPage", "%1: page %2 of %3"},
    {"previewPlaying", "Playing %1: page %2 of %3"},
    {"previewNothing", "No checked item shows anything to play."},
    {"previewEmpty", "The text is empty: the sign shows nothing for this item."},
    {"previewNoFile", "No file is chosen for this item."},
    {"previewMissing", "The file %1 is missing."},
    {"previewNotAFile", "%1 is not a file."},
    {"previewUnreadable", "The file %1 cannot be opened."},
    {"previewNotPicture", "%1 is not a picture this program can read."},
    {"previewUndecodable", "%1 cannot be decoded: it is damaged or too large."},
    {"view", "&View"},
    {"ledLook", "LED look"},
    {"zoomFit", "Fit"},
    {"zoomTimes", "%1x"},
    // status
    {"busy", "Another command is running: wait until it ends"},
    // Rename in the program tree.
    {"nameEmpty", "The name cannot be empty: the item keeps the name \"%1\""},
};

// A language's file name under the language folder, and the INI section its texts are read from.
struct LanguageFile {
    const char* file;
    const char* section;
};

// Indexed by language number - 1.
constexpr std::array<LanguageFile, UiText::kLanguageCount> kLanguageFiles = {{
    {"simplifiedChinese.ini", "SimplifiedChinese"},
    {"traditionallChinese.ini", "TraditionalChinese"},
    {"english.ini", "English"},
    {"arabic.ini", "Arabic"},
    {"german.ini", "German"},
    {"japanese.ini", "Japanese"},
    {"korean.ini", "Korean"},
    {"spanish.ini", "Spanish"},
}};

// A locale's language and territory pair, and the language number it picks.
struct LocaleLanguage {
    const char* locale;
    int language;
};

// Only these exact language and territory pairs; other regions of the same language get English.
constexpr std::array<LocaleLanguage, 8> kLocaleLanguages = {{
    {"zh_CN", 1},
    {"zh_TW", 2},
    {"zh_HK", 2},
    {"ar_SA", 4},
    {"de_DE", 5},
    {"ja_JP", 6},
    {"ko_KR", 7},
    {"es_ES", 8},
}};

// Every key in one fixed order, built once on first use: main window keys, then the numbered
// families action, border, borderColor and msg, then the panel keys, then the editor texts. A
// key's position here is its slot in texts_.
const std::vector<KeyEntry>& keyTable() {
    static const std::vector<KeyEntry> table = [] {
        std::vector<KeyEntry> t;
        for (const char* k : kMainWindowKeys)
            t.push_back({QString::fromLatin1(k), Fallback::Empty});
        // numbered("msg", 3, ...) would append msg0, msg1 and msg2, all with the same fallback.
        const auto numbered = [&t](const char* prefix, int count, Fallback fallback) {
            for (int i = 0; i < count; ++i)
                t.push_back({QString::fromLatin1(prefix) + QString::number(i), fallback});
        };
        numbered("action", UiText::kEffectCount, Fallback::Empty);
        numbered("border", UiText::kBorderCount, Fallback::Empty);
        numbered("borderColor", UiText::kBorderColorCount, Fallback::Empty);
        // Status messages fall back to a lone tab.
        numbered("msg", UiText::kMessageCount, Fallback::Tab);
        for (const char* k : kPanelKeys)
            t.push_back({QString::fromLatin1(k), Fallback::Key});
        // Editor texts fall back to their English text, which is kept in the entry.
        for (const auto& [key, english] : kEditorTexts)
            t.push_back({QString::fromLatin1(key), Fallback::English, QString::fromLatin1(english)});
        return t;
    }();
    return table;
}

// Maps each key to its slot, built once from keyTable(); a key listed twice would map to its last
// slot, since insert replaces the earlier value.
const QHash<QString, int>& keyIndex() {
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        const auto& table = keyTable();
        for (std::size_t i = 0; i < table.size(); ++i)
            h.insert(table[i].key, static_cast<int>(i));
        return h;
    }();
    return index;
}

// The text a key gets without a file value: a tab, the key itself, its English text or an empty
// string.
QString fallbackText(const KeyEntry& entry) {
    switch (entry.fallback) {
    case Fallback::Tab:
        return QStringLiteral("\t");
    case Fallback::Key:
        return entry.key;
    case Fallback::English:
        return entry.english;
    case Fallback::Empty:
        break;
    }
    return QString();
}

// Cut to kMaxLength code units without leaving half of a surrogate pair behind.
QString cut(QString text) {
    if (text.size() <= UiText::kMaxLength)
        return text;
    text.truncate(UiText::kMaxLength);
    // After truncation the last unit may be a high surrogate whose low half was cut off; dropping
    // it leaves the text one unit shorter instead of holding a broken character.
    if (text.back().isHighSurrogate())
        text.chop(1);
    return text;
}

// Only numbers in 1..kLanguageCount have a file; any other number gives an empty file name and
// section.
bool hasFile(int language) {
    return language >= 1 && language <= UiText::kLanguageCount;
}

} // namespace

// Every slot starts with its fallback, so lookups made before any loadUiTexts() call already give
// the fallback texts.
UiText::UiText(QString folder) : folder_(std::move(folder)) {
    for (const KeyEntry& entry : keyTable())
        texts_.push_back(fallbackText(entry));
}

// Only kAuto is resolved, from the environment's locale; any other number passes through
// unchanged, even one without a file.
int UiText::resolveLanguage(int language) {
    return language == kAuto ? languageForLocale(systemLocaleName()) : language;
}

int UiText::languageForLocale(const QString& locale) {
    // "de_DE.UTF-8@euro" -> "de" and "DE"; a script part as in "zh_Hant_TW" is skipped.
    QString name = locale.trimmed();
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Everything from the first '.' or '@' is dropped, that is the codeset and the modifier.
        if (name[i] == u'.' || name[i] == u'@') {
            name.truncate(i);
            break;
        }
    }
    // Hyphens are accepted as separators too, so "zh-TW" reads like "zh_TW".
    name.replace(u'-', u'_');
    const QStringList parts = name.split(u'_', Qt::SkipEmptyParts);
    // A name without a territory, such as "de" or "C", gets English.
    if (parts.size() < 2)
        return kEnglish;
    // The first and last parts in fixed case: "zh_Hant_TW" gives "zh_TW" and language 2, while
    // "de_at" gives "de_AT", which is not listed, so it gets English.
    const QString key = parts.front().toLower() + u'_' + parts.back().toUpper();
    for (const LocaleLanguage& entry : kLocaleLanguages)
        if (key == QLatin1String(entry.locale))
            return entry.language;
    return kEnglish;
}

QString UiText::systemLocaleName() {
    // The first non-empty of these in the POSIX order of precedence; Qt's system locale is used
    // only when all three are unset or empty.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    // QLocale gives a name such as "de_DE", which languageForLocale reads the same way.
    return QLocale::system().name();
}

// A path relative to the folder given to the constructor; empty for a number without a file.
QString UiText::languageFile(int language) {
    if (!hasFile(language))
        return QString();
    return QStringLiteral("language/") +
           QLatin1String(kLanguageFiles[static_cast<std::size_t>(language - 1)].file);
}

QString UiText::languageSection(int language) {
    if (!hasFile(language))
        return QString();
    return QLatin1String(kLanguageFiles[static_cast<std::size_t>(language - 1)].section);
}

// All keys in table order, built once.
const QStringList& UiText::keys() {
    static const QStringList list = [] {
        QStringList l;
        for (const KeyEntry& entry : keyTable())
            l.append(entry.key);
        return l;
    }();
    return list;
}

void UiText::loadUiTexts(int language) {
    const int resolved = resolveLanguage(language);
    // language_ falls back to English when the resolved number has no file; it decides the plural
    // forms that plural() uses.
    language_ = hasFile(resolved) ? resolved : kEnglish;
    // The section comes from the resolved number and not from language_, so a number without a
    // file reads no section at all.
    const QString section = languageSection(resolved);
    IniFile ini; // stays empty when there is no file to read
    // With an empty section no file is read, and every key below takes its fallback.
    if (!section.isEmpty())
        ini.load(QDir(folder_).filePath(languageFile(resolved)));

    const auto& table = keyTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        const KeyEntry& entry = table[i];
        const std::optional<QString> value = ini.value(section, entry.key);
        // A key absent from this file is reset to its fallback, so no text from a language loaded
        // earlier remains.
        if (!value) {
            texts_[i] = fallbackText(entry);
            continue;
        }
        // The tab centres a message in its status bar pane.
        texts_[i] = entry.fallback == Fallback::Tab ? u'\t' + cut(*value) : cut(*value);
    }
}

// An unknown key gives an empty string, the same as a known key whose text is empty.
QString UiText::lookup(const QString& key) const {
    const auto it = keyIndex().constFind(key);
    if (it == keyIndex().constEnd())
        return QString();
    return texts_[static_cast<std::size_t>(*it)];
}

QString UiText::plural(const QString& key, qint64 n) const {
    const auto it = keyIndex().constFind(key);
    if (it == keyIndex().constEnd())
        return QString();
    const KeyEntry& entry = keyTable()[static_cast<std::size_t>(*it)];
    const QString& text = texts_[static_cast<std::size_t>(*it)];
    // A text the file lacks is the English one, with English's forms.
    const bool english = entry.fallback == Fallback::English && text == entry.english;
    return PluralRules::choose(text, english ? kEnglish : language_, n);
}

// Replaces %1 to %9 with values[0] to values[8]. Only one digit is read, so "%10" is %1 followed
// by "0". A '%' before 0, before a non-digit or before a number above values.size() stays as
// written: fill("%1 of %2", {"3"}) gives "3 of %2".
QString UiText::fill(const QString& text, const QStringList& values) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // At the last character there is no digit to read, so a trailing '%' is copied as it is.
        const qsizetype number = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == u'%' && number >= 1 && number <= values.size()) {
            out += values[number - 1];
            // Skips the digit just used.
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Numbers outside 0..kMessageCount-1 give an empty string without a lookup.
QString UiText::message(int n) const {
    if (n < 0 || n >= kMessageCount)
        return QString();
    return lookup(QStringLiteral("msg") + QString::number(n));
}

// Texts of prefix0 up to prefix(count-1) in order; a number beyond the table's family gives an
// empty string.
QStringList UiText::family(const QString& prefix, int count) const {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(lookup(prefix + QString::number(i)));
    return names;
}

// The effect list's names in position order, kEffectCount of them.
QStringList UiText::effectNames() const {
    return family(QStringLiteral("action"), kEffectCount);
}

QStringList UiText::borderNames() const {
    return family(QStringLiteral("border"), kBorderCount);
}

QStringList UiText::borderColorNames() const {
    return family(QStringLiteral("borderColor"), kBorderColorCount);
}
