#pragma once

#include <QTranslator>

#include <memory>

// Qt's own texts (the file and colour dialogs, message box buttons, the text boxes' context
// menus) in the editor's language, from the translations Qt installs (Debian:
// qt6-translations-l10n). Without them Qt's texts stay English; nothing else changes.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Replaces the installed translation by the one of `language` (0 automatic, 1..8). False
    // when Qt has none for it (English needs none).
    bool use(int language);

    // The locale Qt's texts of a language number are looked up for ("de", "zh_CN", ...).
    static QLocale localeOf(int language);

private:
    std::unique_ptr<QTranslator> translator_;
};
