#pragma once

#include <string>
#include <vector>

#include "engine/core/actions/ActionInterval.h"
#include "engine/services/SpriteFrame.h"

namespace tide {

// Frames shown one after another, `delayPerUnit` seconds each.
class Animation : public Ref {
  public:
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops = 1);
    // Frames from whole picture files; missing files are counted and skipped.
    static Animation* createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                      unsigned loops = 1);
    // Frames from the frame cache; missing names are counted and skipped.
    static Animation* createWithFrameNames(const std::vector<std::string>& names,
                                           float delayPerUnit, unsigned loops = 1);
    // The same from numbered files or frame names: those `format` gives for
    // `first` to `last` (see numberedNames). Never null; a bad format gives
    // an animation without frames.
    static Animation* createWithNumberedFiles(const std::string& format, int first, int last,
                                              float delayPerUnit, unsigned loops = 1);
    static Animation* createWithNumberedFrameNames(const std::string& format, int first, int last,
                                                   float delayPerUnit, unsigned loops = 1);
    // The names `format` gives the numbers `first` to `last` in turn
    // ("gold%d.png", 1, 3: "gold1.png", "gold2.png", "gold3.png"); none when
    // `last` < `first`. `format` holds exactly one conversion, of a whole
    // number (%d or %i, with flags and width as in "%02d"), and may hold "%%";
    // any other format gives no names and an error line, never a bad read.
    static std::vector<std::string> numberedNames(const std::string& format, int first, int last);
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);

    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithFileName(const std::string& file);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float d) { delayPerUnit_ = d; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    // Whether the sprite goes back to the frame it showed before the animation.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    float getDuration() const {
        return delayPerUnit_ * static_cast<float>(frames_.size()) * static_cast<float>(loops_);
    }

  private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delayPerUnit_ = 0.1f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

// Plays an animation on a sprite: frame i shows from i x delay on. Runs on
// sprites only (on another node it does nothing).
class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animate* clone() const override { return create(animation_.get()); }
    Animate* reverse() const override;
    Animation* getAnimation() const { return animation_.get(); }

  private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;
    int shown_ = -1;
};

}  // namespace tide
