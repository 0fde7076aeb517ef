/*
 * Reads and writes the "App" section of "app.ini" through IniFile, and makes the folders the
 * user's files go in. loadSettings first resets every field to a first run's value and builds the
 * paths from an AppFolders layout. Each key found in the file then replaces its field, while a
 * missing key keeps the first run's value. saveSettings loads the existing file first, so its
 * other sections and keys are kept, and writes the sixteen keys plus the optional ones over them.
 */
#include "app/AppSettings.h"

#include "base/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

const QString kSection = QStringLiteral("App");
const QString kDefaultAccessCode = QStringLiteral("888");
// Every text read from the file is cut to this many UTF-16 units, and so is a colour before it is
// parsed.
constexpr qsizetype kMaxText = 1023; // the longest text the settings ever held
// Red in this file's colour layout (red in the low byte); the colour of any value parseColor
// cannot read.
constexpr std::uint32_t kRed = 0x0000FF;

// Cutting can split a surrogate pair: with a pair at units 1022 and 1023, truncating to 1023
// leaves a lone high surrogate, which is then dropped, leaving 1022 units.
QString text(const IniFile& ini, const QString& key, const QString& missing = {}) {
    QString s = ini.value(kSection, key).value_or(missing);
    if (s.size() > kMaxText) {
        s.truncate(kMaxText);
        if (s.back().isHighSurrogate())
            s.chop(1);
    }
    return s;
}

// Keeps only the low eight bits, so 300 becomes 44 and -1 becomes 255.
std::uint8_t byte(const IniFile& ini, const QString& key, std::uint8_t missing) {
    return static_cast<std::uint8_t>(ini.intValue(kSection, key, missing) & 0xFF);
}

// "#RRGGBB" as scanf reads "#%2X%2X%2X"; a value that does not give all three parts is no colour.
std::uint32_t parseColor(const QString& s) {
    unsigned r = 0;
    unsigned g = 0;
    unsigned b = 0;
    // Each %2X takes at most two hex digits. "#F00" gives r = 0xF0 and g = 0, then finds no third
    // part, so it counts as no colour.
    if (std::sscanf(s.toLatin1().constData(), "#%2X%2X%2X", &r, &g, &b) != 3)
        return kRed;
    // Packs "#112233" as 0x332211, which is the layout of AppSettings::color.
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}

// Anything but exactly three characters '0' to '9', including a missing key, falls back to "888".
QString readAccessCode(const IniFile& ini) {
    const QString code = ini.value(kSection, QStringLiteral("accessCode")).value_or(QString());
    if (code.size() != 3)
        return kDefaultAccessCode;
    for (QChar c : code)
        if (c < u'0' || c > u'9')
            return kDefaultAccessCode;
    return code;
}

void createFolder(const QString& path) {
    if (!QFileInfo(path).isDir())
        QDir().mkdir(path);
}

// The user's folder holds private files; its parents (~/.local/share) may be missing too.
void createUserFolder(const QString& path) {
    // Creates the missing parents with default permissions, and only the last folder with
    // owner-only permissions.
    if (QFileInfo(path).isDir())
        return;
    QDir().mkpath(QFileInfo(QDir::cleanPath(path)).absolutePath());
    QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

void AppSettings::loadSettings(const QString& folder, bool createFolders) {
    loadSettings(folder.isEmpty() ? AppFolders::current() : AppFolders::portable(folder), createFolders);
}

void AppSettings::loadSettings(const AppFolders& folders, bool createFolders) {
    *this = AppSettings();
    exeFolder = folders.exeFolder;
    shareFolder = folders.shareFolder;
    userFolder = folders.userFolder;
    iniPath = userFolder + QStringLiteral("app.ini");
    programFolder = userFolder + QStringLiteral("user/");
    dataFolder = userFolder + QStringLiteral("data/");
    screenParaPath = userFolder + QStringLiteral("screenPara.xml");

    // Installed, the first start follows the desktop's language; a portable copy keeps its own.
    if (folders.installed)
        language = 0;
    if (QFileInfo::exists(iniPath)) {
        // A file that cannot be read counts as one without keys. A key that is missing keeps
        // the first start's value, so a file holding only the keys a person wrote works.
        const AppSettings first = *this;
        const ScreenPara& firstScreen = first.screenPara;
        IniFile ini;
        ini.load(iniPath);
        language = ini.intValue(kSection, QStringLiteral("language"), first.language);
        // An absent key leaves this empty, and the check after the folders are made then picks
        // Default.xml.
        xmlFileName = text(ini, QStringLiteral("xmlFileName"));
        font = text(ini, QStringLiteral("font"), first.font);
        const std::optional<QString> colorText = ini.value(kSection, QStringLiteral("color"));
        // A key that is present but unreadable gives red, while an absent key keeps the default
        // colour.
        color = colorText ? parseColor(colorText->left(kMaxText)) : first.color;
        size = ini.intValue(kSection, QStringLiteral("size"), first.size);
        ScreenPara& p = screenPara;
        p.max_buffer_size =
            ini.intValue(kSection, QStringLiteral("max_buffer_size"), firstScreen.max_buffer_size);
        p.hostAddr = byte(ini, QStringLiteral("hostAddr"), firstScreen.hostAddr);
        p.port = byte(ini, QStringLiteral("port"), firstScreen.port);
        p.addr = byte(ini, QStringLiteral("addr"), firstScreen.addr);
        p.yIndex = byte(ini, QStringLiteral("yIndex"), firstScreen.yIndex);
        p.xIndex = byte(ini, QStringLiteral("xIndex"), firstScreen.xIndex);
        p.rgb = byte(ini, QStringLiteral("rgb"), firstScreen.rgb);
        p.oe = byte(ini, QStringLiteral("oe"), firstScreen.oe);
        p.polarity = byte(ini, QStringLiteral("polarity"), firstScreen.polarity);
        p.bright = byte(ini, QStringLiteral("bright"), firstScreen.bright);
        p.bat = byte(ini, QStringLiteral("bat"), firstScreen.bat);
        accessCode = readAccessCode(ini);
        imageEditor = text(ini, QStringLiteral("imageEditor")).trimmed();
        cardDevice = text(ini, QStringLiteral("cardDevice")).trimmed();
        // Out-of-range values are clamped rather than refused: a zoom of 12 becomes 8.
        previewZoom =
            std::clamp(ini.intValue(kSection, QStringLiteral("previewZoom"), first.previewZoom), 0, 8);
        ledLook = ini.intValue(kSection, QStringLiteral("ledLook"), first.ledLook ? 1 : 0) != 0;
        previewHeight = std::clamp(
            ini.intValue(kSection, QStringLiteral("previewHeight"), first.previewHeight), 0, 10'000);
    }

    if (createFolders) {
        createUserFolder(userFolder);
        createFolder(dataFolder);
        createFolder(programFolder);
    }
    // Default.xml is chosen even when that file does not exist yet.
    if (xmlFileName.isEmpty() || !QFileInfo(xmlFileName).isFile())
        xmlFileName = programFolder + QStringLiteral("Default.xml");
}

bool AppSettings::saveSettings(QString* reason) const {
    IniFile ini;
    // Never replace a file we could not read: its other sections would be lost.
    if (QFileInfo::exists(iniPath) && !ini.load(iniPath)) {
        if (reason != nullptr)
            *reason = QStringLiteral("the file could not be read, so it is left as it is");
        return false;
    }
    createUserFolder(userFolder);
    const auto number = [](auto v) { return QString::number(v); };
    const ScreenPara& p = screenPara;
    // Writes red first, the inverse of parseColor, so 0x0000FF becomes "#FF0000".
    const QString colorText =
        QString::asprintf("#%02X%02X%02X", color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
    const std::pair<const char*, QString> keys[] = {
        {"language", number(language)},
        {"xmlFileName", xmlFileName},
        {"font", font},
        {"color", colorText},
        {"size", number(size)},
        {"max_buffer_size", number(p.max_buffer_size)},
        {"hostAddr", number(p.hostAddr)},
        {"port", number(p.port)},
        {"addr", number(p.addr)},
        {"yIndex", number(p.yIndex)},
        {"xIndex", number(p.xIndex)},
        {"rgb", number(p.rgb)},
        {"oe", number(p.oe)},
        {"polarity", number(p.polarity)},
        {"bright", number(p.bright)},
        {"bat", number(p.bat)},
    };
    for (const auto& [key, value] : keys)
        ini.setValue(kSection, QLatin1String(key), value);
    // Only a choice made is written; a file without it keeps the sixteen keys.
    if (!cardDevice.isEmpty() || ini.value(kSection, QStringLiteral("cardDevice")))
        ini.setValue(kSection, QStringLiteral("cardDevice"), cardDevice);
    const AppSettings first;
    const std::pair<const char*, std::pair<int, int>> chosen[] = {
        {"previewZoom", {previewZoom, first.previewZoom}},
        {"ledLook", {ledLook ? 1 : 0, first.ledLook ? 1 : 0}},
        {"previewHeight", {previewHeight, first.previewHeight}},
    };
    for (const auto& [key, values] : chosen) {
        // A key already in the file is rewritten even when it equals the default, so going back to
        // the default replaces the old value.
        if (values.first != values.second || ini.value(kSection, QLatin1String(key)))
            ini.setValue(kSection, QLatin1String(key), number(values.first));
    }
    // Any failure and its reason come from IniFile::save.
    return ini.save(iniPath, reason);
}
