#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/core/actions/ActionInterval.h"

namespace tide {

// Calls a function. The function may stop the action, run others or remove
// the node (the node's action pass keeps it alive until the call returns).
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    CallFunc* clone() const override { return create(fn_); }
    CallFunc* reverse() const override { return clone(); }

  protected:
    void execute() override;

  private:
    std::function<void()> fn_;
};

// Calls a function with the node that runs the action.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn);
    CallFuncN* clone() const override { return create(fn_); }
    CallFuncN* reverse() const override { return clone(); }

  protected:
    void execute() override;

  private:
    std::function<void(Node*)> fn_;
};

// Calls a function with the node and a data pointer given at creation (not owned).
class CallFuncND : public ActionInstant {
  public:
    static CallFuncND* create(std::function<void(Node*, void*)> fn, void* data);
    bool init(std::function<void(Node*, void*)> fn, void* data);
    CallFuncND* clone() const override { return create(fn_, data_); }
    CallFuncND* reverse() const override { return clone(); }

  protected:
    void execute() override;

  private:
    std::function<void(Node*, void*)> fn_;
    void* data_ = nullptr;
};

class Show : public ActionInstant {
  public:
    static Show* create() { return createAutoreleased<Show>(); }
    bool init() { return true; }
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;

  protected:
    void execute() override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create() { return createAutoreleased<Hide>(); }
    bool init() { return true; }
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override { return Show::create(); }

  protected:
    void execute() override;
};

// Removes the node from its parent, with clean-up.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create() { return createAutoreleased<RemoveSelf>(); }
    bool init() { return true; }
    RemoveSelf* clone() const override { return create(); }

  protected:
    void execute() override;
};

// Puts the node at a position.
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position) {
        position_ = position;
        return true;
    }
    Place* clone() const override { return create(position_); }

  protected:
    void execute() override;

  private:
    Vec2 position_;
};

}  // namespace tide
