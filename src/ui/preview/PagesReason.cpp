/*
 * Turns an item's page problem into a sentence from the texts. Problems about the file put the
 * file's name into the sentence; the size problems fill in the screen's height and width. None and
 * Empty give an empty string, so the caller shows its usual page count.
 */
#include "ui/preview/PagesReason.h"

#include "app/UiText.h"

QString PagesReason::text(const ItemPages& pages, const UiText& texts, QSize screen) {
    using Problem = ItemPages::Problem;
    const QString& file = pages.file();
    // Height before width: the order in which the sentences' places are filled.
    const QStringList size = {QString::number(screen.height()), QString::number(screen.width())};
    switch (pages.problem()) {
    case Problem::None:
    case Problem::Empty:
        return {};
    case Problem::NoFile:
        return texts.lookup(QStringLiteral("previewNoFile"));
    case Problem::Missing:
        return texts.lookup(QStringLiteral("previewMissing")).arg(file);
    case Problem::NotAFile:
        return texts.lookup(QStringLiteral("previewNotAFile")).arg(file);
    case Problem::Unreadable:
        return texts.lookup(QStringLiteral("previewUnreadable")).arg(file);
    case Problem::NotPicture:
        return texts.lookup(QStringLiteral("previewNotPicture")).arg(file);
    case Problem::Undecodable:
        return texts.lookup(QStringLiteral("previewUndecodable")).arg(file);
    case Problem::TooLarge:
        return UiText::fill(texts.lookup(QStringLiteral("pagesTooLarge")), size);
    case Problem::NoScreen:
        return UiText::fill(texts.lookup(QStringLiteral("pagesNoScreen")), size);
    }
    // Reached only if the problem holds a value none of the cases name.
    return {};
}
