#pragma once

#include "program/ItemType.h"
#include "program/ProgramItem.h"
#include "program/ProgramLabels.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// The program: its items in playing order and the counters that number new items. Each item
// gets a key of its own as it joins. References and iterators into the list are invalidated by
// any insertion, removal or move.
class ProgramList {
public:
    using Items = std::vector<ProgramItem>;
    using iterator = Items::iterator;
    using const_iterator = Items::const_iterator;
    // Local time with milliseconds; names the rich-text files of new text items.
    using Clock = std::function<QDateTime()>;

    explicit ProgramList(Clock clock = [] { return QDateTime::currentDateTime(); });

    void setClock(Clock clock) { clock_ = std::move(clock); }
    // The folder of the rich-text files; a new text item's name never names a file already there.
    void setDataFolder(const QString& folder) { dataFolder_ = folder; }
    const QString& dataFolder() const { return dataFolder_; }
    // A rich-text file name for a text item that no item and no file in the data folder has, and
    // that was never given before in this run: an item taken out may come back with its name.
    QString unusedTextFileName() const;
    // The folder of the program file the list was read from or last saved to; relative picture and
    // animation paths are taken from it (resolveItemPath). Empty for a program without a file.
    void setFileFolder(const QString& folder) { fileFolder_ = folder; }
    const QString& fileFolder() const { return fileFolder_; }
    // New texts (language change): item names already given stay.
    void setLabels(const ProgramLabels& labels);
    const ProgramLabels& labels() const { return labels_; }

    // Appends a new item with the type's defaults and a generated name. source is the BMP or GIF
    // path for images and animations, ignored otherwise.
    ProgramItem& createItem(ItemType type, const QString& source = {});
    // The item createItem would append now, without appending it: named after the count its
    // type will have once it is in (after `ahead` more of its type), a text with a rich-text file
    // name of its own.
    ProgramItem newItem(ItemType type, const QString& source = {}, int ahead = 0) const;
    // Appends an item read from a program file, name and all.
    ProgramItem& appendLoaded(ProgramItem item);

    // By position, for the document's undoable edits. `row` is at most the item count when
    // inserting, below it otherwise; the counters follow every insertion and removal.
    void insertItem(std::size_t row, ProgramItem item);
    ProgramItem takeItem(std::size_t row);
    // The item at `from` goes to `to`; those between close up.
    void moveItem(std::size_t from, std::size_t to);
    ProgramItem& at(std::size_t row) { return items_.at(row); }
    const ProgramItem& at(std::size_t row) const { return items_.at(row); }
    // Puts `item` in place of the item at `row`, keeping its key; a type never changes.
    void replaceItem(std::size_t row, ProgramItem item);
    void clear();

    // The row of the item with `key`; -1 for none.
    int rowOf(ItemKey key) const;

    // UI text "programList", then the item count in parentheses.
    QString rootLabel() const;

    std::int32_t itemCount() const { return itemCount_; }
    std::int32_t textCount() const { return textCount_; }
    std::int32_t imageCount() const { return imageCount_; }
    std::int32_t animationCount() const { return animationCount_; }
    std::int32_t timeCount() const { return timeCount_; }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    const Items& items() const { return items_; }

private:
    std::int32_t& counterFor(ItemType type);
    std::int32_t countOf(ItemType type) const { return const_cast<ProgramList*>(this)->counterFor(type); }
    const QString& labelFor(ItemType type) const;
    ProgramItem& append(ProgramItem item);
    bool textFileNameTaken(const QString& name) const;

    Items items_;
    std::int32_t itemCount_ = 0;
    std::int32_t textCount_ = 0;
    std::int32_t imageCount_ = 0;
    std::int32_t animationCount_ = 0;
    std::int32_t timeCount_ = 0;
    std::uint64_t nextKey_ = 1;
    ProgramLabels labels_;
    Clock clock_;
    QString dataFolder_;
    QString fileFolder_;
    mutable QSet<QString> givenTextNames_; // lower case
};
