#pragma once

#include <string>

// The one place the game plays music and sound effects, through the engine's
// audio service. Holds the two sound switches (not stored: every process
// starts with both on), maps logical effect names ("effect/bubble_shoot.mp3")
// to the shipped files ("effect/android/bubble_shoot.ogg") and keeps the
// handles of the looping sounds so they can be paused, resumed and stopped.
//
// One instance per process, made on first use by createSoundMgr(). Main
// thread only; every call may be made from a callback. A handle of -1 means
// no such sound is playing.
class SoundMgr {
  public:
    static SoundMgr* createSoundMgr();
    // Test hook: drops the instance, so the next createSoundMgr() starts with
    // both switches on and no handles, as at process start.
    static void resetForTests();

    virtual ~SoundMgr() = default;

    // True while the music switch is off. Changing it does not touch the music
    // that plays: the settings screen pauses or resumes it itself.
    virtual bool getMusicPaused() const { return musicPaused_; }
    virtual void setMusicPaused(bool paused) { musicPaused_ = paused; }
    // True while the effects switch is off.
    virtual bool getEffectPaused() const { return effectPaused_; }
    virtual void setEffectPaused(bool paused) { effectPaused_ = paused; }

    // The lobby music, looping, when music is on.
    void startBgMusic();
    // resume false: the round music, looping, when music is on. resume true
    // (end of fever): stops the fever loop, then resumes the paused music
    // when music is on.
    void startGameBgMusic(bool resume);
    // When effects are on: loops the fever music as an effect and pauses the
    // background music. A fever loop already playing is stopped first.
    void startFeverMusic();
    // Pause / resume the fever loop, when effects are on.
    void pauseFeverMusic();
    void resumeFeverMusic();
    // Stops the fever loop whatever the switches say.
    void stopFeverMusic();
    // Pause / resume the background music, when music is on.
    void pauseBgMusic();
    void resumeBgMusic();
    // Stops the background music whatever the switches say; the screen has
    // no track until the next start.
    void stopBgMusic();
    // The music switch was turned on: paused music resumes; when none is
    // paused or playing (it was stopped or never started while the switch
    // was off), the screen's track starts, looping. The screen's track is the
    // one startBgMusic or startGameBgMusic(false) last asked for, even with
    // music off, unless stopBgMusic came since (the result screen is silent).
    void resumeScreenMusic();

    // The death-line warning: the alert once, then the warning loop. Does
    // nothing while a warning loop is kept, or when effects are off.
    void startCautionEffect();
    void pauseCautionEffect();
    void resumeCautionEffect();
    // Stops the warning loop and forgets it, so the next start plays both again.
    void stopCautionEffect();
    // The power bubble's flight sound, once while no power sound is kept.
    // With effects off it keeps 0, so nothing plays until resetPowerEffect().
    void startPowerEffect();
    // The power bubble reached the top: the next power shot plays its sound again.
    void resetPowerEffect() { powerEffect_ = -1; }

    // Plays the effect with logical name `name` ("effect/" + name + a dot and
    // three letters) from "effect/android/<name>.ogg". Returns its handle, or
    // 0 when effects are off or the name is too short to map.
    int playEffectSound(const std::string& name, bool loop = false);
    // The shipped file of a logical effect name, or "" when it cannot be mapped.
    static std::string effectFilePath(const std::string& name);

    // Coin sounds graded by the number of coins n (nothing for n <= 0):
    // coins starting to fall, landing, and being counted.
    void playGoldDropEffect(int n);
    void playGoldOnGroundEffect(int n);
    void playGoldChangeEffect(int n);
    // The grade G of n coins: 1, 2, 3, 5, 7 or 10; 0 for n <= 0.
    static int coinGrade(int n);

    // The kept handles, -1 when none.
    int getCautionEffect() const { return cautionEffect_; }
    int getPowerEffect() const { return powerEffect_; }
    int getFeverEffect() const { return feverEffect_; }

  private:
    SoundMgr() = default;
    void playCoinEffect(int n, int stage);

    static SoundMgr* instance_;

    bool musicPaused_ = false;
    bool effectPaused_ = false;
    int cautionEffect_ = -1;
    int powerEffect_ = -1;
    int feverEffect_ = -1;
    // The track of the screen on show; "" when it has none.
    std::string screenMusic_;
};
