#pragma once

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

// Expands one manifest entry that may carry a "for" block into the concrete
// entries it stands for. "for" is an object of variables, expanded in order
// as nested loops; a variable's values are a list (numbers, strings or
// objects) or a range string "a..b" whose bounds may use earlier variables.
// Every "{var}", "{var.key}" or "{var:02}" (zero-padded) in the entry's
// strings is then replaced; a string that is exactly one placeholder takes
// the variable's value with its type. The "for" key itself is dropped.
// A loop's values may also be "@name", the list of that name in `lists`
// (the manifest's shared lists, such as the bubble colours).
// Returns false and sets `error` on an unknown variable or a bad range.
bool expandEntry(const Json& entry, const Json& lists, std::vector<Json>& out, std::string& error);

}  // namespace assetgen
