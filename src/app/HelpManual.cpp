#include "app/HelpManual.h"

#include "app/UiText.h"

QString HelpManual::fileFor(int language) {
    // The automatic language already follows the system's: zh_CN, zh_TW and zh_HK give 1 or 2.
    const int resolved = UiText::resolveLanguage(language);
    return resolved == 1 || resolved == 2 ? QStringLiteral("manual/zh_CN/index.html")
                                          : QStringLiteral("manual/en/index.html");
}
