/*
 * Converts text between UTF-8, UTF-16 and UTF-32, replacing malformed input instead of failing.
 * Reading UTF-8 goes through decodeUtf8, which moves the caller's index forward by at least one
 * byte while there is input, so the loops over it end. Writing UTF-8 goes through appendUtf8,
 * which makes the final check on each code point. No state is kept between calls.
 */
#include "engine/base/Utf8.h"

namespace tide {
namespace {

bool isSurrogate(char32_t code) {
    return code >= 0xD800 && code <= 0xDFFF;
}

bool isScalarValue(char32_t code) {
    return code <= 0x10FFFF && !isSurrogate(code);
}

}  // namespace

char32_t decodeUtf8(const std::string& text, size_t& index) {
    if (index >= text.size()) return kReplacementCharacter;
    const unsigned char lead = static_cast<unsigned char>(text[index]);
    size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        length = 1;
        code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    }
    // A length of 0 means that the lead byte was a stray continuation byte or 0xF8 and above. The
    // size test comes before the loop, which therefore never reads past the end.
    bool valid = length > 0 && index + length <= text.size();
    for (size_t k = 1; valid && k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[index + k]);
        valid = (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3F);
    }
    // The shortest form only, so that one text has one encoding.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, which is below the two-byte minimum of 0x80, so it is rejected as
    // overlong; ED A0 80 gives 0xD800, a surrogate, and is rejected too.
    if (valid && (code < kSmallest[length] || !isScalarValue(code))) valid = false;
    if (!valid) {
        // Resynchronise on the next byte: a cut-off sequence loses no more
        // than its own bytes.
        ++index;
        return kReplacementCharacter;
    }
    index += length;
    return code;
}

bool isValidUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        // A U+FFFD written out in full advances three bytes; a malformed byte one.
        if (decodeUtf8(text, i) == kReplacementCharacter && i == start + 1) return false;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t code) {
    if (!isScalarValue(code)) code = kReplacementCharacter;
    // Each continuation byte carries six bits, the highest bits first: U+20AC becomes E2 82 AC.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::u16string utf8ToUtf16(const std::string& text, bool* clean) {
    std::u16string out;
    // Enough for the whole result: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    bool replaced = false;
    for (size_t i = 0; i < text.size();) {
        const size_t start = i;
        char32_t code = decodeUtf8(text, i);
        // A U+FFFD written out in full is text, not a replacement.
        if (code == kReplacementCharacter && i == start + 1) replaced = true;
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here: the upper ten bits, 0x3D, give 0xD83D and the lower ten,
            // 0x200, give 0xDE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    if (clean) *clean = !replaced;
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Reverses the split into surrogates: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra increment skips the low half, which would otherwise be written
            // again as U+FFFD.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, unit);  // a lone surrogate becomes U+FFFD there
        }
    }
    return out;
}

std::u32string utf8ToUtf32(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out += decodeUtf8(text, i);
    return out;
}

std::string utf32ToUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t code : text) appendUtf8(out, code);
    return out;
}

}  // namespace tide
