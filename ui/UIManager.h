#pragma once

#include <functional>
#include <string>

namespace tide {
class Node;
class Scene;
}  // namespace tide
struct PetSummonResult;

// The one place through which the game opens its pop-up overlays over the
// running scene: always on the scene itself, at z-order 2000, with a fixed
// tag. A process-wide singleton without state.
class UIManager {
  public:
    static constexpr int kOverlayZOrder = 2000;
    static constexpr int kNotifyTag = 100;
    static constexpr int kPetListTag = 101;
    static constexpr int kPetDetailTag = 102;
    static constexpr int kPetLevUpConfirmTag = 103;
    static constexpr int kPetLevUpSuccessTag = 104;
    static constexpr int kPetSummonTag = 105;
    static constexpr int kPetBornTag = 106;
    static constexpr int kPetSummonGuideTag = 107;
    static constexpr int kPrizeTag = 108;
    static constexpr int kBambooShopTag = 109;
    // How long a delayed overlay waits on the scene it will cover.
    static constexpr float kDelaySeconds = 0.5f;

    static UIManager* getInstance();

    // Removes (with clean-up) the running scene's own child with this tag;
    // children of the scene's layers are not looked at.
    void checkAndDelChild(int tag);
    // Adds `node` to `scene`, or to the running scene when `scene` is null.
    // A null node adds nothing.
    void addChildToScene(tide::Scene* scene, tide::Node* node, int z, int tag);
    void addChildToRuningScene(tide::Node* node, int z, int tag);

    // The message box; `name` is the broadcast its OK button posts ("" for none).
    void showNotifyLayer(const std::string& text, bool flag, const std::string& name = "");

    // The shapes every overlay operation takes:
    // at most one overlay with this tag on the running scene;
    void showReplacingOverlay(tide::Node* overlay, int tag);
    // added as it is (a second one with the same tag may join the first);
    void showOverlay(tide::Node* overlay, int tag, tide::Scene* scene = nullptr);
    // a large overlay (pet list, carrot shop): its showing flag is set and its
    // show broadcast posted, so list panels underneath stop taking touches;
    void showLargeOverlay(tide::Node* overlay, int tag, bool replacing,
                          const std::function<void()>& setShowingFlag,
                          const std::string& showNotification);
    // made and added kDelaySeconds after the request by an action of the
    // scene it will cover, so a scene replaced before then never shows it.
    void showDelayedOverlay(tide::Scene* scene, int tag, std::function<tide::Node*()> make);

    // The prize pop-up (tag kPrizeTag) with `text`, rubies or gold by
    // `isRuby`, on `scene` or the running scene when null.
    void showPrizeLayer(tide::Scene* scene, const std::string& text, bool isRuby);
    // The login prize, kDelaySeconds after the request by an action of
    // `scene` (the running scene when null): showLaunchGamePrizeLayerCall.
    void showLaunchGamePrizeLayer(tide::Scene* scene);
    // Credits the owed login prize (GameGroup::payLoginPrize), tells the top
    // bar and shows the prize pop-up on `scene`; nothing when none is owed.
    void showLaunchGamePrizeLayerCall(tide::Scene* scene);

    // The carrot shop (tag kBambooShopTag): sets BuyBambooShowing and posts
    // GameEvents::kShowBambooShop. A request while the shop is showing is
    // ignored, so a double tap never opens two.
    void showBambooShopLayer();

    // The pet screens. Each overlay builds its own record of the pet from
    // `petType`, so none depends on the screen that opened it.
    // The pet list (tag kPetListTag, replacing an earlier one): sets
    // PetListShowing and posts GameEvents::kShowPetList.
    void showPetListLayer();
    // The owned pet's detail (tag kPetDetailTag, replacing); nothing for a
    // pet not owned.
    void showPetDetailLayer(int petType);
    // The level-up confirmation (kPetLevUpConfirmTag, replacing); nothing
    // unless the pet is owned at level 1 to 9.
    void showPetLevUpConfirmLayer(int petType);
    // The level-up result (kPetLevUpSuccessTag, replacing).
    void showPetLevUpSuccessLayer(int petType);
    // Summoning (kPetSummonTag; an earlier one stays).
    void showPetSummonLayer();
    // The summon result (kPetBornTag) for capsule `ball` and a paid spin.
    void showPetBornLayer(int ball, const PetSummonResult& result);
    // The summon promotion (kPetSummonGuideTag), kDelaySeconds after the
    // request by an action of `scene` (the running scene when null).
    void showPetSummonGuideLayer(tide::Scene* scene);

    // True while the ruby shop, the pet list or the carrot shop is up; list
    // panels turn their tables on again only when this is false.
    static bool anyLargeOverlayShowing();
};
