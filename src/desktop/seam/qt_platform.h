// The Platform of the real program: a monotonic clock and Qt's event loop.
#pragma once

#include "core/seam/platform.h"

namespace lesson {

class QtPlatform final : public Platform {
public:
    std::int32_t tickCount() override;
    void doEvents(int maxBlockMs) override;
    void quit() override;
};

}  // namespace lesson
