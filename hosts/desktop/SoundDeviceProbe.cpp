#include "SoundDeviceProbe.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {

// libasound's error handler (alsa/error.h), declared here so that the host
// needs neither the ALSA headers nor a link to the library SDL may not use.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Silences libasound while it lives. SDL loads the same library (one copy
// per process), so the handler set here is the one its calls report to.
class QuietAlsa {
  public:
    QuietAlsa() {
        library_ = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library_) return;
        setHandler_ =
            reinterpret_cast<AlsaSetErrorHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(ignoreAlsaError);
    }
    ~QuietAlsa() {
        if (setHandler_) setHandler_(nullptr);  // libasound's own handler again
        if (library_) dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    void* library_ = nullptr;
    AlsaSetErrorHandler setHandler_ = nullptr;
};

}  // namespace

std::string probeSoundDevice() {
    if (const char* chosen = SDL_getenv("SDL_AUDIODRIVER"); chosen && *chosen) return "";
    QuietAlsa quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return SDL_GetError();
    // The format the mixer asks for; any format the device offers will do.
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_ANY_CHANGE);
    std::string reason;
    if (device != 0)
        SDL_CloseAudioDevice(device);
    else
        reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (device == 0 && reason.empty()) reason = "SDL gave no reason";
    return reason;
}
