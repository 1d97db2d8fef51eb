#pragma once

#include <string>
#include <vector>

namespace tide {
class Scene;
}

// The screens a developer or a test may start in directly, by name: the
// desktop host's --start, and tests that play one screen. A new screen adds
// one row to the table in ScreenDirectory.cpp. Stateless; main thread only
// (creating a screen needs the current engine).
class ScreenDirectory {
  public:
    // Every name, in the table's order (for --help and error messages).
    static std::vector<std::string> names();
    static bool has(const std::string& name);
    // A new scene of the screen `name`, autoreleased, ready to run or replace
    // the running one; nullptr for an unknown name or when the screen fails
    // to build (logged).
    static tide::Scene* create(const std::string& name);
};
