#include "ui/ModalLayer.h"

#include "engine/widgets/Menu.h"
#include "engine/widgets/ScrollView.h"
#include "ui/ActionFactory.h"

// The pop-up beats older menus and loses to its own only because both claim
// at the same priority; see TouchDispatcher.
static_assert(ModalLayer::kTouchPriority == tide::Menu::kHandlerPriority,
              "a pop-up claims touches at the priority of the menus");

bool ModalLayer::init() {
    if (!tide::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setBackKeyEnabled(true);
    return true;
}

void ModalLayer::close() {
    if (closed_) return;
    closed_ = true;
    tide::RefPtr<ModalLayer> keep(this);
    setTouchEnabled(false);
    setBackKeyEnabled(false);
    removeFromParent();
}

tide::ScrollView* ModalLayer::registerList(tide::ScrollView* list) {
    if (list) list->setTouchPriority(kTouchPriority);
    return list;
}

bool ModalLayer::answer(std::function<void()> then) {
    if (!beginAnswer()) return false;
    finishAnswer(then);
    return true;
}

bool ModalLayer::answerWithPress(tide::Node* button, std::function<void()> then) {
    if (!button) return answer(std::move(then));
    if (!beginAnswer()) return false;
    // The action belongs to a node inside the pop-up, so it cannot outlive it:
    // removing the pop-up stops the action with the rest of its subtree.
    button->runAction(ActionFactory::getInstance()->createButtonScaleAction(
        [this, then = std::move(then)] { finishAnswer(then); }));
    return true;
}

bool ModalLayer::beginAnswer() {
    if (answering_ || closed_) return false;
    answering_ = true;
    disabledMenus_.clear();
    collectMenus(this);
    for (const auto& menu : disabledMenus_) menu->setEnabled(false);
    return true;
}

void ModalLayer::finishAnswer(const std::function<void()>& then) {
    // The answer may drop the last reference to the pop-up (removing it,
    // replacing the scene); it stays alive until this call is over.
    tide::RefPtr<ModalLayer> keep(this);
    if (then) then();
    answering_ = false;
    if (closed_) {
        disabledMenus_.clear();
        return;
    }
    std::vector<tide::RefPtr<tide::Menu>> menus;
    menus.swap(disabledMenus_);
    for (const auto& menu : menus) menu->setEnabled(true);
}

void ModalLayer::collectMenus(tide::Node* node) {
    for (const auto& child : node->getChildren()) {
        if (auto* menu = dynamic_cast<tide::Menu*>(child.get()); menu && menu->isEnabled())
            disabledMenus_.emplace_back(menu);
        collectMenus(child.get());
    }
}
