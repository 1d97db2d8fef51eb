#include "engine/backend/sdl/DrawList.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace tide {
namespace {

// Beyond this many rectangles the cheapest pairs are merged: each rectangle
// replays the frame's draw list once.
constexpr size_t kMaxRects = 12;
// Two rectangles whose union wastes no more than this many pixels are
// drawn as one.
constexpr long kMergeSlack = 48 * 48;
// Widening for inexact commands runs this many rounds before giving up.
constexpr int kMaxWidenRounds = 8;

void mix(size_t& h, size_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

size_t bitsOf(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

void mixRect(size_t& h, const SDL_Rect& r) {
    mix(h, static_cast<size_t>(r.x) * 73856093u ^ static_cast<size_t>(r.y));
    mix(h, static_cast<size_t>(r.w) * 19349663u ^ static_cast<size_t>(r.h));
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameFRect(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b &&
           a.color.a == b.color.a;
}

bool hasVertices(DrawCommand::Kind kind) {
    return kind == DrawCommand::Kind::TexturedQuad || kind == DrawCommand::Kind::FilledQuad;
}

long area(const SDL_Rect& r) {
    return static_cast<long>(r.w) * r.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

// Whether a and b are better drawn as one rectangle.
bool worthMerging(const SDL_Rect& a, const SDL_Rect& b) {
    return rectsOverlap(a, b) || area(unite(a, b)) - area(a) - area(b) <= kMergeSlack;
}

// Merges until no two rectangles are worth merging and there are at most
// kMaxRects.
void mergeRects(std::vector<SDL_Rect>& rects) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size(); ++j)
                if (worthMerging(rects[i], rects[j])) {
                    rects[i] = unite(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<long>(j));
                    merged = true;
                    break;
                }
    }
    while (rects.size() > kMaxRects) {
        size_t bestI = 0, bestJ = 1;
        long bestGrowth = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const long growth =
                    area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        rects[bestI] = unite(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + static_cast<long>(bestJ));
    }
}

// Takes every inexact command a rectangle cuts into that rectangle whole;
// false when the rectangles do not settle.
bool widenForInexact(std::vector<SDL_Rect>& rects, const DrawList& list) {
    for (int round = 0; round < kMaxWidenRounds; ++round) {
        bool widened = false;
        for (const DrawCommand& command : list) {
            if (command.exact) continue;
            for (SDL_Rect& r : rects)
                if (rectsOverlap(r, command.bounds) && !rectContains(r, command.bounds)) {
                    r = unite(r, command.bounds);
                    widened = true;
                }
        }
        if (!widened) return true;
        mergeRects(rects);
    }
    return false;
}

}  // namespace

void DrawCommand::seal() {
    size_t h = static_cast<size_t>(kind);
    mix(h, std::hash<const void*>()(texture.get()));
    mixRect(h, source);
    mix(h, bitsOf(destination.x));
    mix(h, bitsOf(destination.y));
    mix(h, bitsOf(destination.w));
    mix(h, bitsOf(destination.h));
    mix(h, std::hash<double>()(angle));
    mix(h, static_cast<size_t>(flip));
    if (hasVertices(kind))
        for (const SDL_Vertex& v : vertices) {
            mix(h, bitsOf(v.position.x));
            mix(h, bitsOf(v.position.y));
        }
    mix(h, static_cast<size_t>(color.r) << 16 | static_cast<size_t>(color.g) << 8 | color.b);
    mix(h, alpha);
    mix(h, static_cast<size_t>(fill.r) << 24 | static_cast<size_t>(fill.g) << 16 |
               static_cast<size_t>(fill.b) << 8 | fill.a);
    mix(h, static_cast<size_t>(blend));
    mixRect(h, clip);
    hash = h;
}

bool DrawCommand::sameDrawAs(const DrawCommand& o) const {
    if (hash != o.hash || kind != o.kind || texture.get() != o.texture.get() ||
        uploaded != o.uploaded || !sameRect(source, o.source) ||
        !sameFRect(destination, o.destination) || angle != o.angle || flip != o.flip ||
        color != o.color || alpha != o.alpha || fill.r != o.fill.r || fill.g != o.fill.g ||
        fill.b != o.fill.b || fill.a != o.fill.a || blend != o.blend || !sameRect(clip, o.clip) ||
        !sameRect(bounds, o.bounds))
        return false;
    if (hasVertices(kind))
        for (int i = 0; i < 4; ++i)
            if (!sameVertex(vertices[i], o.vertices[i])) return false;
    return true;
}

std::vector<SDL_Rect> damageBetween(const DrawList& before, const DrawList& after,
                                    const SDL_Rect& output, bool& full) {
    full = false;
    // The old commands by hash, each hash's in drawing order.
    std::vector<std::pair<size_t, uint32_t>> byHash;
    byHash.reserve(before.size());
    for (size_t i = 0; i < before.size(); ++i)
        byHash.emplace_back(before[i].hash, static_cast<uint32_t>(i));
    std::sort(byHash.begin(), byHash.end());

    // Matches keep the drawing order: a command that moved in front of or
    // behind another counts as changed, since what overlaps shows otherwise.
    std::vector<bool> matched(before.size(), false);
    std::vector<SDL_Rect> rects;
    long next = -1;
    for (const DrawCommand& command : after) {
        auto range = std::equal_range(
            byHash.begin(), byHash.end(), std::make_pair(command.hash, uint32_t(0)),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        auto it = std::upper_bound(range.first, range.second, next, [](long index, const auto& e) {
            return index < long(e.second);
        });
        bool found = false;
        for (; it != range.second; ++it)
            if (before[it->second].sameDrawAs(command)) {
                matched[it->second] = true;
                next = it->second;
                found = true;
                break;
            }
        if (!found && command.bounds.w > 0 && command.bounds.h > 0) rects.push_back(command.bounds);
    }
    for (size_t i = 0; i < before.size(); ++i)
        if (!matched[i] && before[i].bounds.w > 0 && before[i].bounds.h > 0)
            rects.push_back(before[i].bounds);

    for (SDL_Rect& r : rects) SDL_IntersectRect(&r, &output, &r);
    rects.erase(std::remove_if(rects.begin(), rects.end(),
                               [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }),
                rects.end());
    if (rects.empty()) return rects;
    mergeRects(rects);
    // A command of the old frame that is not in the new one lies wholly in
    // the rectangles already; those of the new frame are taken whole.
    const bool settled = widenForInexact(rects, after);
    long total = 0;
    for (SDL_Rect& r : rects) {
        SDL_IntersectRect(&r, &output, &r);
        total += area(r);
    }
    if (!settled || total * 2 > area(output)) {
        full = true;
        return {output};
    }
    return rects;
}

}  // namespace tide
