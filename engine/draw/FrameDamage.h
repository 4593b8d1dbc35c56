#pragma once
// Where a frame's picture differs from the frames before it, from a fingerprint and a box per drawn item.
// A drawable that keeps its pixels between frames then needs only those rectangles drawn again: most
// frames of a puzzle change a few small things over a still, full-screen scene, and software GL and a
// phone's GPU both pay per pixel filled.
#include <cstdint>
#include <vector>

namespace st {

class FrameDamage {
  public:
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, the max side exclusive
        long Area() const { return static_cast<long>(x1 - x0) * static_cast<long>(y1 - y0); }
        bool operator==(const Rect&) const = default;
    };
    // More are merged into these: each costs a pass over the items it meets.
    static constexpr int kMaxRects = 4;
    // Frames of history kept, for drawables that hand back older pictures.
    static constexpr int kHistory = 4;
    // Above this share of the screen one pass over everything is cheaper than cut-up passes.
    static constexpr float kFullShare = 0.6f;

    // Starts a frame of `width` x `height` pixels; `key` stands for all that is not an item (what the clear
    // shows, say): a different key redraws everything.
    void Begin(uint64_t key, int width, int height);
    // One drawn item, in drawing order: what it looks like and every pixel it may touch.
    void Add(uint64_t fingerprint, float x0, float y0, float x1, float y1);
    // Ends the frame. `age` is how many frames ago the drawable's pixels were drawn (1: the last frame;
    // 0: unknown, as after a swap that keeps nothing). True when everything must be drawn; otherwise
    // rects() is what to draw again, possibly nothing.
    bool Finish(int age);
    const std::vector<Rect>& rects() const { return rects_; }
    // The frame just finished is the last one over again, item for item.
    bool unchanged() const { return !history_[0].all && history_[0].rects.empty(); }
    // The next frame draws everything: something else drew on the drawable.
    void Invalidate();

  private:
    struct Mark {
        uint64_t fingerprint;
        Rect box;
    };
    struct Change {
        bool all = true;
        std::vector<Rect> rects;
    };
    // What this frame changed against the last one.
    void Diff(Change& out);
    void AddRect(std::vector<Rect>& rects, Rect r) const;

    uint64_t key_ = 0, lastKey_ = 0;
    int width_ = 0, height_ = 0, lastWidth_ = 0, lastHeight_ = 0;
    bool lastValid_ = false;
    std::vector<Mark> marks_, lastMarks_;
    std::vector<uint64_t> sorted_, lastSorted_, matched_;
    Change history_[kHistory];  // [0] is the latest frame's
    std::vector<Rect> rects_;
};

}  // namespace st
