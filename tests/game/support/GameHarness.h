#pragma once

#include "support/EngineHarness.h"
#include "support/TempAssets.h"

namespace zorpix::test {

// A fresh engine, a temporary asset folder first in its search paths and
// fresh game singletons (resetGameSingletons) for one test; the singletons are
// reset again at the end, before the engine goes, so no test sees another's
// profile, round record, sounds or analytics.
class GameHarness : public tide::test::EngineHarness {
  public:
    GameHarness();
    ~GameHarness();
    // Puts the generated asset pack of the build in the search paths (after
    // the temporary folder), for tests that play whole screens; in the game's
    // own language unless the engine's resources already have one.
    void usePack();
    tide::test::TempAssets& assets() { return assets_; }

  private:
    tide::test::TempAssets assets_;
};

}  // namespace zorpix::test
