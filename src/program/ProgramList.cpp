#include "program/ProgramList.h"

#include "program/DataFileName.h"
#include "program/ItemName.h"
#include "program/ProgramListObserver.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

ProgramList::ProgramList(Clock clock) : clock_(std::move(clock)) {}

void ProgramList::setLabels(const ProgramLabels& labels) {
    labels_ = labels;
    relabelRoot();
}

ProgramItem& ProgramList::createItem(ItemType type, const QString& source) {
    ProgramItem item = newItem(type, source);
    ++counterFor(type);
    ProgramItem& added = append(std::move(item));
    selectNode(added.node_);
    relabelRoot();
    return added;
}

ProgramItem ProgramList::newItem(ItemType type, const QString& source, int ahead) const {
    ProgramItem item = ProgramItem::withDefaults(type);
    item.name = labelFor(type) + QString::number(countOf(type) + 1 + ahead);
    if (TextDetail* text = item.textDetail()) {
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
        moment = moment.addMSecs(10);
        name = TextDetail::fileNameAt(moment);
    }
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
    if (dataFolder_.isEmpty())
        return false;
    const auto path = dataFilePath(dataFolder_, name);
    return path && QFileInfo::exists(*path);
}

ProgramItem& ProgramList::appendLoaded(ProgramItem item) {
    ++counterFor(item.type());
    ProgramItem& added = append(std::move(item));
    relabelRoot();
    return added;
}

ProgramItem& ProgramList::append(ProgramItem item) {
    item.node_ = TreeNode{nextNodeId_++};
    items_.push_back(std::move(item));
    ProgramItem& added = items_.back();
    ++itemCount_;
    if (observer_) {
        observer_->nodeInserted(added.node_, static_cast<int>(items_.size() - 1), added.name, added.type(),
                                added.check);
    }
    return added;
}

void ProgramList::removeItem(TreeNode node) {
    const auto it = findByNode(node);
    if (it == items_.end()) {
        return;
    }
    --counterFor(it->type());
    --itemCount_;
    items_.erase(it);
    if (observer_) {
        observer_->nodeRemoved(node);
    }
    relabelRoot();
}

void ProgramList::insertItem(std::size_t row, ProgramItem item) {
    row = std::min(row, items_.size());
    ++counterFor(item.type());
    ++itemCount_;
    item.node_ = TreeNode{nextNodeId_++};
    const ProgramItem& added =
        *items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(row), std::move(item));
    if (observer_)
        observer_->nodeInserted(added.node_, static_cast<int>(row), added.name, added.type(), added.check);
    relabelRoot();
}

ProgramItem ProgramList::takeItem(std::size_t row) {
    const auto it = items_.begin() + static_cast<std::ptrdiff_t>(row);
    ProgramItem taken = std::move(*it);
    items_.erase(it);
    --counterFor(taken.type());
    --itemCount_;
    if (observer_)
        observer_->nodeRemoved(taken.node_);
    taken.node_ = {};
    relabelRoot();
    return taken;
}

void ProgramList::moveItem(std::size_t from, std::size_t to) {
    if (from == to || from >= items_.size() || to >= items_.size())
        return;
    std::vector<TreeNode> places;
    for (const ProgramItem& item : items_)
        places.push_back(item.node_);
    const auto at = [this](std::size_t i) { return items_.begin() + static_cast<std::ptrdiff_t>(i); };
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else
        std::rotate(at(to), at(from), at(from + 1));
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i) {
        items_[i].node_ = places[i];
        if (observer_)
            observer_->nodeChanged(items_[i].node_, items_[i].name, items_[i].type(), items_[i].check);
    }
}

void ProgramList::replaceItem(std::size_t row, ProgramItem item) {
    ProgramItem& place = items_.at(row);
    item.type_ = place.type_;
    item.node_ = place.node_;
    place = std::move(item);
    if (observer_)
        observer_->nodeChanged(place.node_, place.name, place.type(), place.check);
}

void ProgramList::moveUp(TreeNode node) {
    const auto it = findByNode(node);
    if (it == items_.end() || it == items_.begin()) {
        return;
    }
    const auto index = static_cast<std::size_t>(it - items_.begin());
    exchange(index, index - 1);
}

void ProgramList::moveDown(TreeNode node) {
    const auto it = findByNode(node);
    if (it == items_.end() || it + 1 == items_.end()) {
        return;
    }
    const auto index = static_cast<std::size_t>(it - items_.begin());
    exchange(index, index + 1);
}

// The item at `from` moves to `to`; each node keeps its place and shows the item now there.
void ProgramList::exchange(std::size_t from, std::size_t to) {
    std::swap(items_[from], items_[to]);
    std::swap(items_[from].node_, items_[to].node_);
    if (observer_) {
        for (const std::size_t i : {from, to}) {
            const ProgramItem& item = items_[i];
            observer_->nodeChanged(item.node_, item.name, item.type(), item.check);
        }
    }
    selectNode(items_[to].node_);
}

bool ProgramList::renameItem(TreeNode node, const QString& name) {
    const auto it = findByNode(node);
    const QString tidied = ItemName::tidy(name);
    if (it == items_.end() || tidied.isEmpty())
        return false;
    it->name = tidied;
    if (observer_)
        observer_->nodeChanged(node, it->name, it->type(), it->check);
    return true;
}

void ProgramList::clear() {
    Items removed;
    removed.swap(items_);
    itemCount_ = textCount_ = imageCount_ = animationCount_ = timeCount_ = 0;
    fileFolder_.clear();
    if (observer_) {
        for (const ProgramItem& item : removed) {
            observer_->nodeRemoved(item.node_);
        }
    }
    relabelRoot();
}

ProgramList::iterator ProgramList::findByNode(TreeNode node) {
    if (node.isNull()) {
        return items_.end();
    }
    return std::find_if(items_.begin(), items_.end(),
                        [node](const ProgramItem& i) { return i.node_ == node; });
}

ProgramList::const_iterator ProgramList::findByNode(TreeNode node) const {
    return const_cast<ProgramList*>(this)->findByNode(node);
}

void ProgramList::setCheck(TreeNode node, bool value) {
    const auto it = findByNode(node);
    if (it == items_.end()) {
        return;
    }
    it->check = value;
    if (observer_) {
        observer_->checkChanged(node, value);
    }
}

void ProgramList::setAllChecks(bool value) {
    for (ProgramItem& item : items_) {
        item.check = value;
        if (observer_) {
            observer_->checkChanged(item.node_, value);
        }
    }
    if (observer_) {
        observer_->checkChanged(rootNode(), value);
    }
}

void ProgramList::selectNode(TreeNode node) {
    if (observer_) {
        observer_->nodeSelected(node);
    }
}

void ProgramList::relabelRoot() {
    if (observer_) {
        observer_->rootRelabelled(rootLabel());
    }
}

QString ProgramList::rootLabel() const {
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
