#include "app/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes parse; a written value reads back; writing is stable once the file has our line ends.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniFile ini = IniFile::fromBytes(bytes);
    (void)ini.value(QStringLiteral("App"), QStringLiteral("language"));
    (void)ini.intValue(QStringLiteral("App"), QStringLiteral("port"), 21);
    (void)ini.hasSection(QStringLiteral("Text"));

    const QByteArray once = ini.toBytes();
    if (once.size() <= IniFile::kMaxSize && IniFile::fromBytes(once).toBytes() != once)
        std::abort();

    ini.setValue(QStringLiteral("App"), QStringLiteral("color"), QStringLiteral("#FF0000"));
    ini.setValue(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v"));
    const QByteArray edited = ini.toBytes();
    if (edited.size() > IniFile::kMaxSize)
        return 0;
    const IniFile again = IniFile::fromBytes(edited);
    if (again.value(QStringLiteral("app"), QStringLiteral("COLOR")) != QStringLiteral("#FF0000") ||
        again.value(QStringLiteral("New"), QStringLiteral("k")) != QStringLiteral("v"))
        std::abort();
    return 0;
}
