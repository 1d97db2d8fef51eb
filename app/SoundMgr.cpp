/*
 * Plays music and effects through the engine's audio service, with two switches deciding what may
 * start. Background music is remembered by track name, so a track asked for while music is off can
 * start later. Looping effects are remembered by handle, which their pause, resume and stop calls
 * use. The fever loop ties the two together: starting it pauses the background music, and
 * startGameBgMusic(true) stops it and brings the music back.
 */
#include "app/SoundMgr.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/AudioEngine.h"

namespace {

constexpr const char* kTag = "SoundMgr";
constexpr const char* kLobbyMusic = "music/bubble_lobby.ogg";
constexpr const char* kRoundMusic = "music/bubble_bgm.ogg";
// Played as an effect under this very path, not mapped.
constexpr const char* kFeverMusic = "music/bubble_fever_fire.ogg";
constexpr const char* kAlertEffect = "effect/bubble_alert.mp3";
constexpr const char* kCautionEffect = "effect/bubble_caution.mp3";
constexpr const char* kPowerEffect = "effect/bubble_power_pop_iron.mp3";

// "effect/" before the name, a dot and three letters after it.
constexpr size_t kPrefixLength = 7;
constexpr size_t kExtensionLength = 4;

tide::AudioEngine& audio() {
    return tide::Engine::get().audio();
}

// Handles are kept as ints with -1 for none; the audio engine's are unsigned.
unsigned toAudioHandle(int handle) {
    // Both -1 (no sound kept) and 0 (nothing was played) become 0, so callers need not check the
    // handle before passing it on.
    return handle > 0 ? static_cast<unsigned>(handle) : 0;
}

}  // namespace

SoundMgr* SoundMgr::instance_ = nullptr;

SoundMgr* SoundMgr::createSoundMgr() {
    if (!instance_) instance_ = new SoundMgr();
    return instance_;
}

void SoundMgr::resetForTests() {
    delete instance_;
    instance_ = nullptr;
}

void SoundMgr::startBgMusic() {
    // Noted with the switch off too, so that turning it on finds the track.
    screenMusic_ = kLobbyMusic;
    if (!musicPaused_) audio().playBackgroundMusic(kLobbyMusic, true);
}

void SoundMgr::startGameBgMusic(bool resume) {
    if (!resume) {
        // Noted before the switch is checked, so resumeScreenMusic() can start this track even if
        // music was off here.
        screenMusic_ = kRoundMusic;
        if (!musicPaused_) audio().playBackgroundMusic(kRoundMusic, true);
        return;
    }
    stopFeverMusic();
    if (!musicPaused_) audio().resumeBackgroundMusic();
}

void SoundMgr::startFeverMusic() {
    // Returning here also leaves the background music playing; pausing it without a fever loop
    // would bring silence.
    if (effectPaused_) return;
    // A second start would otherwise orphan the first loop, which then could
    // never be stopped.
    stopFeverMusic();
    feverEffect_ = static_cast<int>(audio().playEffect(kFeverMusic, true));
    audio().pauseBackgroundMusic();
}

void SoundMgr::pauseFeverMusic() {
    if (!effectPaused_) audio().pauseEffect(toAudioHandle(feverEffect_));
}

void SoundMgr::resumeFeverMusic() {
    if (!effectPaused_) audio().resumeEffect(toAudioHandle(feverEffect_));
}

void SoundMgr::stopFeverMusic() {
    // Does not look at the effects switch, so a loop started before effects were turned off can
    // still be ended.
    audio().stopEffect(toAudioHandle(feverEffect_));
    feverEffect_ = -1;
}

void SoundMgr::pauseBgMusic() {
    if (!musicPaused_) audio().pauseBackgroundMusic();
}

void SoundMgr::resumeBgMusic() {
    if (!musicPaused_) audio().resumeBackgroundMusic();
}

void SoundMgr::stopBgMusic() {
    // Clearing the track keeps resumeScreenMusic() from starting it again once the player is
    // stopped.
    screenMusic_.clear();
    audio().stopBackgroundMusic();
}

void SoundMgr::resumeScreenMusic() {
    tide::AudioEngine& engine = audio();
    switch (engine.backgroundMusicState()) {
        case tide::PlaybackState::Paused:
            engine.resumeBackgroundMusic();
            break;
        case tide::PlaybackState::Stopped:
            // Resuming a stopped track would leave the player in silence.
            if (!screenMusic_.empty()) engine.playBackgroundMusic(screenMusic_, true);
            break;
        case tide::PlaybackState::Playing:
            break;
    }
}

void SoundMgr::startCautionEffect() {
    // The switch is checked here as well as in playEffectSound(), which returns 0 when effects are
    // off. Storing that 0 would look like a kept loop and block each later start until
    // stopCautionEffect().
    if (cautionEffect_ != -1 || effectPaused_) return;
    playEffectSound(kAlertEffect, false);
    cautionEffect_ = playEffectSound(kCautionEffect, true);
}

void SoundMgr::pauseCautionEffect() {
    audio().pauseEffect(toAudioHandle(cautionEffect_));
}

void SoundMgr::resumeCautionEffect() {
    audio().resumeEffect(toAudioHandle(cautionEffect_));
}

void SoundMgr::stopCautionEffect() {
    audio().stopEffect(toAudioHandle(cautionEffect_));
    cautionEffect_ = -1;
}

void SoundMgr::startPowerEffect() {
    if (powerEffect_ == -1) powerEffect_ = playEffectSound(kPowerEffect, false);
}

std::string SoundMgr::effectFilePath(const std::string& name) {
    // The shortest name accepted has 7 + 4 = 11 characters. Only the length is checked, not that
    // the name really begins with the prefix; the check also keeps the unsigned subtraction below
    // from wrapping round.
    if (name.size() < kPrefixLength + kExtensionLength) return {};
    // "effect/bubble_shoot.mp3" has 23 characters, so 23 - 7 - 4 = 12 are taken from index 7,
    // giving "bubble_shoot".
    const std::string stem =
        name.substr(kPrefixLength, name.size() - kPrefixLength - kExtensionLength);
    return "effect/android/" + stem + ".ogg";
}

int SoundMgr::playEffectSound(const std::string& name, bool loop) {
    if (effectPaused_) return 0;
    const std::string path = effectFilePath(name);
    if (path.empty()) {
        TIDE_LOGW(kTag, "effect name too short to map: \"%s\"", name.c_str());
        return 0;
    }
    return static_cast<int>(audio().playEffect(path, loop));
}

int SoundMgr::coinGrade(int n) {
    if (n <= 0) return 0;
    if (n == 1) return 1;
    if (n == 2) return 2;
    // From here each grade is the lowest count of its band: 3 and 4 give 3, 5 and 6 give 5, 7 to 9
    // give 7, and 10 or more give 10.
    if (n <= 4) return 3;
    if (n <= 6) return 5;
    if (n <= 9) return 7;
    return 10;
}

void SoundMgr::playCoinEffect(int n, int stage) {
    const int grade = coinGrade(n);
    if (grade == 0) return;
    char name[64];
    // Eight coins at stage 2 give "effect/bubble_coindrop7_2.mp3", which playEffectSound() then
    // maps to the shipped .ogg file.
    std::snprintf(name, sizeof name, "effect/bubble_coindrop%d_%d.mp3", grade, stage);
    playEffectSound(name, false);
}

void SoundMgr::playGoldDropEffect(int n) {
    playCoinEffect(n, 2);
}

void SoundMgr::playGoldOnGroundEffect(int n) {
    playCoinEffect(n, 3);
}

void SoundMgr::playGoldChangeEffect(int n) {
    playCoinEffect(n, 1);
}
