#pragma once

#include <cstddef>
#include <string>

namespace tide {

// UTF-8 text and its code points, UTF-16 and UTF-32 forms. Decoding never
// fails: every malformed sequence (a stray or truncated byte, an overlong
// form, an encoded surrogate, a value past U+10FFFF) becomes U+FFFD for its
// first byte, and decoding goes on with the next byte. Whatever these
// functions return is therefore well-formed. All are pure and thread-safe.

constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point starting at text[index], advancing `index` past it; U+FFFD
// advancing one byte for a malformed sequence. `index` must be below
// text.size(); at or past the end, U+FFFD comes back and `index` stays.
char32_t decodeUtf8(const std::string& text, size_t& index);

// True when `text` is well-formed UTF-8 throughout (an empty text is).
bool isValidUtf8(const std::string& text);

// Appends `code` as UTF-8; a surrogate or a value past U+10FFFF is
// appended as U+FFFD.
void appendUtf8(std::string& out, char32_t code);

// UTF-16 of `text`, with U+FFFD for each malformed byte. `*clean` (when
// given) is set to false if anything was replaced, to true otherwise.
std::u16string utf8ToUtf16(const std::string& text, bool* clean = nullptr);

// UTF-8 of `text`; a lone or reversed surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::u16string& text);

// Code points of `text`, with U+FFFD for each malformed byte.
std::u32string utf8ToUtf32(const std::string& text);

// UTF-8 of `text`; a surrogate or a value past U+10FFFF becomes U+FFFD.
std::string utf32ToUtf8(const std::u32string& text);

}  // namespace tide
