/*
 * Builds frame animations and plays them on sprites. An Animation gathers its frames from ready
 * frames, picture files or cached frame names, where the last two may come from a printf-style
 * numbered format. An Animate turns the progress of its run into an index in that list and shows
 * the frame on its target. Starting a run notes the sprite's current frame, and stopping puts it
 * back if the animation asks for that. A target that is no Sprite is left alone.
 */
#include "engine/widgets/Animate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/services/FrameCache.h"
#include "engine/services/TextureCache.h"
#include "engine/widgets/Sprite.h"

namespace tide {

namespace {

// The longest name a numbered format may give; a longer one is a mistake.
constexpr int kLongestNumberedName = 1024;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `format` holds exactly one conversion, of an int (%d or %i with
// flags, width and precision but no length), and otherwise only "%%": what
// printf may be given one int for.
bool takesOneInt(const std::string& format) {
    // "walk_%02d.png" passes with one conversion. "%s", "%ld" and a lone "%" at the end fail at
    // the letter test, as does "%*d", whose width would take a second argument from printf.
    int conversions = 0;
    const size_t n = format.size();
    for (size_t i = 0; i < n; ++i) {
        if (format[i] != '%') continue;
        if (++i < n && format[i] == '%') continue;
        while (i < n && (format[i] == '-' || format[i] == '+' || format[i] == ' ' ||
                         format[i] == '#' || format[i] == '0'))
            ++i;
        while (i < n && isDigit(format[i])) ++i;
        if (i < n && format[i] == '.')
            for (++i; i < n && isDigit(format[i]);) ++i;
        if (i >= n || (format[i] != 'd' && format[i] != 'i')) return false;
        ++conversions;
    }
    return conversions == 1;
}

}  // namespace

// Gives one name for each number from first to last, both included; the list is empty when first
// is beyond last. One name that is too long discards those already made.
std::vector<std::string> Animation::numberedNames(const std::string& format, int first, int last) {
    std::vector<std::string> names;
    if (!takesOneInt(format)) {
        TIDE_LOGE("ANIMATION", "not a numbered name: \"%s\" (one %%d expected)", format.c_str());
        return names;
    }
    char name[kLongestNumberedName + 1];
    // Counted in long long: with last at INT_MAX an int could not step past it to end the loop.
    for (long long i = first; i <= last; ++i) {
        const int length = std::snprintf(name, sizeof name, format.c_str(), static_cast<int>(i));
        // snprintf returns the length the full name would have, even when it cut the text, so this
        // detects a name that did not fit.
        if (length < 0 || length > kLongestNumberedName) {
            TIDE_LOGE("ANIMATION", "numbered name too long: \"%s\"", format.c_str());
            return {};
        }
        names.emplace_back(name, static_cast<size_t>(length));
    }
    return names;
}

Animation* Animation::createWithNumberedFiles(const std::string& format, int first, int last,
                                              float delayPerUnit, unsigned loops) {
    return createWithFiles(numberedNames(format, first, last), delayPerUnit, loops);
}

Animation* Animation::createWithNumberedFrameNames(const std::string& format, int first, int last,
                                                   float delayPerUnit, unsigned loops) {
    return createWithFrameNames(numberedNames(format, first, last), delayPerUnit, loops);
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, float delayPerUnit,
                                      unsigned loops) {
    Animation* animation = create({}, delayPerUnit, loops);
    // A file that gives no texture adds no frame, so the animation gets shorter instead of showing
    // a gap.
    for (const std::string& file : files) animation->addSpriteFrameWithFileName(file);
    return animation;
}

Animation* Animation::createWithFrameNames(const std::vector<std::string>& names,
                                           float delayPerUnit, unsigned loops) {
    Animation* animation = create({}, delayPerUnit, loops);
    for (const std::string& name : names)
        animation->addSpriteFrame(Engine::get().frames().spriteFrameByName(name));
    return animation;
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    delayPerUnit_ = delayPerUnit;
    // update takes its index modulo the frame count after multiplying by loops; 0 loops would hold
    // the first frame until the end, so 0 counts as 1.
    loops_ = loops == 0 ? 1 : loops;
    return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithFileName(const std::string& file) {
    Texture* texture = Engine::get().textures().addImage(file);
    if (!texture) return;
    RefPtr<SpriteFrame> frame(new SpriteFrame(texture));
    // The RefPtr holds its own reference; this gives up the one from `new`, which would otherwise
    // keep the frame alive forever.
    frame->release();
    frames_.push_back(frame);
}

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    animation_ = animation;
    // The duration is taken once, here, whereas update asks the animation for its frames and loops
    // on each call.
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // -1 equals no index, so the first update of each run sets a frame even if the last run ended
    // on the same one.
    shown_ = -1;
    auto* sprite = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite ? sprite->getDisplayFrame() : nullptr;
}

void Animate::stop() {
    if (animation_->getRestoreOriginalFrame()) {
        if (auto* sprite = dynamic_cast<Sprite*>(target_))
            sprite->setDisplayFrame(originalFrame_.get());
    }
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const size_t count = frames.size();
    // With 4 frames and 2 loops, t = 0.625 gives 5 units done, and 5 % 4 = 1: the second frame, in
    // the second loop.
    const double unitsDone = static_cast<double>(t) * count * animation_->getLoops();
    // The last frame stays up at the end; rounding must not skip a frame.
    size_t index = static_cast<size_t>(std::floor(unitsDone + 1e-6)) % count;
    // At t = 1 the modulo would wrap to the first frame: 8 units % 4 is 0, where index 3 is
    // wanted.
    if (t >= 1.0f) index = count - 1;
    if (static_cast<int>(index) == shown_) return;
    shown_ = static_cast<int>(index);
    sprite->setDisplayFrame(frames[index].get());
}

// The new Animation has its own list of the same frames, so frames added to the original later do
// not reach it. The restore flag is no argument of create and has to be carried over separately.
Animate* Animate::reverse() const {
    std::vector<SpriteFrame*> reversed;
    const auto& frames = animation_->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) reversed.push_back(it->get());
    Animation* copy =
        Animation::create(reversed, animation_->getDelayPerUnit(), animation_->getLoops());
    copy->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(copy);
}

}  // namespace tide
