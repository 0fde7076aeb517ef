#include "encode/DecodeBudget.h"

#include <QImageReader>

#include <algorithm>

DecodeBudget::DecodeBudget(std::int64_t maxBytes) : previousMegabytes_(QImageReader::allocationLimit()) {
    // 0 would mean "no limit"; a budget of less than a megabyte still allows one.
    const auto megabytes = std::max<std::int64_t>(1, maxBytes >> 20);
    QImageReader::setAllocationLimit(static_cast<int>(megabytes));
}

DecodeBudget::~DecodeBudget() {
    QImageReader::setAllocationLimit(previousMegabytes_);
}

bool DecodeBudget::fits(QSize size, std::int64_t maxBytes) {
    if (size.width() < 0 || size.height() < 0)
        return false;
    return std::int64_t{size.width()} * size.height() * 4 <= maxBytes;
}
