#pragma once

#include <string>

// Finds out, before the window opens its sound device, whether SDL can open
// one at all. On a machine without sound, libasound prints a line of its own
// for every step of the failed open; here they stay quiet, so that the host
// can say once that the game plays without sound.
//
// Returns "" when a device opens, or when SDL_AUDIODRIVER names the driver
// (the user's choice is left to the engine); otherwise SDL's reason.
std::string probeSoundDevice();
