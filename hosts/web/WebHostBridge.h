#pragma once

#include <string>

#include "engine/services/HostBridge.h"
#include "platform/HostConfig.h"

// The host activity's side in a browser: answers the game's calls to
// com/quenlade/zorpix/ZorpixActivity as the desktop host does, with the
// page's own means: leaving asks with a page dialog (and then the page says
// goodbye), the page of more games opens in a new tab, and the billing
// stand-in is a page dialog (OK approves, Cancel cancels; no money is taken
// anywhere). Other classes and methods, and calls whose signature does not
// fit, are logged and do nothing (empty text or 0).
//
// Answers reach the game from a later frame through HostEntryPoints, so the
// GameThreadQueue must be attached to the running engine. Game thread only.
class WebHostBridge : public tide::HostBridge {
  public:
    explicit WebHostBridge(HostConfig config);

    std::string callStaticString(const std::string& className, const std::string& method,
                                 const std::string& signature,
                                 const tide::HostArgs& args = {}) override;
    void callStaticVoid(const std::string& className, const std::string& method,
                        const std::string& signature, const tide::HostArgs& args = {}) override;
    int64_t callStaticLong(const std::string& className, const std::string& method,
                           const std::string& signature, const tide::HostArgs& args = {}) override;

  private:
    void showMoreGame();

    HostConfig config_;
};
