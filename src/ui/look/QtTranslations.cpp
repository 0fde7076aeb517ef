/*
 * Installs at most one Qt translator for the chosen interface language and removes it again when
 * it is replaced or on destruction. localeOf maps the resolved language number to a locale, and
 * use loads Qt's own translation for that locale from Qt's translations folder.
 */
#include "ui/look/QtTranslations.h"

#include "app/UiText.h"

#include <QCoreApplication>
#include <QLibraryInfo>

QtTranslations::QtTranslations() = default;

QtTranslations::~QtTranslations() {
    // Only a translator that loaded is ever held, so one held is one installed.
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
}

QLocale QtTranslations::localeOf(int language) {
    switch (UiText::resolveLanguage(language)) {
    case 1:
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    case 2:
        return QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
    case 4:
        return QLocale(QLocale::Arabic);
    case 5:
        return QLocale(QLocale::German);
    case 6:
        return QLocale(QLocale::Japanese);
    case 7:
        return QLocale(QLocale::Korean);
    case 8:
        return QLocale(QLocale::Spanish);
    default:
        return QLocale(QLocale::English);
    }
}

bool QtTranslations::use(int language) {
    // The old translation goes first, so English or a failed load leaves Qt's texts untranslated
    // rather than in the previous language.
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    const QLocale locale = localeOf(language);
    // The default case maps every other number, 3 among them, to English as well.
    if (locale.language() == QLocale::English)
        return false;
    auto translator = std::make_unique<QTranslator>();
    // "qt_xx" gathers the modules' files where Qt ships it; "qtbase_xx" is the widgets' own.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
        !translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder))
        return false;
    // Installed only after a successful load; the unique pointer keeps it alive as long as it is
    // installed.
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    return true;
}
