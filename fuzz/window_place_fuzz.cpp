// Feeds arbitrary window places, as the settings file may hold them (any int for each
// coordinate and size), and screens to the fitting the windows are placed by: every place
// ends wholly on the screen, its title bar included, no smaller than the window's least size
// where the screen allows, with every coordinate an int again; a place already on the screen
// stays as it is.
//
//   cmake --preset fuzz && cmake --build --preset fuzz
//   mkdir -p fuzz-places-new
//   nice build/fuzz/bin/window_place_fuzz -max_total_time=600 fuzz-places-new fuzz/places

#include "ui/widgets/screen_fit.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "window_place_fuzz: %s\n", what);
        std::abort();
    }
}

bool FitsInt(std::int64_t v) {
    return v >= INT_MIN && v <= INT_MAX;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int32_t v[10] = {};
    std::memcpy(v, data, size < sizeof v ? size : sizeof v);
    const kav::ui::FrameBox frame{v[0], v[1], v[2], v[3]};
    // A screen: a size from 0 to 32767 pixels each way, anywhere a desktop can put it.
    const std::int64_t areaWidth = v[6] & 0x7FFF, areaHeight = v[7] & 0x7FFF;
    const kav::ui::FrameBox area{static_cast<std::int64_t>(v[4]) % (INT_MAX - 0x8000),
                                 static_cast<std::int64_t>(v[5]) % (INT_MAX - 0x8000), areaWidth,
                                 areaHeight};
    const std::int64_t minWidth = v[8] & 0xFFFF, minHeight = v[9] & 0xFFFF;
    const kav::ui::FrameBox fit = kav::ui::FitInto(frame, area, minWidth, minHeight);

    Check(FitsInt(fit.left) && FitsInt(fit.top) && FitsInt(fit.width) && FitsInt(fit.height) &&
              FitsInt(fit.left + fit.width) && FitsInt(fit.top + fit.height),
          "a place beyond an int");
    Check(fit.width >= 0 && fit.height >= 0, "a negative size");
    Check(fit.left >= area.left && fit.left + fit.width <= area.left + area.width,
          "the frame goes past the screen's left or right edge");
    Check(fit.top >= area.top && fit.top + fit.height <= area.top + area.height,
          "the frame goes past the screen's top or bottom edge");
    Check(fit.width >= (minWidth < areaWidth ? minWidth : areaWidth) &&
              fit.height >= (minHeight < areaHeight ? minHeight : areaHeight),
          "smaller than the least size the screen allows");
    const bool inside = frame.width >= minWidth && frame.height >= minHeight &&
                        frame.left >= area.left && frame.top >= area.top &&
                        frame.left + frame.width <= area.left + area.width &&
                        frame.top + frame.height <= area.top + area.height;
    if (inside)
        Check(fit.left == frame.left && fit.top == frame.top && fit.width == frame.width &&
                  fit.height == frame.height,
              "a place on the screen was moved");
    return 0;
}
