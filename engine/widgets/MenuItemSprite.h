#pragma once

#include "engine/widgets/MenuItem.h"

namespace tide {

// A menu button made of up to three nodes (usually sprites): the normal look,
// the selected (pressed) look and the disabled look. The item retains them as
// its children, at (0, 0) with anchor (0, 0) and z-order kImageZOrder (below
// anything else added to the item, such as a caption), and shows one at a
// time; a missing selected or disabled node falls back to the normal one, and
// one node may serve several looks. Its content size is the normal node's.
class MenuItemSprite : public MenuItem {
  public:
    static constexpr int kImageZOrder = -1;

    // `normal` must not be null; `selected` and `disabled` may be.
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

    // Replace one look. The node must have no parent or be another look of
    // this item; null clears the selected or disabled look (the normal look
    // cannot be cleared). The content size follows the normal node.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }
    // The look on screen now.
    Node* shownImage() const;

  protected:
    void updateImages() override;

  private:
    void replaceImage(RefPtr<Node>& slot, Node* image);

    RefPtr<Node> normal_;
    RefPtr<Node> selectedImage_;
    RefPtr<Node> disabled_;
};

}  // namespace tide
