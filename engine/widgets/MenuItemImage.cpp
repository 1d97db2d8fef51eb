#include "engine/widgets/MenuItemImage.h"

#include "engine/widgets/Sprite.h"

namespace tide {
namespace {

// The picture as a sprite, or null for no name or a picture that is missing.
Sprite* optionalSprite(const std::string& file) {
    if (file.empty()) return nullptr;
    Sprite* sprite = Sprite::create(file);
    return sprite->hasTexture() ? sprite : nullptr;
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback callback) {
    return createAutoreleased<MenuItemImage>(normalFile, selectedFile, std::string(),
                                             std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return createAutoreleased<MenuItemImage>(normalFile, selectedFile, disabledFile,
                                             std::move(callback));
}

bool MenuItemImage::init(const std::string& normalFile, const std::string& selectedFile,
                         const std::string& disabledFile, Callback callback) {
    // The normal look always exists, empty when its picture is missing, so
    // that a screen with a missing button picture still builds.
    return MenuItemSprite::init(Sprite::create(normalFile), optionalSprite(selectedFile),
                                optionalSprite(disabledFile), std::move(callback));
}

void MenuItemImage::setNormalFile(const std::string& file) {
    setNormalImage(Sprite::create(file));
}

void MenuItemImage::setSelectedFile(const std::string& file) {
    setSelectedImage(optionalSprite(file));
}

void MenuItemImage::setDisabledFile(const std::string& file) {
    setDisabledImage(optionalSprite(file));
}

}  // namespace tide
