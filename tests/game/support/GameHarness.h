#pragma once

#include "support/EngineHarness.h"
#include "support/TempAssets.h"

namespace zorpix::test {

// A fresh engine and fresh game singletons for one test; forgets them again
// at the end, so no test sees another's profile, sounds or analytics.
class GameHarness : public tide::test::EngineHarness {
  public:
    GameHarness();
    ~GameHarness();
    static void resetGameSingletons();
    // Puts the generated asset pack of the build in the search paths (after
    // the temporary folder), for tests that play whole screens.
    void usePack();
    tide::test::TempAssets& assets() { return assets_; }

  private:
    tide::test::TempAssets assets_;
};

}  // namespace zorpix::test
