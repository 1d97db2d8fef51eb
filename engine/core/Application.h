#pragma once

namespace tide {

// The program's application object: the engine calls the launch step once
// when it has a drawing surface, and the two life-cycle calls when the app
// goes to the background and comes back.
class Application {
  public:
    virtual ~Application() = default;
    // Sets up the first scene; false aborts the start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

}  // namespace tide
