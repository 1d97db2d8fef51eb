#include "profile/TTUserDefault.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/core/Engine.h"
#include "profile/GameLanguage.h"

namespace {

constexpr const char* kTag = "TTUserDefault";
constexpr const char* kResourceName = "describle.xml";
constexpr const char* kRootName = "userDefaultRoot";

// Appends the value of the numeric character reference whose digits start at
// `text[i]` ("x" first for hex), moving `i` past its ";". False for one
// without digits or ";", or naming no Unicode scalar value or NUL.
bool appendCharacterReference(const char* text, size_t& i, std::string& out) {
    const bool hex = text[i] == 'x';
    if (hex) ++i;
    char32_t code = 0;
    size_t digits = 0;
    for (;; ++i, ++digits) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) break;
        // Saturates past the range so that a long run of digits cannot wrap.
        code = code > 0x10FFFF ? code : code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    if (digits == 0 || text[i] != ';') return false;
    ++i;
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    tide::appendUtf8(out, code);
    return true;
}

// The entry's text with its references replaced (none in a CDATA section),
// when the result is well-formed UTF-8 without NUL; nullopt otherwise. The library's own decoding
// lets a bad reference through as broken bytes or a NUL that cuts the text short.
std::optional<std::string> decodeText(const char* raw, bool cdata) {
    static const struct {
        const char* name;
        char value;
    } kNamed[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
    std::string out;
    for (size_t i = 0; raw[i];) {
        if (cdata || raw[i] != '&') {
            out += raw[i++];
            continue;
        }
        ++i;
        if (raw[i] == '#') {
            ++i;
            if (!appendCharacterReference(raw, i, out)) return std::nullopt;
            continue;
        }
        bool named = false;
        for (const auto& entity : kNamed) {
            const size_t length = std::strlen(entity.name);
            if (std::strncmp(raw + i, entity.name, length) == 0) {
                out += entity.value;
                i += length;
                named = true;
                break;
            }
        }
        // An unknown name stays as written, as the library keeps it.
        if (!named) out += '&';
    }
    if (!tide::isValidUtf8(out)) return std::nullopt;
    return out;
}

// The text of the entry named `key` in the texts file `bytes`; nullopt when
// the file is missing (nullopt bytes) or has no root (both logged), or the
// entry is missing, empty or not valid text (logged).
std::optional<std::string> findText(std::optional<std::string> bytes, const char* key) {
    if (!bytes) {
        TIDE_LOGW(kTag, "can not read xml file");
        return std::nullopt;
    }
    // References are decoded here, not by the library (see decodeText).
    tinyxml2::XMLDocument document(false);
    const tinyxml2::XMLError parsed = document.Parse(bytes->data(), bytes->size());
    bytes.reset();
    const tinyxml2::XMLElement* root =
        parsed == tinyxml2::XML_SUCCESS ? document.FirstChildElement() : nullptr;
    if (!root) {
        TIDE_LOGW(kTag, "read root node error");
        return std::nullopt;
    }
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement(); entry;
         entry = entry->NextSiblingElement()) {
        if (std::strcmp(entry->Name(), key) != 0) continue;
        // The first text under the entry; comments carry no meaning.
        const tinyxml2::XMLNode* child = entry->FirstChild();
        while (child && child->ToComment()) child = child->NextSibling();
        const tinyxml2::XMLText* text = child ? child->ToText() : nullptr;
        if (!text) return std::nullopt;
        if (std::optional<std::string> value = decodeText(text->Value(), text->CData()))
            return value;
        TIDE_LOGW(kTag, "entry \"%s\" is not valid text; the default is used", key);
        return std::nullopt;
    }
    return std::nullopt;
}

// `text` with its first `marker` replaced by `value`. Texts are data, never
// a printf format: nothing else in them is read.
std::string fillIn(std::string text, const char* marker, const std::string& value) {
    const size_t at = text.find(marker);
    if (at != std::string::npos) text.replace(at, std::strlen(marker), value);
    return text;
}

}  // namespace

std::string TTUserDefault::m_sFilePath;
std::set<std::string> TTUserDefault::m_sFallbackKeysLogged;
bool TTUserDefault::m_sbIsFilePathInitialized = false;
TTUserDefault* TTUserDefault::m_spUserDefault = nullptr;

TTUserDefault::~TTUserDefault() {
    if (m_spUserDefault == this) m_spUserDefault = nullptr;
}

TTUserDefault* TTUserDefault::sharedUserDefault() {
    initXMLFilePath();
    // No file is made in the working directory: the texts come from the
    // resources, and a stray empty copy there could only hide them.
    if (!m_spUserDefault) m_spUserDefault = new TTUserDefault();
    return m_spUserDefault;
}

void TTUserDefault::purgeSharedUserDefault() {
    m_sFallbackKeysLogged.clear();
    delete m_spUserDefault;
    m_spUserDefault = nullptr;
}

std::string TTUserDefault::getStringForKey(const char* key) {
    return getStringForKey(key, {});
}

std::string TTUserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    if (!key) return defaultValue;

    tide::ResourceReader& resources = tide::Engine::get().resources();
    if (std::optional<std::string> value = findText(resources.readFile(kResourceName), key))
        return *value;
    // A text the player's language lacks is shown in the game's own.
    const std::string& language = resources.language();
    if (language.empty() || language == GameLanguage::kBase) return defaultValue;
    std::optional<std::string> base =
        findText(resources.readFileFor(kResourceName, GameLanguage::kBase), key);
    if (!base) return defaultValue;
    if (m_sFallbackKeysLogged.insert(key).second)
        TIDE_LOGW(kTag, "\"%s\" has no text in \"%s\"; the \"%s\" text is shown", key,
                  language.c_str(), GameLanguage::kBase);
    return *base;
}

std::string TTUserDefault::getStringWithNumber(const char* key, int number) {
    return fillIn(getStringForKey(key), "%d", std::to_string(number));
}

std::string TTUserDefault::getStringWithText(const char* key, const std::string& text) {
    return fillIn(getStringForKey(key), "%s", text);
}

void TTUserDefault::initXMLFilePath() {
    if (m_sbIsFilePathInitialized) return;
    m_sFilePath = kResourceName;
    m_sbIsFilePathInitialized = true;
}

bool TTUserDefault::isXMLFileExist() {
    initXMLFilePath();
    FILE* file = std::fopen(m_sFilePath.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool TTUserDefault::createXMLFile() {
    initXMLFilePath();
    tinyxml2::XMLDocument document;
    document.InsertEndChild(document.NewDeclaration("xml version=\"1.0\""));
    document.InsertEndChild(document.NewElement(kRootName));
    return document.SaveFile(m_sFilePath.c_str()) == tinyxml2::XML_SUCCESS;
}

const std::string& TTUserDefault::getXMLFilePath() {
    initXMLFilePath();
    return m_sFilePath;
}
