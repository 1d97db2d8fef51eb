#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tide {

// Finds the game's resource files (pictures, frame sheets, sounds, texts) by
// their relative names in an ordered list of search paths; the game's asset
// folder comes first. A name that is found nowhere is a missing resource: it
// is logged once per name and counted, and the caller gets no data, never a
// crash. A running game must keep the count at zero.
class ResourceReader {
  public:
    void addSearchPath(const std::string& directory);
    void setSearchPaths(std::vector<std::string> directories);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // Full path of the first match, or nullopt (counted as missing).
    std::optional<std::string> fullPath(const std::string& name);
    // Like fullPath, but a miss is not counted: for optional files.
    std::optional<std::string> findQuietly(const std::string& name) const;
    bool exists(const std::string& name) const { return findQuietly(name).has_value(); }
    // The whole file, or nullopt (counted as missing, or logged when unreadable).
    std::optional<std::string> readFile(const std::string& name);

    // Records a file that is there but cannot be used (a picture in another
    // format, too large or damaged) as missing too, logged once with `why`:
    // the game gets nothing from it either.
    void noteUnusable(const std::string& name, const std::string& why);

    // Distinct names requested and not found (or unusable) since the last reset.
    size_t missingCount() const { return missing_.size(); }
    const std::set<std::string>& missingNames() const { return missing_; }
    void resetMissing() { missing_.clear(); }

  private:
    void noteMissing(const std::string& name);

    std::vector<std::string> searchPaths_;
    std::set<std::string> missing_;
};

}  // namespace tide
