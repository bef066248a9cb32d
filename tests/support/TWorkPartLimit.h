#pragma once

#include "WorkParts.h"

// The most parts a split pass makes (LimitWorkParts), for the object's span.
class TWorkPartLimit {
public:
    explicit TWorkPartLimit(int most) { LimitWorkParts(most); }
    ~TWorkPartLimit() { LimitWorkParts(0); }
    TWorkPartLimit(const TWorkPartLimit&) = delete;
    TWorkPartLimit& operator=(const TWorkPartLimit&) = delete;
};
