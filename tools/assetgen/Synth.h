#pragma once

#include <string>
#include <vector>

#include "Manifest.h"

namespace assetgen {

// Renders a sound effect described by the manifest (a "synth" object with
// "length" in seconds and a list of "layers": tones or noise with envelope,
// pitch slide and filters) to mono samples at `rate`, peak-normalised to
// its "gain" (0.5, -6 dBFS, when not given). False (with `error`) for a
// malformed description.
bool renderEffect(const Json& synth, int rate, std::vector<float>& out, std::string& error);

// Renders a music loop (tempo, bars, and tracks of note patterns, one token
// per step: a note or "C4:E4:G4" chord, "-" to hold, "." to rest, "x" a drum
// hit, "|" between bars). The loop is exactly bars long and its tails wrap
// round to the start, so it repeats without a seam. Peak-normalised to its
// "gain" (0.8 when not given).
bool renderMusic(const Json& music, int rate, std::vector<float>& out, std::string& error);

// The frequency of a note name such as "A4", "C#5" or "Bb3"; 0 if malformed.
double noteFrequency(const std::string& name);

}  // namespace assetgen
