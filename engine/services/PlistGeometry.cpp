/*
 * Reads brace notation with a cursor that moves once through the text, left to right. Each public
 * function builds its own reader, asks for the tokens of its shape in order, and then requires the
 * end of the text, so a good prefix with something after it still gives nullopt. Partly filled
 * locals are dropped on failure, and callers see either a whole value or none.
 */
#include "engine/services/PlistGeometry.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tide {
namespace {

class BraceReader {
  public:
    explicit BraceReader(std::string_view text)
        : p_(text.data()), end_(text.data() + text.size()) {}

    // Leading spaces are consumed even on a mismatch, but the character itself is not.
    bool expect(char c) {
        skipSpaces();
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }

    // Only [sign] digits [. digits] [e [sign] digits]: from_chars alone would
    // also take "nan", "inf" and hex-like forms.
    bool number(float& out) {
        skipSpaces();
        const char* start = p_;
        const char* q = p_;
        if (q != end_ && (*q == '-' || *q == '+')) ++q;
        const char* digitsStart = q;
        while (q != end_ && std::isdigit(static_cast<unsigned char>(*q))) ++q;
        bool anyDigits = q != digitsStart;
        if (q != end_ && *q == '.') {
            ++q;
            const char* fraction = q;
            while (q != end_ && std::isdigit(static_cast<unsigned char>(*q))) ++q;
            anyDigits = anyDigits || q != fraction;
        }
        // One digit on either side of the point is enough: "5." and ".5" pass, while "-" and "."
        // stop here.
        if (!anyDigits) return false;
        if (q != end_ && (*q == 'e' || *q == 'E')) {
            ++q;
            if (q != end_ && (*q == '-' || *q == '+')) ++q;
            const char* exponent = q;
            while (q != end_ && std::isdigit(static_cast<unsigned char>(*q))) ++q;
            // "1e" and "1e+" fail as a whole instead of reading as 1 with letters left over.
            if (q == exponent) return false;
        }
        // from_chars does not accept a leading '+'.
        if (*start == '+') ++start;
        double value = 0;
#ifdef __EMSCRIPTEN__
        // The browser's C++ library has no from_chars for doubles; its only
        // locale is "C", so strtod reads the same numbers.
        const std::string text(start, q);
        char* parsed = nullptr;
        value = std::strtod(text.c_str(), &parsed);
        if (parsed != text.c_str() + text.size() || !std::isfinite(value) || std::fabs(value) > 1e9)
            return false;
#else
        auto [ptr, ec] = std::from_chars(start, q, value);
        if (ec != std::errc() || ptr != q || !std::isfinite(value) || std::fabs(value) > 1e9)
            return false;
#endif
        // The limit was checked on the double, before narrowing. The output and the cursor change
        // only once the number is accepted.
        out = static_cast<float>(value);
        p_ = q;
        return true;
    }

    bool pair(float& a, float& b) {
        // The first number may already be written when a later token fails, as with "{1,x}", so
        // callers must test the result before using either.
        return expect('{') && number(a) && expect(',') && number(b) && expect('}');
    }

    bool atEnd() {
        skipSpaces();
        return p_ == end_;
    }

  private:
    void skipSpaces() {
        while (p_ != end_ && std::isspace(static_cast<unsigned char>(*p_))) ++p_;
    }

    const char* p_;
    const char* end_;
};

}  // namespace

std::optional<float> parsePlistNumber(std::string_view text) {
    BraceReader reader(text);
    float value = 0;
    if (!reader.number(value) || !reader.atEnd()) return std::nullopt;
    return value;
}

std::optional<Vec2> parsePlistPoint(std::string_view text) {
    BraceReader reader(text);
    float x = 0, y = 0;
    if (!reader.pair(x, y) || !reader.atEnd()) return std::nullopt;
    return Vec2(x, y);
}

std::optional<Size> parsePlistSize(std::string_view text) {
    std::optional<Vec2> p = parsePlistPoint(text);
    if (!p) return std::nullopt;
    // Signs are not checked here: "{-1,2}" gives a size with a negative width.
    return Size(p->x, p->y);
}

std::optional<Rect> parsePlistRect(std::string_view text) {
    BraceReader reader(text);
    float x = 0, y = 0, w = 0, h = 0;
    // For "{{1,2},{3,4}}" this takes the outer brace, the pair 1,2, the comma, the pair 3,4 and
    // the closing brace.
    if (!reader.expect('{') || !reader.pair(x, y) || !reader.expect(',') || !reader.pair(w, h) ||
        !reader.expect('}') || !reader.atEnd())
        return std::nullopt;
    return Rect(x, y, w, h);
}

}  // namespace tide
