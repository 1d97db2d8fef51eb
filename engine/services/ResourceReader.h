#pragma once

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace tide {

// Finds the game's resource files (pictures, frame sheets, sounds, texts) by
// their relative names in an ordered list of search paths; the game's asset
// folder comes first. A name that is found nowhere is a missing resource: it
// is logged once per name and counted, and the caller gets no data, never a
// crash. A running game must keep the count at zero.
//
// Languages: with a language set ("en"), each search path's folder
// "lang/<language>/" is searched before the search path itself, so a picture
// with words and the texts file exist once per language under the same name
// the game asks for, while everything without words exists once.
//
// A name once found keeps its path until the search paths or the language
// change, or forgetResolvedPaths() is called: a sound played again costs no
// file-system call. A file added later to an earlier folder is therefore
// not seen until then; names not found are looked for again every time.
// Main thread only.
class ResourceReader {
  public:
    void addSearchPath(const std::string& directory);
    void setSearchPaths(std::vector<std::string> directories);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // The language whose folder is searched first; empty (the default): none.
    // A language is a plain folder name: one with '/' or a leading '.' is
    // refused (logged) and the language stays as it was. True when taken.
    bool setLanguage(const std::string& language);
    const std::string& language() const { return language_; }
    // The folder of `language` inside a search path: "lang/en".
    static std::string languageFolder(const std::string& language);

    // Full path of the first match, or nullopt (counted as missing).
    std::optional<std::string> fullPath(const std::string& name);
    // Like fullPath, but a miss is not counted: for optional files.
    std::optional<std::string> findQuietly(const std::string& name) const;
    bool exists(const std::string& name) const { return findQuietly(name).has_value(); }
    // The whole file, or nullopt (counted as missing, or logged when unreadable).
    std::optional<std::string> readFile(const std::string& name);
    // The whole file as found for `language` instead of the current language
    // (empty: the search paths only), e.g. a text that is missing from the
    // player's language read from the game's own. A miss is counted as
    // missing; nothing is remembered.
    std::optional<std::string> readFileFor(const std::string& name, const std::string& language);

    // Drops every remembered path (after files were added or removed).
    void forgetResolvedPaths() { resolved_.clear(); }

    // Records a file that is there but cannot be used (a picture in another
    // format, too large or damaged) as missing too, logged once with `why`:
    // the game gets nothing from it either.
    void noteUnusable(const std::string& name, const std::string& why);

    // Distinct names requested and not found (or unusable) since the last reset.
    size_t missingCount() const { return missing_.size(); }
    const std::set<std::string>& missingNames() const { return missing_; }
    void resetMissing() { missing_.clear(); }

  private:
    std::optional<std::string> search(const std::string& name, const std::string& language) const;
    std::optional<std::string> readPath(const std::string& path);
    void noteMissing(const std::string& name);

    std::vector<std::string> searchPaths_;
    std::string language_;
    mutable std::unordered_map<std::string, std::string> resolved_;
    std::set<std::string> missing_;
};

}  // namespace tide
