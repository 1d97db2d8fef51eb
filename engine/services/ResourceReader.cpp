/*
 * Resolves relative resource names to files and reads them, trying the search paths in order.
 * fullPath and readFile go through findQuietly, which remembers hits in resolved_, while
 * readFileFor searches directly for the language it is given. Changing the paths or the language
 * empties that memory, since an old hit might no longer be the first match. Failed and unusable
 * names share one set, which serves both the count and the rule of one log line per name.
 */
#include "engine/services/ResourceReader.h"

#include <sys/stat.h>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace tide {
namespace {

constexpr const char* kTag = "RESOURCE";

// stat follows symbolic links, so a link to a file counts, while a folder of the same name does
// not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

}  // namespace

void ResourceReader::addSearchPath(const std::string& directory) {
    searchPaths_.push_back(directory);
    resolved_.clear();
}

void ResourceReader::setSearchPaths(std::vector<std::string> directories) {
    searchPaths_ = std::move(directories);
    resolved_.clear();
}

bool ResourceReader::setLanguage(const std::string& language) {
    // A language names one folder; it must not lead the search elsewhere.
    if (language.find('/') != std::string::npos || (!language.empty() && language[0] == '.')) {
        TIDE_LOGE(kTag, "\"%s\" is not a language folder; the language stays \"%s\"",
                  language.c_str(), language_.c_str());
        return false;
    }
    // Setting the same language again keeps the remembered paths.
    if (language != language_) {
        language_ = language;
        resolved_.clear();
    }
    return true;
}

std::string ResourceReader::languageFolder(const std::string& language) {
    return "lang/" + language;
}

std::optional<std::string> ResourceReader::search(const std::string& name,
                                                  const std::string& language) const {
    if (name.empty()) return std::nullopt;
    // An absolute name skips the search paths and the language folders.
    if (name.front() == '/') {
        if (isRegularFile(name)) return name;
        return std::nullopt;
    }
    const std::string localised = language.empty() ? "" : joinPath(languageFolder(language), name);
    // With paths a and b, language "en" and name x.png, the order is a/lang/en/x.png, a/x.png,
    // b/lang/en/x.png, b/x.png. A plain file in an earlier path thus wins over a localised one in
    // a later path.
    for (const std::string& dir : searchPaths_) {
        if (!localised.empty()) {
            std::string candidate = joinPath(dir, localised);
            if (isRegularFile(candidate)) return candidate;
        }
        std::string candidate = joinPath(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> ResourceReader::findQuietly(const std::string& name) const {
    // A remembered path is returned without checking that the file still exists.
    if (auto known = resolved_.find(name); known != resolved_.end()) return known->second;
    std::optional<std::string> found = search(name, language_);
    if (found) resolved_.emplace(name, *found);
    return found;
}

std::optional<std::string> ResourceReader::fullPath(const std::string& name) {
    auto found = findQuietly(name);
    if (!found) noteMissing(name);
    return found;
}

std::optional<std::string> ResourceReader::readFile(const std::string& name) {
    auto path = fullPath(name);
    if (!path) return std::nullopt;
    std::optional<std::string> data = readPath(*path);
    // A file gone since it was found is looked for afresh next time.
    if (!data) resolved_.erase(name);
    return data;
}

std::optional<std::string> ResourceReader::readFileFor(const std::string& name,
                                                       const std::string& language) {
    // Avoids resolved_, whose keys are bare names and whose paths belong to the current language.
    auto path = search(name, language);
    if (!path) {
        // The folder is part of the noted name, so a miss in "en" is counted apart from a miss of
        // the bare name.
        noteMissing(language.empty() ? name : joinPath(languageFolder(language), name));
        return std::nullopt;
    }
    return readPath(*path);
}

std::optional<std::string> ResourceReader::readPath(const std::string& path) {
    // Binary mode keeps the bytes as they are, with no line-end conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        TIDE_LOGE(kTag, "cannot read %s", path.c_str());
        return std::nullopt;
    }
    std::ostringstream data;
    // An empty file inserts nothing and sets the fail bit on data, yet str() still gives "", so
    // the caller gets an empty string and not nullopt.
    data << in.rdbuf();
    return data.str();
}

void ResourceReader::noteUnusable(const std::string& name, const std::string& why) {
    // A name already noted as missing is not logged again as unusable, nor the other way round,
    // until resetMissing().
    if (missing_.insert(name).second)
        TIDE_LOGW("RESOURCE", "unusable resource: %s (%s)", name.c_str(), why.c_str());
}

void ResourceReader::noteMissing(const std::string& name) {
    if (missing_.insert(name).second) TIDE_LOGW(kTag, "missing resource: %s", name.c_str());
}

}  // namespace tide
