// Replays saved inputs through the fuzz targets without libFuzzer, so that
// the test suite (any compiler, its sanitizers) runs every corpus each time:
//   fuzz_replay TARGET [--ext png,jpg] PATH...
// A PATH that is a folder is read whole, recursively, in name order; --ext
// limits the folders after it to files with those extensions. A path that
// does not exist, or no input at all, fails the run: a corpus that moved
// must not pass silently.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#define ZX_TARGET(name) extern "C" int zxFuzz##name(const uint8_t*, size_t);
#include "fuzz_targets.inc"
#undef ZX_TARGET

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};

const Target kTargets[] = {
#define ZX_TARGET(name) {#name, zxFuzz##name},
#include "fuzz_targets.inc"
#undef ZX_TARGET
};

std::set<std::string> splitExtensions(const std::string& list) {
    std::set<std::string> out;
    std::stringstream in(list);
    for (std::string ext; std::getline(in, ext, ',');)
        if (!ext.empty()) out.insert("." + ext);
    return out;
}

bool replay(const Target& target, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "fuzz_replay: cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    // Never hand the target a null pointer, even for an empty input.
    const uint8_t empty = 0;
    target.run(bytes.empty() ? &empty : bytes.data(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay TARGET [--ext a,b] PATH...\n");
        return 2;
    }
    const Target* target = nullptr;
    for (const Target& t : kTargets)
        if (std::strcmp(t.name, argv[1]) == 0) target = &t;
    if (!target) {
        std::fprintf(stderr, "fuzz_replay: no target %s\n", argv[1]);
        return 2;
    }
    std::set<std::string> extensions;
    size_t inputs = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ext") == 0 && i + 1 < argc) {
            extensions = splitExtensions(argv[++i]);
            continue;
        }
        const fs::path path(argv[i]);
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            if (!replay(*target, path)) return 1;
            ++inputs;
            continue;
        }
        if (!fs::is_directory(path, ec)) {
            std::fprintf(stderr, "fuzz_replay: %s does not exist\n", path.c_str());
            return 1;
        }
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(path, ec))
            if (entry.is_regular_file() &&
                (extensions.empty() || extensions.count(entry.path().extension().string())))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            if (!replay(*target, file)) return 1;
            ++inputs;
        }
    }
    std::printf("fuzz_replay: %s ran %zu inputs\n", target->name, inputs);
    return inputs > 0 ? 0 : 1;
}
