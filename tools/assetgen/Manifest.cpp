/*
 * Reads the JSON manifest into lists of pictures, sheets, character maps and sounds, and checks it
 * on the way. loadManifest passes a file's text to parseManifest, which reads the style and the
 * languages before the groups, because entries with words are copied once per language. readGroup
 * expands looping entries, runs the matching reader on each and appends the result to the
 * Manifest. Functions return false with `error` set, and callers put the place in front, so the
 * message grows from the entry outwards. checkUnique runs last, over the whole manifest.
 */
#include "Manifest.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "Template.h"

namespace assetgen {
namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// An object of one text per language: every key a language, every value a
// string. `languages` empty: there are no such objects.
bool isWords(const Json& value, const std::vector<std::string>& languages) {
    // With the languages zh and en, {"en": "Play"} counts as words, but {"en": "Play", "size":
    // "3"} is an ordinary object, since "size" is no language.
    if (!value.is_object() || value.empty() || languages.empty()) return false;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!it.value().is_string()) return false;
        if (std::find(languages.begin(), languages.end(), it.key()) == languages.end())
            return false;
    }
    return true;
}

// True when `value` holds words in several languages anywhere; false with
// `error` set when such words lack the first language's text.
bool findWords(const Json& value, const std::vector<std::string>& languages, bool& found,
               std::string& error) {
    // The return value tells only whether the words are well formed; `found` tells whether there
    // were any. It is set but not cleared here, so that one flag can gather results over many
    // values.
    if (isWords(value, languages)) {
        if (!value.contains(languages.front())) {
            error = "the words " + value.dump() + " need their \"" + languages.front() + "\" text";
            return false;
        }
        found = true;
        return true;
    }
    if (value.is_array() || value.is_object()) {
        for (const auto& item : value)
            if (!findWords(item, languages, found, error)) return false;
    }
    return true;
}

// `value` with every set of words replaced by its text in `language` (or
// in the first language, where it has none).
Json wordsIn(const Json& value, const std::string& language,
             const std::vector<std::string>& languages) {
    if (isWords(value, languages))
        return value.contains(language) ? value[language] : value[languages.front()];
    if (value.is_array() || value.is_object()) {
        // Works on a copy and rebuilds it level by level, so the caller's value stays intact for
        // the next language.
        Json out = value;
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = wordsIn(it.value(), language, languages);
        return out;
    }
    return value;
}

// True when some picture has words; false with `error` set on bad words.
bool anyWords(const std::vector<const Json*>& draws, const std::vector<std::string>& languages,
              bool& found, std::string& error) {
    found = false;
    for (const Json* draw : draws)
        if (!findWords(*draw, languages, found, error)) return false;
    return true;
}

// Adds `p`, or one copy per language when it has words.
bool addPicture(PictureSpec p, const std::vector<std::string>& languages,
                std::vector<PictureSpec>& out, std::string& error) {
    bool words = false;
    if (!anyWords({&p.draw}, languages, words, error)) return false;
    // Without languages in the manifest isWords is false for everything, so each picture takes
    // this path and is added once.
    if (!words) {
        out.push_back(std::move(p));
        return true;
    }
    for (const std::string& language : languages) {
        PictureSpec copy = p;
        copy.language = language;
        // Takes the words from p, not from the copy, because replacing them loses the other
        // languages' texts.
        copy.draw = wordsIn(p.draw, language, languages);
        out.push_back(std::move(copy));
    }
    return true;
}

// Words in a single frame are enough to copy the whole sheet for each language. Frames without
// words are repeated in each copy, so all the copies hold the same frame names.
bool addSheet(SheetSpec s, const std::vector<std::string>& languages, std::vector<SheetSpec>& out,
              std::string& error) {
    std::vector<const Json*> draws;
    for (const auto& f : s.frames) draws.push_back(&f.draw);
    bool words = false;
    if (!anyWords(draws, languages, words, error)) {
        error = s.plist + ": " + error;
        return false;
    }
    if (!words) {
        out.push_back(std::move(s));
        return true;
    }
    for (const std::string& language : languages) {
        SheetSpec copy = s;
        copy.language = language;
        for (auto& f : copy.frames) {
            f.language = language;
            f.draw = wordsIn(f.draw, language, languages);
        }
        out.push_back(std::move(copy));
    }
    return true;
}

bool hasChinese(const std::string& text) {
    // U+4E00..U+9FFF and the CJK punctuation block start with these lead bytes.
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Testing every byte is enough, as UTF-8 continuation bytes lie in 0x80..0xBF and can't be
        // mistaken for these lead bytes. U+4E2D, for example, is E4 B8 AD and matches on its first
        // byte.
        if (c >= 0xE3 && c <= 0xE9) return true;
    }
    return false;
}

bool readSize(const Json& entry, const char* key, int& w, int& h, std::string& error) {
    const Json* size = entry.contains(key) ? &entry[key] : nullptr;
    if (!size || !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
        !(*size)[1].is_number_integer()) {
        error = std::string("needs \"") + key + "\": [width, height]";
        return false;
    }
    w = (*size)[0].get<int>();
    h = (*size)[1].get<int>();
    // Both sides must be 1 to 4096 pixels.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        error = "size out of range";
        return false;
    }
    return true;
}

bool readDraw(const Json& entry, Json& draw, std::string& error) {
    // Checks only that "kind" is a string; whether a recipe of that name exists is not looked up
    // here.
    if (!entry.contains("draw") || !entry["draw"].is_object() || !entry["draw"].contains("kind") ||
        !entry["draw"]["kind"].is_string()) {
        error = "needs \"draw\": {\"kind\": ...}";
        return false;
    }
    draw = entry["draw"];
    return true;
}

std::string nameOf(const Json& entry, const char* key) {
    // A missing key and a value that isn't a string both give an empty text, so callers need to
    // test only for that.
    return entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>()
                                                         : std::string();
}

bool readPicture(const Json& entry, const std::string& group, bool isFile, PictureSpec& out,
                 std::string& error) {
    out.name = nameOf(entry, "name");
    out.group = group;
    if (out.name.empty()) {
        error = "needs a \"name\"";
        return false;
    }
    // Frames inside a sheet are not files of their own, so their names need no extension.
    if (isFile && !endsWith(out.name, ".png") && !endsWith(out.name, ".jpg")) {
        error = "a picture file must end in .png or .jpg";
        return false;
    }
    // The && stops at the first failure, so `error` describes the size before the drawing.
    return readSize(entry, "size", out.width, out.height, error) &&
           readDraw(entry, out.draw, error);
}

bool readCharMap(const Json& entry, const std::string& group, CharMapSpec& out,
                 std::string& error) {
    out.name = nameOf(entry, "name");
    out.group = group;
    std::string first = nameOf(entry, "first");
    out.chars = nameOf(entry, "chars");
    // `first` must be a single byte, which rules out characters beyond ASCII in UTF-8.
    if (out.name.empty() || !endsWith(out.name, ".png") || first.size() != 1 || out.chars.empty()) {
        error = "a character map needs \"name\" (.png), \"first\" (one character) and \"chars\"";
        return false;
    }
    out.first = first[0];
    for (size_t i = 0; i < out.chars.size(); ++i) {
        // The characters must have consecutive codes. With first "0", "012" passes, while "013"
        // fails at i = 2, where '2' is expected.
        if (out.chars[i] != static_cast<char>(out.first + i)) {
            error = "\"chars\" must run on from \"first\" without gaps";
            return false;
        }
    }
    return readSize(entry, "glyph", out.glyphWidth, out.glyphHeight, error) &&
           readDraw(entry, out.draw, error);
}

bool readSound(const Json& entry, bool music, SoundSpec& out, std::string& error) {
    out.file = nameOf(entry, "file");
    out.logical = nameOf(entry, "logical");
    out.music = music;
    if (out.file.empty() || !endsWith(out.file, ".ogg")) {
        error = "a sound needs a \"file\" ending in .ogg";
        return false;
    }
    // effectFileFor gives an empty text for a logical name it can't map. As the file name isn't
    // empty at this point, such a name fails here too. Music has no such rule.
    if (!music && effectFileFor(out.logical) != out.file) {
        error = "effect \"" + out.logical + "\" must map to \"" + effectFileFor(out.logical) + "\"";
        return false;
    }
    if (!entry.contains("synth") || !entry["synth"].is_object()) {
        error = "a sound needs a \"synth\" object";
        return false;
    }
    out.synth = entry["synth"];
    return true;
}

// Runs `read` on every concrete entry that a (possibly looping) entry stands for.
template <typename Read>
bool forEachExpanded(const Json& list, const Json& lists, const std::string& where,
                     std::string& error, Read read) {
    if (!list.is_array()) {
        error = where + ": expected a list";
        return false;
    }
    for (const auto& raw : list) {
        std::vector<Json> entries;
        if (!expandEntry(raw, lists, entries, error)) {
            // The raw entry is quoted because expansion failed before there was a finished name;
            // 120 bytes keep the message short.
            error = where + ": " + error + " in " + raw.dump().substr(0, 120);
            return false;
        }
        for (const auto& entry : entries) {
            if (!read(entry)) {
                // Entries are named by different keys depending on their kind. An absent one gives
                // an empty text, so joining the three shows whichever is there.
                error = where + ": " + nameOf(entry, "name") + nameOf(entry, "file") +
                        nameOf(entry, "plist") + ": " + error;
                return false;
            }
        }
    }
    return true;
}

// Appends to `out` as it goes and stops at the first mistake, so after a failure `out` may hold
// part of the group. All the sections are optional, but one that is present must be valid.
bool readGroup(const Json& g, const Json& lists, Manifest& out, std::string& error) {
    std::string group = nameOf(g, "group");
    if (group.empty()) {
        error = "every group needs a \"group\" name";
        return false;
    }
    if (g.contains("pictures") &&
        !forEachExpanded(g["pictures"], lists, group, error, [&](const Json& e) {
            // The lambda sets the same `error` that forEachExpanded was given, which then adds the
            // group and the entry's name in front.
            PictureSpec p;
            if (!readPicture(e, group, true, p, error)) return false;
            return addPicture(std::move(p), out.languages, out.pictures, error);
        }))
        return false;
    // A sheet is written out as it stands; only its frames may loop.
    if (g.contains("sheets")) {
        if (!g["sheets"].is_array()) {
            error = group + ": \"sheets\" must be a list";
            return false;
        }
        for (const auto& e : g["sheets"]) {
            SheetSpec s;
            s.plist = nameOf(e, "plist");
            s.texture = nameOf(e, "texture");
            s.group = group;
            // A "for" on the sheet is refused outright, since sheets don't pass through
            // forEachExpanded and the loop would be silently ignored.
            if (!endsWith(s.plist, ".plist") || !endsWith(s.texture, ".png") || e.contains("for") ||
                !e.contains("frames")) {
                error = group +
                        ": a sheet needs \"plist\" (.plist), \"texture\" (.png) and "
                        "\"frames\", and cannot loop";
                return false;
            }
            if (!forEachExpanded(e["frames"], lists, group + " / " + s.plist, error,
                                 [&](const Json& f) {
                                     PictureSpec p;
                                     if (!readPicture(f, group, false, p, error)) return false;
                                     s.frames.push_back(std::move(p));
                                     return true;
                                 }))
                return false;
            // Has to wait until all frames are read, as a word in any of them decides whether the
            // sheet is copied per language.
            if (!addSheet(std::move(s), out.languages, out.sheets, error)) {
                error = group + ": " + error;
                return false;
            }
        }
    }
    if (g.contains("charmaps") &&
        !forEachExpanded(g["charmaps"], lists, group, error, [&](const Json& e) {
            CharMapSpec c;
            if (!readCharMap(e, group, c, error)) return false;
            bool words = false;
            // Character maps are stored once, with no copy per language, so words have nowhere to
            // go and are refused.
            if (!anyWords({&c.draw}, out.languages, words, error)) return false;
            if (words) {
                error = "a character map has no words per language";
                return false;
            }
            out.charMaps.push_back(std::move(c));
            return true;
        }))
        return false;
    for (const char* key : {"effects", "music"}) {
        // Both lists end up in out.sounds; the flag tells them apart and decides whether readSound
        // checks the logical name.
        bool music = std::string(key) == "music";
        if (g.contains(key) && !forEachExpanded(g[key], lists, group, error, [&](const Json& e) {
                SoundSpec s;
                if (!readSound(e, music, s, error)) return false;
                out.sounds.push_back(std::move(s));
                return true;
            }))
            return false;
    }
    return true;
}

// Every file is written once, and every frame name is unique across all
// sheets: the game's frame cache holds several sheets at once.
bool checkUnique(const Manifest& m, std::string& error) {
    std::set<std::string> files;
    // One set serves all kinds of output, so a picture and a sheet's texture can't claim the same
    // path either.
    auto addFile = [&](const std::string& name) {
        if (!files.insert(name).second) {
            error = "the file \"" + name + "\" is listed twice";
            return false;
        }
        return true;
    };
    for (const auto& p : m.pictures)
        if (!addFile(p.file())) return false;
    for (const auto& c : m.charMaps)
        if (!addFile(c.name)) return false;
    for (const auto& s : m.sounds)
        if (!addFile(s.file)) return false;
    // A sheet with words is written once per language with the same frames:
    // the common sheets and one language's are what the game sees together.
    const std::string firstLanguage = m.languages.empty() ? "" : m.languages.front();
    std::set<std::string> frames;
    for (const auto& s : m.sheets) {
        if (!addFile(s.plistFile()) || !addFile(s.textureFile())) return false;
        // Only the frame check is skipped for later languages; their files were already entered
        // above. Without this, the second language's copy would report its frames as listed twice.
        if (!s.language.empty() && s.language != firstLanguage) continue;
        // A sheet without frames can't have words, so its language stays empty and it does reach
        // this check.
        if (s.frames.empty()) {
            error = "the sheet \"" + s.plist + "\" has no frames";
            return false;
        }
        for (const auto& f : s.frames) {
            if (!frames.insert(f.name).second) {
                error = "the frame \"" + f.name + "\" is listed twice";
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::string packPath(const std::string& language, const std::string& name) {
    // For example, "en" and "a.png" give lang/en/a.png, while an empty language leaves a.png as it
    // is.
    return language.empty() ? name : "lang/" + language + "/" + name;
}

// True when any string value at any depth holds a Chinese character. Object keys are not examined.
bool hasUntranslatedWords(const Json& draw) {
    if (draw.is_string()) return hasChinese(draw.get<std::string>());
    if (draw.is_array() || draw.is_object()) {
        for (const auto& item : draw)
            if (hasUntranslatedWords(item)) return true;
    }
    return false;
}

std::string effectFileFor(const std::string& logical) {
    const std::string prefix = "effect/";
    // Something must remain between the prefix and the last four characters, which are dropped
    // whatever they are. "effect/click.wav" has 16 characters, so 16 - 7 - 4 = 5 are kept and give
    // effect/android/click.ogg.
    if (logical.size() <= prefix.size() + 4 || logical.compare(0, prefix.size(), prefix) != 0)
        return std::string();
    return "effect/android/" + logical.substr(prefix.size(), logical.size() - prefix.size() - 4) +
           ".ogg";
}

bool parseManifest(const std::string& text, const std::string& origin, Manifest& out,
                   std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value and becomes an ordinary
    // error.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = origin + ": not a JSON object";
        return false;
    }
    // Clears what an earlier call left, but only once the text has proved to be a JSON object.
    // Later errors leave `out` partly filled.
    out = Manifest();
    if (root.contains("style")) {
        const Json& style = root["style"];
        if (style.contains("font") && style["font"].is_string())
            out.style.font = style["font"].get<std::string>();
        if (style.contains("palette") && style["palette"].is_object())
            out.style.palette = style["palette"];
    }
    // Must come before the groups, because readGroup uses out.languages to recognise words.
    if (root.contains("languages")) {
        const Json& languages = root["languages"];
        bool ok = languages.is_array() && !languages.empty();
        for (const auto& l : ok ? languages : Json::array()) {
            const std::string code = l.is_string() ? l.get<std::string>() : "";
            // Codes become folder names in packPath, so a slash or a dot is refused. Once ok is
            // false it stays false and no further codes are added; ["zh", "zh"] fails at the
            // second.
            ok = ok && !code.empty() && code.find_first_of("/.") == std::string::npos &&
                 std::find(out.languages.begin(), out.languages.end(), code) == out.languages.end();
            if (ok) out.languages.push_back(code);
        }
        if (!ok) {
            error =
                origin + ": \"languages\" must list distinct folder names, e.g. [\"zh\", \"en\"]";
            return false;
        }
    }
    if (!root.contains("groups") || !root["groups"].is_array()) {
        error = origin + ": needs \"groups\": [...]";
        return false;
    }
    const Json lists = root.contains("lists") ? root["lists"] : Json::object();
    for (const auto& g : root["groups"]) {
        if (!g.is_object() || !readGroup(g, lists, out, error)) {
            error = origin + ": " + error;
            return false;
        }
    }
    if (!checkUnique(out, error)) {
        error = origin + ": " + error;
        return false;
    }
    return true;
}

bool loadManifest(const std::string& path, Manifest& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // An empty file leaves the text empty, which parseManifest rejects as not being a JSON object.
    // The path serves as the origin in its messages.
    std::ostringstream text;
    text << in.rdbuf();
    return parseManifest(text.str(), path, out, error);
}

}  // namespace assetgen
