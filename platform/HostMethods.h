#pragma once

#include <string>

#include "engine/services/HostSignature.h"

// The host activity's methods the game calls (the version and package
// names, the exit dialog, the page of more games, a ruby purchase), for the
// hosts that stand in for the activity (the desktop, the browser page).
namespace HostMethods {

// True when the activity has `method` with exactly `signature` and the call
// fits it; otherwise logged under `tag` with the reason.
bool accepts(const char* tag, tide::HostCallKind kind, const std::string& className,
             const std::string& method, const std::string& signature, const tide::HostArgs& args);

// The page of more games opens only web pages: the link comes from a file,
// and a launcher would as readily run a local file or take a leading "-"
// as one of its options.
bool isWebLink(const std::string& link);

}  // namespace HostMethods
