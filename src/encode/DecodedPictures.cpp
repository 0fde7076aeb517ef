/*
 * Keeps decoded pictures and opened animations by path, under one byte budget counted from image
 * sizes. Pictures are only ever added and copied out, so their bytes stay charged. Taking an
 * animation hands its reader to the caller and gives its first frame's bytes back.
 */
#include "encode/DecodedPictures.h"

void DecodedPictures::keep(const QString& path, Picture picture) {
    const std::int64_t bytes = bytesOf(picture.image);
    // A picture past the budget, or a path already kept, is dropped and the count stays as it was.
    if (bytes_ + bytes > kBudget || pictures_.count(path) != 0)
        return;
    bytes_ += bytes;
    pictures_.emplace(path, std::move(picture));
}

void DecodedPictures::keep(const QString& path, Animation animation) {
    const std::int64_t bytes = bytesOf(animation.firstFrame);
    if (bytes_ + bytes > kBudget || animations_.size() >= kMaxAnimations || animations_.count(path) != 0)
        return;
    bytes_ += bytes;
    animations_.emplace(path, std::move(animation));
}

std::optional<DecodedPictures::Picture> DecodedPictures::picture(const QString& path) const {
    const auto it = pictures_.find(path);
    if (it == pictures_.end())
        return std::nullopt;
    return it->second;
}

std::optional<DecodedPictures::Animation> DecodedPictures::takeAnimation(const QString& path) {
    const auto it = animations_.find(path);
    if (it == animations_.end())
        return std::nullopt;
    Animation animation = std::move(it->second);
    animations_.erase(it);
    bytes_ -= bytesOf(animation.firstFrame);
    return animation;
}
