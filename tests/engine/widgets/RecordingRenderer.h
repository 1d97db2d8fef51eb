#pragma once

#include <string>
#include <vector>

#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"

namespace tide::test {

// A renderer that only writes down what it is asked to draw, in order.
class RecordingRenderer : public Renderer {
  public:
    struct Call {
        enum class Kind { Texture, Fill, PushClip, PopClip } kind;
        AffineTransform nodeToWorld;
        TextureQuad quad;
        Rect rect;  // the fill rectangle (node space) or the clip (world space)
        Color4B color;
    };

    void drawTexture(const AffineTransform& nodeToWorld, const TextureQuad& quad) override {
        calls.push_back({Call::Kind::Texture, nodeToWorld, quad, Rect(), Color4B()});
    }
    void fillRect(const AffineTransform& nodeToWorld, const Rect& rect, Color4B color) override {
        calls.push_back({Call::Kind::Fill, nodeToWorld, TextureQuad(), rect, color});
    }
    void pushClip(const Rect& worldRect) override {
        calls.push_back({Call::Kind::PushClip, AffineTransform(), TextureQuad(), worldRect, {}});
    }
    void popClip() override {
        calls.push_back({Call::Kind::PopClip, AffineTransform(), TextureQuad(), Rect(), {}});
    }

    // Draws a whole tree as a frame would.
    void drawTree(Node* root) {
        calls.clear();
        root->visit(*this, AffineTransform::identity(), 255);
    }
    std::vector<const Call*> of(Call::Kind kind) const {
        std::vector<const Call*> out;
        for (const Call& c : calls)
            if (c.kind == kind) out.push_back(&c);
        return out;
    }

    std::vector<Call> calls;
};

}  // namespace tide::test
