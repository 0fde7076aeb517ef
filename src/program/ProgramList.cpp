/*
 * Keeps the program's items in a vector, with one counter per type and a running total. createItem
 * and appendLoaded raise the counter of the item's type and then let append give the item a fresh
 * key, while insertItem and takeItem keep the counters in step for undoable edits. A new item's
 * name is its type's label plus that counter, so newItem has to run before the counter rises. A
 * text item's file name comes from the clock and is stepped forward until no listed item, earlier
 * grant or data-folder file has it.
 */
#include "program/ProgramList.h"

#include "program/DataFileName.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

ProgramList::ProgramList(Clock clock) : clock_(std::move(clock)) {}

void ProgramList::setLabels(const ProgramLabels& labels) {
    labels_ = labels;
}

ProgramItem& ProgramList::createItem(ItemType type, const QString& source) {
    ProgramItem item = newItem(type, source);
    // The counter rises after newItem has read it, so the first text item is named label + "1"
    // (count 0 + 1 + ahead 0).
    ++counterFor(type);
    return append(std::move(item));
}

ProgramItem ProgramList::newItem(ItemType type, const QString& source, int ahead) const {
    ProgramItem item = ProgramItem::withDefaults(type);
    // With two images already in the list and ahead 1, an image gets label + "4".
    item.name = labelFor(type) + QString::number(countOf(type) + 1 + ahead);
    if (TextDetail* text = item.textDetail()) {
        // Even this const preview reserves the name in givenTextNames_, so a later call never
        // hands it out again.
        text->fileName = unusedTextFileName();
    } else if (QString* file = item.fileName()) {
        *file = source;
    }
    return item;
}

// The name of this moment, or of the first later hundredth that no item and no file has taken:
// two items made within one hundredth would otherwise share, and overwrite, one file.
QString ProgramList::unusedTextFileName() const {
    QDateTime moment = clock_();
    QString name = TextDetail::fileNameAt(moment);
    while (textFileNameTaken(name)) {
        // 10 ms is one hundredth, the finest step fileNameAt writes, so each pass tries the next
        // possible name.
        moment = moment.addMSecs(10);
        name = TextDetail::fileNameAt(moment);
    }
    // Recorded in lower case so the check in textFileNameTaken matches it whatever case the name
    // is given in later.
    givenTextNames_.insert(name.toLower());
    return name;
}

bool ProgramList::textFileNameTaken(const QString& name) const {
    const bool listed = std::any_of(items_.begin(), items_.end(), [&name](const ProgramItem& item) {
        const TextDetail* text = item.textDetail();
        return text && text->fileName.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (listed || givenTextNames_.contains(name.toLower()))
        return true;
    // Without a data folder, only the listed items and earlier grants can take a name.
    if (dataFolder_.isEmpty())
        return false;
    const auto path = dataFilePath(dataFolder_, name);
    return path && QFileInfo::exists(*path);
}

ProgramItem& ProgramList::appendLoaded(ProgramItem item) {
    ++counterFor(item.type());
    return append(std::move(item));
}

ProgramItem& ProgramList::append(ProgramItem item) {
    // nextKey_ only rises and clear leaves it alone, so no key is handed out twice during the
    // list's life.
    item.key_ = ItemKey{nextKey_++};
    items_.push_back(std::move(item));
    ++itemCount_;
    return items_.back();
}

void ProgramList::insertItem(std::size_t row, ProgramItem item) {
    // A row past the end appends.
    row = std::min(row, items_.size());
    ++counterFor(item.type());
    ++itemCount_;
    item.key_ = ItemKey{nextKey_++};
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(row), std::move(item));
}

ProgramItem ProgramList::takeItem(std::size_t row) {
    // row must be below the item count; nothing checks it here.
    const auto it = items_.begin() + static_cast<std::ptrdiff_t>(row);
    ProgramItem taken = std::move(*it);
    items_.erase(it);
    --counterFor(taken.type());
    --itemCount_;
    // The taken item leaves without a key; insertItem gives it a new one if it comes back, so an
    // old key no longer finds it.
    taken.key_ = {};
    return taken;
}

void ProgramList::moveItem(std::size_t from, std::size_t to) {
    if (from == to || from >= items_.size() || to >= items_.size())
        return;
    const auto at = [this](std::size_t i) { return items_.begin() + static_cast<std::ptrdiff_t>(i); };
    // Example: A B C D with from 1 and to 3 becomes A C D B.
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else
        std::rotate(at(to), at(from), at(from + 1));
}

void ProgramList::replaceItem(std::size_t row, ProgramItem item) {
    ProgramItem& place = items_.at(row);
    item.type_ = place.type_;
    // The row keeps its key, so rowOf still finds it after the replacement.
    item.key_ = place.key_;
    place = std::move(item);
}

void ProgramList::clear() {
    items_.clear();
    // nextKey_, givenTextNames_, the labels and the data folder survive, so no key or text name
    // given before the clear is given again.
    itemCount_ = textCount_ = imageCount_ = animationCount_ = timeCount_ = 0;
    fileFolder_.clear();
}

int ProgramList::rowOf(ItemKey key) const {
    if (key.isNull())
        return -1;
    const auto it =
        std::find_if(items_.begin(), items_.end(), [key](const ProgramItem& i) { return i.key_ == key; });
    // Linear search; a null key never matches.
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

QString ProgramList::rootLabel() const {
    // For example "Program list(3)" with three items.
    return labels_.programList + QLatin1Char('(') + QString::number(itemCount_) + QLatin1Char(')');
}

std::int32_t& ProgramList::counterFor(ItemType type) {
    switch (type) {
    case ItemType::Text:
        return textCount_;
    case ItemType::Image:
        return imageCount_;
    case ItemType::Animation:
        return animationCount_;
    // Every type other than the three named shares the time counter, as ProgramItem plays such
    // items as clocks.
    default:
        return timeCount_;
    }
}

const QString& ProgramList::labelFor(ItemType type) const {
    switch (type) {
    case ItemType::Text:
        return labels_.text;
    case ItemType::Image:
        return labels_.image;
    case ItemType::Animation:
        return labels_.animation;
    default:
        return labels_.time;
    }
}
