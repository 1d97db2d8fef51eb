#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "support/TempFolder.h"

// One fuzz target per *Fuzz.cpp in this folder: ZX_FUZZ_TARGET opens its
// entry point. Under libFuzzer (scripts/fuzz) that is LLVMFuzzerTestOneInput;
// in the test suite's replay driver each target is built under a name of its
// own (ZX_FUZZ_ENTRY), so that one driver links them all.
#ifdef ZX_FUZZ_ENTRY
#define ZX_FUZZ_TARGET extern "C" int ZX_FUZZ_ENTRY
#else
#define ZX_FUZZ_TARGET extern "C" int LLVMFuzzerTestOneInput
#endif

namespace zxfuzz {

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A property of the parser's answer that must hold whatever the input: a
// broken one stops the run where libFuzzer (or the replay) reports it.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::abort();
}

// The log is silenced once per process: millions of lines would only slow
// the run, and what matters is a crash, a hang or a broken property.
inline void quietLog() {
    static const bool quiet = [] {
        tide::setLogSink([](tide::LogLevel, const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
}

// A folder of the process's own for files a target must write to be parsed.
inline const tide::test::TempFolder& scratch() {
    static const tide::test::TempFolder* folder = new tide::test::TempFolder("zx-fuzz");
    return *folder;
}

inline void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace zxfuzz
