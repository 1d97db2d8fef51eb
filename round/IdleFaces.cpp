#include "round/IdleFaces.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Action.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "round/BubbleSprite.h"
#include "ui/RandomHelpers.h"

namespace {

constexpr float kFaceFrameSeconds = 0.35f;
// The slack of the engine's timed actions, which absorbs the rounding of
// summed 1/60 s steps; the faces keep time the same way.
constexpr double kTimeEpsilon = 1e-6;

float partProgress(double now, double begin, double duration) {
    if (duration <= 0) return 1.0f;
    return static_cast<float>(std::clamp((now - begin) / duration, 0.0, 1.0));
}

}  // namespace

// Steps the faces with the host's actions; done once the faces are gone.
class IdleFaces::Clock : public tide::Action {
  public:
    bool init(IdleFaces* faces) {
        faces_ = faces;
        return true;
    }
    void step(float dt) override {
        if (faces_) faces_->step(dt);
    }
    bool isDone() const override { return faces_ == nullptr; }
    Clock* clone() const override { return tide::createAutoreleased<Clock>(faces_); }
    void forget() { faces_ = nullptr; }

  private:
    IdleFaces* faces_ = nullptr;
};

IdleFaces::IdleFaces() = default;

IdleFaces::~IdleFaces() {
    for (Face& face : faces_) face.bubble->idleFaces_ = nullptr;
    if (clock_) clock_->forget();
}

void IdleFaces::runOn(tide::Node& host) {
    if (clock_) {
        if (tide::Node* old = clock_->getTarget()) old->stopAction(clock_.get());
        clock_->forget();
    }
    clock_ = tide::createAutoreleased<Clock>(this);
    host.runAction(clock_.get());
}

void IdleFaces::start(BubbleSprite* bubble) {
    if (!bubble) return;
    bubble->stopIdleFace();
    if (bubble->getBubbleType() == kDuckBubble) return;
    tide::Engine& engine = tide::Engine::get();
    const int type = bubble->getBubbleType();
    Face face;
    face.bubble = bubble;
    char faceName[40];
    std::snprintf(faceName, sizeof faceName, "biaoqing%d_%d.png", type, 2);
    if (tide::SpriteFrame* frame = engine.frames().spriteFrameByName(faceName))
        face.frames[face.frameCount++] = frame;
    if (tide::Texture* texture = engine.textures().addImage(BubbleSprite::imageForType(type))) {
        auto* own = new tide::SpriteFrame(texture);
        face.frames[face.frameCount++] = own;
        own->release();  // the face holds it
    }
    // The wait is drawn once: the face comes back at the same pace.
    face.wait = static_cast<float>(randfromto(3, 12));
    face.showing = kFaceFrameSeconds * static_cast<float>(face.frameCount);
    face.faceBegins = face.wait;
    face.round = static_cast<float>(face.faceBegins + static_cast<double>(face.showing));
    faces_.push_back(std::move(face));
    bubble->idleFaces_ = this;
}

void IdleFaces::stop(BubbleSprite* bubble) {
    if (!bubble || bubble->idleFaces_ != this) return;
    bubble->idleFaces_ = nullptr;
    auto it = std::find_if(faces_.begin(), faces_.end(),
                           [bubble](const Face& face) { return face.bubble == bubble; });
    if (it == faces_.end()) return;
    // Order does not matter: each face only changes its own bubble.
    if (it != faces_.end() - 1) *it = std::move(faces_.back());
    faces_.pop_back();
}

void IdleFaces::step(float dt) {
    for (Face& face : faces_) {
        if (!face.bubble->ticksNow()) continue;
        advance(face, dt);
        if (face.elapsed + kTimeEpsilon < face.round) continue;
        // The next turn starts with the time this one ran over.
        const double over = face.elapsed - face.round;
        face.elapsed = 0;
        face.part = -1;
        if (over > kTimeEpsilon && face.round > 0) advance(face, static_cast<float>(over));
    }
}

void IdleFaces::advance(Face& face, float dt) {
    face.elapsed += dt;
    float t = 1.0f;
    if (face.round > 0 && face.elapsed + kTimeEpsilon < face.round)
        t = static_cast<float>(std::clamp(face.elapsed / face.round, 0.0, 1.0));
    show(face, t);
}

void IdleFaces::show(Face& face, float t) {
    const double now = t >= 1.0f ? face.round : static_cast<double>(t) * face.round;
    if (face.part < 0) face.part = 0;
    if (face.part == 0 && now + kTimeEpsilon >= face.faceBegins) {
        face.part = 1;
        face.shown = -1;
    }
    if (face.part == 0 || face.frameCount == 0) return;
    float local = partProgress(now, face.faceBegins, face.showing);
    if (t >= 1.0f) local = 1.0f;
    const auto count = static_cast<size_t>(face.frameCount);
    const double unitsDone = static_cast<double>(local) * count;
    // The last frame stays up at the end; rounding must not skip a frame.
    size_t index = static_cast<size_t>(std::floor(unitsDone + 1e-6)) % count;
    if (local >= 1.0f) index = count - 1;
    if (static_cast<int>(index) == face.shown) return;
    face.shown = static_cast<int>(index);
    face.bubble->setDisplayFrame(face.frames[index].get());
}
