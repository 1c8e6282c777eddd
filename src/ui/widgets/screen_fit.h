#pragma once
// Fitting a window's outer frame into a screen's area. The numbers may come from a settings
// file anyone can edit, so the arithmetic is done in 64 bits and holds for any int input; the
// result always fits an int again. Free of Qt, so that it can be checked on its own.

#include <algorithm>
#include <cstdint>

namespace kav::ui {

struct FrameBox {
    std::int64_t left = 0, top = 0, width = 0, height = 0;
};

// `frame` moved, and first shrunk where it is larger than `area`, so that it lies wholly
// inside `area`. It is not made smaller than `minWidth` × `minHeight` unless the area itself
// is smaller; a frame that cannot fit stands at the area's top-left, so its title bar is
// on the screen. A negative width or height counts as 0.
constexpr FrameBox FitInto(FrameBox frame, FrameBox area, std::int64_t minWidth,
                           std::int64_t minHeight) {
    const auto clamp = [](std::int64_t v, std::int64_t low, std::int64_t high) {
        return std::max(low, std::min(v, high));
    };
    const std::int64_t areaWidth = std::max<std::int64_t>(0, area.width);
    const std::int64_t areaHeight = std::max<std::int64_t>(0, area.height);
    frame.width = clamp(frame.width, std::clamp<std::int64_t>(minWidth, 0, areaWidth), areaWidth);
    frame.height =
        clamp(frame.height, std::clamp<std::int64_t>(minHeight, 0, areaHeight), areaHeight);
    frame.left = clamp(frame.left, area.left, area.left + areaWidth - frame.width);
    frame.top = clamp(frame.top, area.top, area.top + areaHeight - frame.height);
    return frame;
}

} // namespace kav::ui
