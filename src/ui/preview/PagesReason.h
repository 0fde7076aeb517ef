#pragma once

#include "app/ItemPages.h"

#include <QSize>
#include <QString>

class UiText;

// Why an item shows no pages, in the person's language, for every window that shows pages.
class PagesReason {
public:
    // Empty when the item has pages, or is an empty text (the sign is dark, nothing is wrong).
    static QString text(const ItemPages& pages, const UiText& texts, QSize screen);
};
