/*
 * Turns UTF-8 text into line-broken layouts and RGBA pixels with SDL_ttf. A style's font name
 * leads to a face, and the face with a size to an open font; the text is then cut into paragraphs,
 * units and lines. Measuring, listing lines and drawing share one layout function, so they agree
 * on the breaks. Faces and fonts are looked up on first use and kept in Impl, which also remembers
 * failed attempts. A file registered with setFontFile takes the place of the default face for its
 * name.
 */
#include "engine/services/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef TIDE_BUNDLED_FONT
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define TIDE_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define TIDE_HAS_LSAN 1
#endif
#endif

namespace tide {
namespace {

const char* const kTag = "FONT";
constexpr int kMinPointSize = 1;
constexpr int kMaxPointSize = 512;
// Bounds the memory of one picture: 4096 x 4096 pixels of 4 bytes take 64 MiB.
constexpr int kMaxRenderSide = 4096;

bool ttfReady() {
    // Never shut down again: fonts may be closed by objects destroyed at exit.
    static const bool ready = [] {
        // TTF_WasInit accepts a library that is already running. The result is kept for the whole
        // process, so a failed start is logged once and not tried again.
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        TIDE_LOGE(kTag, "TTF_Init failed: %s", TTF_GetError());
        return false;
    }();
    return ready;
}

// ---- line breaking ---------------------------------------------------------

bool isSpace(char32_t c) {
    return c == ' ' || c == 0x3000;
}

// Chinese and Japanese text has no spaces: a line may break before and after
// each of these characters.
bool breaksAround(char32_t c) {
    // The ranges also take in Hangul syllables and full-width forms. They include punctuation as
    // well, which the two functions below tie to its neighbour.
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) ||
           (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f) ||
           (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x3ffff);
}

// Closing punctuation stays with the character before it...
bool noBreakBefore(char32_t c) {
    static const std::u32string set =
        U",.!?;:)]}%\u3001\u3002\uff0c\uff0e\uff01\uff1f\uff1b\uff1a"
        U"\uff09\u300b\u300d\u300f\u3011\u3009\u201d\u2019\u2026"
        U"\u00b7\u30fc\uff5e";
    return set.find(c) != std::u32string::npos;
}

// ...and opening punctuation with the character after it.
bool noBreakAfter(char32_t c) {
    static const std::u32string set = U"([{\uff08\u300a\u300c\u300e\u3010\u3008\u201c\u2018";
    return set.find(c) != std::u32string::npos;
}

// A piece of text that is not split unless it is wider than the box. segment never makes an empty
// one, which is why it may call text.back() unchecked.
struct Unit {
    std::u32string text;
    bool space = false;
};

// Splits one paragraph into the pieces a line may break between: runs of
// spaces, words, and single Chinese characters with their punctuation.
std::vector<Unit> segment(const std::u32string& p) {
    // Works in two passes: the first cuts the text and attaches closing punctuation, the second
    // joins opening punctuation to what follows. 买《书》吧 is first cut into 买, 《, 书》, 吧 and then
    // becomes 买, 《书》, 吧.
    std::vector<Unit> units;
    size_t i = 0;
    while (i < p.size()) {
        Unit unit;
        if (isSpace(p[i])) {
            unit.space = true;
            while (i < p.size() && isSpace(p[i])) unit.text += p[i++];
        } else if (breaksAround(p[i])) {
            unit.text += p[i++];
            while (i < p.size() && noBreakBefore(p[i])) unit.text += p[i++];
        } else {
            // A word ends at a space or a breaking character, but closing punctuation is taken in,
            // so "OK。" stays whole. The first character always passes this test, so the outer loop
            // moves on.
            while (i < p.size() && !isSpace(p[i]) && !(breaksAround(p[i]) && !noBreakBefore(p[i])))
                unit.text += p[i++];
        }
        units.push_back(std::move(unit));
    }
    std::vector<Unit> merged;
    for (Unit& unit : units) {
        // The test looks at the last character of the merged piece, so several opening marks in a
        // row all join the text after them. Spaces are never joined, which keeps them droppable at
        // a break.
        if (!merged.empty() && !unit.space && !merged.back().space &&
            noBreakAfter(merged.back().text.back())) {
            merged.back().text += unit.text;
        } else {
            merged.push_back(std::move(unit));
        }
    }
    return merged;
}

std::u32string trimmedRight(std::u32string s) {
    while (!s.empty() && isSpace(s.back())) s.pop_back();
    return s;
}

// ---- fonts -----------------------------------------------------------------

struct FontFace {
    std::string file;
    int index = 0;
    bool bold = false;  // the face itself is bold
};

bool wantsBold(const std::string& fontName) {
    std::string lower = fontName;
    // std::tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("bold") != std::string::npos;
}

#ifdef TIDE_BUNDLED_FONT
// Where no fontconfig exists (the browser), the build bundles one font with
// Latin and Chinese glyphs at a fixed path.
std::optional<FontFace> findDefaultFace() {
    // The face is marked as not bold, so a name asking for bold gets a synthetic bold.
    return FontFace{TIDE_BUNDLED_FONT, 0, false};
}
#else
// `chars` has to end with 0, which stops the loop.
bool hasChars(FcCharSet* charset, const char32_t* chars) {
    for (; *chars; ++chars)
        if (!FcCharSetHasChar(charset, *chars)) return false;
    return true;
}

// The installed font for Chinese text that also covers Latin letters and
// digits: bold before regular, proportional before monospaced, then by file
// name so that the choice is the same on every run.
std::optional<FontFace> findChineseFace() {
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcLangSetDestroy(langs);
    // Bitmap fonts come in fixed sizes, so only outline fonts are listed.
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SPACING, FC_CHARSET, nullptr);
    // The fonts returned carry just the properties named in `objects`; one that is read below but
    // not named there would be missing.
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!fonts) return std::nullopt;

    static const char32_t kNeeded[] = {U'A', U'z', U'0', 0x91d1, 0x5e01, 0};  // A z 0 金 币
    std::optional<FontFace> best;
    std::tuple<int, int, std::string, int> bestKey;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcChar8* file = nullptr;
        FcCharSet* charset = nullptr;
        // `file` and `charset` point into the font set and are not freed here. The path has to be
        // copied before FcFontSetDestroy, which building the key does.
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
        if (!hasChars(charset, kNeeded)) continue;
        // These values stand when a font does not state the property.
        int index = 0, weight = FC_WEIGHT_REGULAR, spacing = FC_PROPORTIONAL;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
        // The smallest key wins, compared from left to right. fontconfig's weights are 80 for
        // regular, 200 for bold and 210 for black, so the distances are 120, 0 and 10: black is
        // chosen before regular, but a monospaced bold loses to both if they are proportional.
        auto key = std::make_tuple(spacing == FC_MONO ? 1 : 0, std::abs(weight - FC_WEIGHT_BOLD),
                                   std::string(reinterpret_cast<char*>(file)), index);
        if (!best || key < bestKey) {
            bestKey = key;
            best = FontFace{std::get<2>(key), index, weight >= FC_WEIGHT_BOLD};
        }
    }
    FcFontSetDestroy(fonts);
    return best;
}

// FcFontMatch returns the closest installed font, so the file found may belong to another family
// than the one named. The weight is therefore read from the match and not taken from the request.
std::optional<FontFace> findFallbackFace() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    if (!pattern) return std::nullopt;
    // FcFontMatch expects both substitutions to have been applied to the pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontFace> face;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        int index = 0, weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        // FontFace copies the path, which belongs to `match` and goes away with it.
        face = FontFace{reinterpret_cast<char*>(file), index, weight >= FC_WEIGHT_BOLD};
    }
    FcPatternDestroy(match);
    return face;
}

std::optional<FontFace> findDefaultFace() {
    // fontconfig loses a few bytes while parsing its configuration, once per
    // process; keep the leak checker from blaming us for it.
#ifdef TIDE_HAS_LSAN
    __lsan_disable();
#endif
    const bool started = FcInit();
#ifdef TIDE_HAS_LSAN
    // Turned on again at once, so that only leaks from FcInit are excused.
    __lsan_enable();
#endif
    if (!started) {
        TIDE_LOGE(kTag, "fontconfig could not start");
        return std::nullopt;
    }
    if (auto face = findChineseFace()) {
        TIDE_LOGD(kTag, "text font %s (face %d)", face->file.c_str(), face->index);
        return face;
    }
    auto face = findFallbackFace();
    if (face)
        TIDE_LOGW(kTag, "no font for Chinese text installed; using %s", face->file.c_str());
    else
        TIDE_LOGE(kTag, "no usable font installed");
    return face;
}
#endif

// The result of breaking a text into lines. `widths` runs parallel to `lines`. `ok` is false when
// no font could be had, which differs from empty text, where it is true and there are no lines.
struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int fontHeight = 0;
    int lineSkip = 0;
    bool ok = false;

    Size textSize() const {
        if (lines.empty()) return {};
        const int width = *std::max_element(widths.begin(), widths.end());
        // The last line adds the font height and not a full skip: three lines with height 20 and
        // skip 24 take 20 + 2 * 24 = 68.
        const int height = fontHeight + lineSkip * static_cast<int>(lines.size() - 1);
        return {static_cast<float>(width), static_cast<float>(height)};
    }
};

// A positive box side wins even over larger text; otherwise the text decides. A box of 100 x 0
// around text of 80 x 20 gives 100 x 20.
Size contentSize(const Layout& layout, const TextStyle& style) {
    Size text = layout.textSize();
    return {style.box.width > 0 ? style.box.width : text.width,
            style.box.height > 0 ? style.box.height : text.height};
}

}  // namespace

struct FontLibrary::Impl {
    using FontKey = std::tuple<std::string, int, int, bool>;  // file, index, size, emboldened

    // Kept apart from defaultFace so that a search that found nothing is not repeated for every
    // text.
    bool defaultResolved = false;
    std::optional<FontFace> defaultFace;
    std::map<std::string, FontFace> named;
    std::map<FontKey, TTF_Font*> fonts;
    // Keys that could not be opened; they are not retried, which also keeps the error from being
    // logged for each text.
    std::set<FontKey> failed;
    std::set<int> badSizesLogged;

    ~Impl() {
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
    }

    // Returns a borrowed pointer into `named` or defaultFace, or null when there is no face. Names
    // that were not registered all share the default face.
    const FontFace* face(const std::string& fontName) {
        auto found = named.find(fontName);
        if (found != named.end()) return &found->second;
        if (!defaultResolved) {
            defaultResolved = true;
            defaultFace = findDefaultFace();
        }
        return defaultFace ? &*defaultFace : nullptr;
    }

    // The returned font belongs to the cache and is closed by ~Impl, so callers must not close it.
    TTF_Font* open(const FontFace& face, int size, bool embolden) {
        FontKey key{face.file, face.index, size, embolden};
        auto found = fonts.find(key);
        if (found != fonts.end()) return found->second;
        if (failed.count(key) || !ttfReady()) return nullptr;
        TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), size, face.index);
        if (!font) {
            TIDE_LOGE(kTag, "cannot open font %s: %s", face.file.c_str(), TTF_GetError());
            failed.insert(key);
            return nullptr;
        }
        // The style is a state of the TTF_Font itself. That is why `embolden` is part of the key:
        // plain and emboldened text need separate font objects.
        if (embolden) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        fonts[key] = font;
        return font;
    }

    TTF_Font* fontFor(const TextStyle& style) {
        const FontFace* f = face(style.fontName);
        if (!f) return nullptr;
        // NaN and infinity become 0 and fail the range test. A size of 0.5 rounds to 1 and passes;
        // 0.4 rounds to 0 and is refused.
        const float rounded = std::isfinite(style.fontSize) ? std::round(style.fontSize) : 0.f;
        if (rounded < kMinPointSize || rounded > kMaxPointSize) {
            const int asInt = std::isfinite(style.fontSize) ? static_cast<int>(rounded) : -1;
            // insert reports whether the value is new, so each rounded bad size is logged once;
            // all non-finite sizes share -1.
            if (badSizesLogged.insert(asInt).second)
                TIDE_LOGE(kTag, "font size %g out of range", static_cast<double>(style.fontSize));
            return nullptr;
        }
        // A face that is already bold is not emboldened a second time.
        return open(*f, static_cast<int>(rounded), wantsBold(style.fontName) && !f->bold);
    }

    // Measures the whole string, not a sum of letters, so kerning counts. A failed measurement
    // also gives 0.
    static int widthOf(TTF_Font* font, const std::u32string& text) {
        if (text.empty()) return 0;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, utf32ToUtf8(text).c_str(), &w, &h) != 0) return 0;
        return w;
    }

    // Fills lines greedily with units and appends them to `lines`, adding at least one line for
    // each paragraph. If every character were 10 wide and the box 50, "abc def" would reach 70 at
    // "def", so "abc" is emitted and "def" starts the next line.
    static void breakParagraph(TTF_Font* font, const std::u32string& paragraph, float maxWidth,
                               std::vector<std::u32string>& lines) {
        if (maxWidth <= 0) {
            lines.push_back(paragraph);
            return;
        }
        auto fits = [&](const std::u32string& s) { return widthOf(font, s) <= maxWidth; };
        std::u32string current;
        bool wrapped = false;  // the current line began at a break, not at the paragraph start
        for (const Unit& unit : segment(paragraph)) {
            // Spaces at the start of the paragraph are kept as indentation, because `wrapped` is
            // still false there.
            if (unit.space && current.empty() && wrapped) continue;
            if (fits(current + unit.text)) {
                current += unit.text;
                continue;
            }
            // The spaces at a break are dropped.
            if (unit.space) {
                lines.push_back(trimmedRight(current));
                current.clear();
                wrapped = true;
                continue;
            }
            // If the line holds only indentation, no blank line is emitted; the word is broken up
            // right after the spaces.
            if (!trimmedRight(current).empty()) {
                lines.push_back(trimmedRight(current));
                current.clear();
                wrapped = true;
                if (fits(unit.text)) {
                    current = unit.text;
                    continue;
                }
            }
            // A word wider than the box is broken between letters; every line
            // takes at least one character, so this always ends.
            for (char32_t c : unit.text) {
                if (current.empty() || fits(current + c)) {
                    current += c;
                } else {
                    lines.push_back(current);
                    // The last part of the word stays in `current`, so the text after it can
                    // continue on that line.
                    current.assign(1, c);
                }
            }
        }
        // Added even when empty, so a blank paragraph keeps its line.
        lines.push_back(trimmedRight(current));
    }

    Layout layout(const std::string& utf8, const TextStyle& style) {
        Layout out;
        TTF_Font* font = fontFor(style);
        if (!font) return out;
        out.ok = true;
        out.fontHeight = TTF_FontHeight(font);
        out.lineSkip = TTF_FontLineSkip(font);
        // Empty text has no lines and thus no height, while a single newline gives two empty
        // lines.
        if (utf8.empty()) return out;

        // Malformed bytes decode to U+FFFD, so what reaches SDL_ttf is
        // well-formed. Tabs show as one space; other control characters are
        // not drawn.
        std::u32string paragraph;
        std::vector<std::u32string> lines;
        // The added newline flushes the last paragraph; "a\n" therefore gives "a" and an empty
        // line.
        for (char32_t c : utf8ToUtf32(utf8) + U'\n') {
            if (c == '\n') {
                breakParagraph(font, paragraph, style.box.width, lines);
                paragraph.clear();
            } else if (c == '\t') {
                paragraph += U' ';
            } else if (c >= 0x20 && c != 0x7f) {
                // Carriage returns are among the characters left out, so CRLF breaks a line once.
                paragraph += c;
            }
        }
        for (const std::u32string& line : lines) {
            out.lines.push_back(utf32ToUtf8(line));
            out.widths.push_back(widthOf(font, line));
        }
        return out;
    }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {}
FontLibrary::~FontLibrary() = default;

Size FontLibrary::measure(const std::string& utf8, const TextStyle& style) {
    return contentSize(impl_->layout(utf8, style), style);
}

std::vector<std::string> FontLibrary::layoutLines(const std::string& utf8, const TextStyle& style) {
    return impl_->layout(utf8, style).lines;
}

float FontLibrary::fontHeight(const TextStyle& style) {
    TTF_Font* font = impl_->fontFor(style);
    return font ? static_cast<float>(TTF_FontHeight(font)) : 0.f;
}

float FontLibrary::lineSkip(const TextStyle& style) {
    TTF_Font* font = impl_->fontFor(style);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0.f;
}

// Draws the text into `out`, replacing its contents. A failure returns false and leaves `out`
// empty; a picture without area leaves it empty too but counts as success.
bool FontLibrary::render(const std::string& utf8, const TextStyle& style, Color3B color,
                         PixelBuffer& out) {
    out = PixelBuffer();
    Layout layout = impl_->layout(utf8, style);
    if (!layout.ok) {
        TIDE_LOGE(kTag, "cannot draw text: no usable font for '%s'", style.fontName.c_str());
        return false;
    }
    const Size size = contentSize(layout, style);
    // An infinite box side is refused here, before the casts to int below, which could not hold
    // it.
    if (!(size.width < kMaxRenderSide + 1 && size.height < kMaxRenderSide + 1)) {
        TIDE_LOGE(kTag, "text box %g x %g too large to draw", static_cast<double>(size.width),
                  static_cast<double>(size.height));
        return false;
    }
    const int width = static_cast<int>(std::ceil(size.width));
    const int height = static_cast<int>(std::ceil(size.height));
    if (width <= 0 || height <= 0) return true;

    out.width = width;
    out.height = height;
    // Transparent pixels carry the text colour too, so that filtering at the
    // glyph edges does not darken them.
    out.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        out.rgba[i] = color.r;
        out.rgba[i + 1] = color.g;
        out.rgba[i + 2] = color.b;
        out.rgba[i + 3] = 0;
    }

    // Comes from the cache, so it is the font the layout was measured with, and it is not null
    // because layout.ok was true.
    TTF_Font* font = impl_->fontFor(style);
    const int textHeight = static_cast<int>(layout.textSize().height);
    int top = 0;
    // `top` goes negative when the text is taller than the box: height 40 and text 68 give -14,
    // and the rows above the edge are clipped below.
    if (style.vAlign == TextStyle::VAlign::Center) top = (height - textHeight) / 2;
    if (style.vAlign == TextStyle::VAlign::Bottom) top = height - textHeight;

    const SDL_Color fg{color.r, color.g, color.b, 255};
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const int lineTop = top + static_cast<int>(i) * layout.lineSkip;
        // SDL_ttf reports an error for text of zero width, so empty lines are skipped, as are
        // lines wholly outside the picture.
        if (layout.lines[i].empty() || lineTop >= height || lineTop + layout.fontHeight <= 0)
            continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, layout.lines[i].c_str(), fg);
        // RGBA32 means the byte order R, G, B, A in memory on every platform, so alpha can be read
        // at offset 3 below.
        SDL_Surface* line =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_FreeSurface(rendered);
        if (!line) {
            TIDE_LOGE(kTag, "cannot draw text line: %s", TTF_GetError());
            // Drops the lines already drawn, so the caller never gets half a text.
            out = PixelBuffer();
            return false;
        }
        int left = 0;
        if (style.hAlign == TextStyle::HAlign::Center) left = (width - layout.widths[i]) / 2;
        // A line wider than the picture gets a negative `left`; the dx test below cuts off what
        // sticks out.
        if (style.hAlign == TextStyle::HAlign::Right) left = width - layout.widths[i];

        SDL_LockSurface(line);
        const auto* src = static_cast<const uint8_t*>(line->pixels);
        for (int y = 0; y < line->h; ++y) {
            const int dy = lineTop + y;
            if (dy < 0 || dy >= height) continue;
            for (int x = 0; x < line->w; ++x) {
                const int dx = left + x;
                if (dx < 0 || dx >= width) continue;
                // Rows are stepped by pitch, since a surface may pad them beyond w * 4 bytes.
                const unsigned a = src[static_cast<size_t>(y) * line->pitch + x * 4 + 3];
                if (a == 0) continue;
                // All glyphs share one colour, so only coverage adds up where
                // lines overlap.
                uint8_t& dst = out.rgba[out.offset(dx, dy) + 3];
                // Coverage 128 over 128 gives 128 + 128 * 127 / 255 = 191. The sum cannot pass
                // 255, so the cast loses nothing.
                dst = static_cast<uint8_t>(a + dst * (255 - a) / 255);
            }
        }
        SDL_UnlockSurface(line);
        SDL_FreeSurface(line);
    }
    return true;
}

// Gives the path of the registered or default face, or an empty string when there is none. The
// file is not opened here.
std::string FontLibrary::fontFile(const std::string& fontName) {
    const FontFace* face = impl_->face(fontName);
    return face ? face->file : std::string();
}

bool FontLibrary::hasGlyphs(const std::string& utf8, const std::string& fontName) {
    // The style's default size is used, since the glyphs a face provides do not depend on size.
    TextStyle style;
    style.fontName = fontName;
    TTF_Font* font = impl_->fontFor(style);
    if (!font) return false;
    // Each decoded character is tested, including line breaks and tabs that layout would handle
    // itself. Empty text passes once the font opens.
    for (char32_t c : utf8ToUtf32(utf8))
        if (!TTF_GlyphIsProvided32(font, c)) return false;
    return true;
}

bool FontLibrary::setFontFile(const std::string& fontName, const std::string& path, int index) {
    if (!ttfReady()) return false;
    // Opening the file first proves that it is usable, so a bad path leaves an earlier
    // registration in place.
    TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 12, index);
    if (!probe) {
        TIDE_LOGE(kTag, "cannot use %s (face %d) for %s: %s", path.c_str(), index, fontName.c_str(),
                  TTF_GetError());
        return false;
    }
    // Bold is recognised by the style flag or by "Bold" in the face's style name. The name may be
    // null, which strstr does not accept, hence the empty string.
    const bool bold = (TTF_GetFontStyle(probe) & TTF_STYLE_BOLD) != 0 ||
                      std::strstr(TTF_FontFaceStyleName(probe) ? TTF_FontFaceStyleName(probe) : "",
                                  "Bold") != nullptr;
    TTF_CloseFont(probe);
    // Later calls with this name use the new face. Fonts already open stay valid, because the
    // cache is keyed by file and not by name.
    impl_->named[fontName] = FontFace{path, index, bold};
    return true;
}

}  // namespace tide
