#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tide::test {

// A fresh folder of its own under the system's temporary folder for one test
// ("<tmp>/<prefix>-XXXXXX"), removed with everything in it when the object
// goes. path() is "" when the folder could not be made; tests that need it
// check ok() first. Header-only: every test target can take it.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "zx-test") {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The path of `name` inside the folder ("a/b.png" names a file in a
    // subfolder); "" without a folder, so nothing is written elsewhere.
    std::string file(const std::string& name) const {
        return path_.empty() ? std::string() : path_ + "/" + name;
    }
    // The names of the folder's own entries that start with `prefix`, in no
    // particular order.
    std::vector<std::string> namesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        std::error_code ec;
        if (path_.empty()) return names;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }

  private:
    std::string path_;
};

}  // namespace tide::test
