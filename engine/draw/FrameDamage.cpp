#include "engine/draw/FrameDamage.h"

#include <algorithm>
#include <cmath>

namespace st {

namespace {
FrameDamage::Rect Union(const FrameDamage::Rect& a, const FrameDamage::Rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Rectangles that overlap, or whose union adds few pixels to theirs, are drawn as one: a pass costs
// more than a few pixels, and a pixel of both would be drawn twice.
bool Near(const FrameDamage::Rect& a, const FrameDamage::Rect& b) {
    if (a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) return true;
    long waste = Union(a, b).Area() - a.Area() - b.Area();
    return waste <= std::max(4096L, (a.Area() + b.Area()) / 8);
}
}  // namespace

void FrameDamage::Begin(uint64_t key, int width, int height) {
    key_ = key;
    width_ = width, height_ = height;
    marks_.clear();
}

void FrameDamage::Add(uint64_t fingerprint, float x0, float y0, float x1, float y1) {
    auto clampTo = [](float v, int hi) {
        return static_cast<int>(std::clamp(v, 0.f, static_cast<float>(hi)));
    };
    Rect box{clampTo(std::floor(x0), width_), clampTo(std::floor(y0), height_), clampTo(std::ceil(x1), width_),
             clampTo(std::ceil(y1), height_)};
    marks_.push_back({fingerprint, box});
}

void FrameDamage::AddRect(std::vector<Rect>& rects, Rect r) const {
    if (r.x1 <= r.x0 || r.y1 <= r.y0) return;
    // Swallow every rectangle it comes near, then whatever the grown one comes near.
    for (size_t i = 0; i < rects.size();) {
        if (Near(rects[i], r)) {
            r = Union(rects[i], r);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(r);
    if (rects.size() <= static_cast<size_t>(kMaxRects)) return;
    // One too many: join the two whose union wastes the fewest pixels.
    size_t bi = 0, bj = 1;
    long best = -1;
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j) {
            long waste = Union(rects[i], rects[j]).Area() - rects[i].Area() - rects[j].Area();
            if (best < 0 || waste < best) best = waste, bi = i, bj = j;
        }
    Rect joined = Union(rects[bi], rects[bj]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bi));
    AddRect(rects, joined);
}

void FrameDamage::Diff(Change& out) {
    out.rects.clear();
    // With no size, boxes say nothing about pixels.
    out.all = !lastValid_ || key_ != lastKey_ || width_ != lastWidth_ || height_ != lastHeight_ || width_ <= 0 ||
              height_ <= 0;
    if (out.all) return;
    // Items found in both frames as often are still; the rest were added, removed or changed, and the
    // pixels of both their old and new places are drawn again.
    matched_.clear();
    for (size_t i = 0, j = 0; i < sorted_.size() || j < lastSorted_.size();) {
        uint64_t v = i < sorted_.size() && (j >= lastSorted_.size() || sorted_[i] <= lastSorted_[j]) ? sorted_[i]
                                                                                                      : lastSorted_[j];
        size_t ci = 0, cj = 0;
        while (i < sorted_.size() && sorted_[i] == v) ++i, ++ci;
        while (j < lastSorted_.size() && lastSorted_[j] == v) ++j, ++cj;
        if (ci == cj) matched_.push_back(v);
    }
    auto still = [&](uint64_t f) { return std::binary_search(matched_.begin(), matched_.end(), f); };
    for (const Mark& m : marks_)
        if (!still(m.fingerprint)) AddRect(out.rects, m.box);
    for (const Mark& m : lastMarks_)
        if (!still(m.fingerprint)) AddRect(out.rects, m.box);
    // Still items that now draw in another order may cover each other the other way round.
    size_t j = 0;
    for (const Mark& m : marks_) {
        if (!still(m.fingerprint)) continue;
        while (j < lastMarks_.size() && !still(lastMarks_[j].fingerprint)) ++j;
        if (j == lastMarks_.size() || lastMarks_[j].fingerprint != m.fingerprint) {
            out.all = true;
            return;
        }
        ++j;
    }
}

bool FrameDamage::Finish(int age) {
    sorted_.clear();
    for (const Mark& m : marks_) sorted_.push_back(m.fingerprint);
    std::sort(sorted_.begin(), sorted_.end());
    Change change;
    std::swap(change, history_[kHistory - 1]);
    Diff(change);
    for (int k = kHistory - 1; k > 0; --k) std::swap(history_[k], history_[k - 1]);
    std::swap(history_[0], change);
    std::swap(marks_, lastMarks_);
    std::swap(sorted_, lastSorted_);
    lastKey_ = key_, lastWidth_ = width_, lastHeight_ = height_;
    lastValid_ = true;

    rects_.clear();
    if (age < 1 || age > kHistory) return true;
    // The drawable shows the picture of `age` frames ago: every change since then is drawn again.
    for (int k = 0; k < age; ++k) {
        if (history_[k].all) return true;
        for (const Rect& r : history_[k].rects) AddRect(rects_, r);
    }
    long area = 0;
    for (const Rect& r : rects_) area += r.Area();
    return static_cast<float>(area) > kFullShare * static_cast<float>(width_) * static_cast<float>(height_);
}

void FrameDamage::Invalidate() {
    lastValid_ = false;
    for (Change& c : history_) c.all = true;
}

}  // namespace st
