#pragma once

#include "engine/core/Engine.h"
#include "fuzz/FuzzTarget.h"

namespace zxfuzz {

// One engine for the process's whole run, quiet, finding its files in
// scratch(), where a target writes the file it parses. Never destroyed: it
// serves every input until the process ends.
inline tide::Engine& engine() {
    static tide::Engine* engine = [] {
        quietLog();
        auto* made = new tide::Engine();
        made->resources().addSearchPath(scratch().path());
        return made;
    }();
    return *engine;
}

}  // namespace zxfuzz
