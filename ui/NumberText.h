#pragma once

#include <string>

// The game's number text: "%d" below 1000, otherwise "%d,%03d" of the
// thousands and the rest (one separator only: 1234567 reads "1234,567", as
// the screens have always shown it). Returns its own string, so a caller
// never reads a text that a later call overwrote.
std::string insertCommaToNum(int n);
