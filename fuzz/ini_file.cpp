#include "base/IniFile.h"
#include "cli/SettingsFileCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

// Any bytes parse; writing is stable once the file has our line ends; a written value reads back,
// and a name that cannot be written leaves the file as it was.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // dravikctl's strict reading: whatever it finds, one line that names the file.
    const QString problem = SettingsFileCheck::problemIn(QStringLiteral("app.ini"), bytes);
    check(problem.isEmpty() || (problem.startsWith(QStringLiteral("app.ini")) && !problem.contains(u'\n')));
    IniFile ini = IniFile::fromBytes(bytes);
    (void)ini.value(QStringLiteral("App"), QStringLiteral("language"));
    (void)ini.intValue(QStringLiteral("App"), QStringLiteral("port"), 21);
    (void)ini.hasSection(QStringLiteral("Text"));

    const QByteArray once = ini.toBytes();
    if (once.size() > IniFile::kMaxSize)
        return 0;
    check(IniFile::fromBytes(once).toBytes() == once);

    // The input's first bytes also serve as a section and a key name.
    const qsizetype nameSize = bytes.isEmpty() ? 0 : static_cast<std::uint8_t>(bytes[0]) % 12;
    const QString name = QString::fromUtf8(bytes.mid(1, nameSize));
    const QString sections[] = {QStringLiteral("App"), name};
    for (const QString& section : sections) {
        const QByteArray before = ini.toBytes();
        ini.setValue(section, name, QStringLiteral("v"));
        const QByteArray after = ini.toBytes();
        if (after.size() > IniFile::kMaxSize)
            return 0;
        const IniFile again = IniFile::fromBytes(after);
        check(after == before || again.value(section, name) == QStringLiteral("v"));
    }

    ini.setValue(QStringLiteral("App"), QStringLiteral("color"), QStringLiteral("#FF0000\r\n[x]"));
    const QByteArray edited = ini.toBytes();
    if (edited.size() > IniFile::kMaxSize)
        return 0;
    check(IniFile::fromBytes(edited).value(QStringLiteral("app"), QStringLiteral("COLOR")) ==
          QStringLiteral("#FF0000[x]"));
    return 0;
}
