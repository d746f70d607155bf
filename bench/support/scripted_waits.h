// The real platform, but each manual wait first flushes what is pending (the repaint of the
// last step) and then asks the script, where there is one, for the next step request.
#pragma once

#include "desktop/seam/qt_platform.h"

#include <functional>

namespace bench {

class ScriptedWaits final : public lesson::Platform {
public:
    std::function<bool()> onManualWait;  // true when it made a request

    std::int32_t tickCount() override { return real_.tickCount(); }
    void quit() override { real_.quit(); }
    void doEvents(int maxBlockMs) override {
        if (maxBlockMs < 0 && onManualWait) {
            real_.doEvents(0);
            if (onManualWait()) return;
        }
        real_.doEvents(maxBlockMs);
    }

private:
    lesson::QtPlatform real_;
};

}  // namespace bench
