#include "engine/services/ResourceReader.h"

#include <sys/stat.h>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace tide {
namespace {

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
}

void ResourceReader::setSearchPaths(std::vector<std::string> directories) {
    searchPaths_ = std::move(directories);
}

std::optional<std::string> ResourceReader::findQuietly(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    if (name.front() == '/') {
        if (isRegularFile(name)) return name;
        return std::nullopt;
    }
    for (const std::string& dir : searchPaths_) {
        std::string candidate = joinPath(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> ResourceReader::fullPath(const std::string& name) {
    auto found = findQuietly(name);
    if (!found) noteMissing(name);
    return found;
}

std::optional<std::string> ResourceReader::readFile(const std::string& name) {
    auto path = fullPath(name);
    if (!path) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        TIDE_LOGE("RESOURCE", "cannot read %s", path->c_str());
        return std::nullopt;
    }
    std::ostringstream data;
    data << in.rdbuf();
    return data.str();
}

void ResourceReader::noteUnusable(const std::string& name, const std::string& why) {
    if (missing_.insert(name).second)
        TIDE_LOGW("RESOURCE", "unusable resource: %s (%s)", name.c_str(), why.c_str());
}

void ResourceReader::noteMissing(const std::string& name) {
    if (missing_.insert(name).second) TIDE_LOGW("RESOURCE", "missing resource: %s", name.c_str());
}

}  // namespace tide
