#pragma once

#include <string>

#include "engine/widgets/MenuItemSprite.h"

namespace tide {

// A sprite button made from picture files (resource names). An empty name,
// or a picture that cannot be found, leaves that look out, so it falls back
// to the normal picture; a missing normal picture gives an item of size 0,
// which takes no touches (the miss is counted by the resource reader).
class MenuItemImage : public MenuItemSprite {
  public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 Callback callback);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);
    bool init(const std::string& normalFile, const std::string& selectedFile,
              const std::string& disabledFile, Callback callback);

    // Shows another picture for one look (same rules as at creation).
    void setNormalFile(const std::string& file);
    void setSelectedFile(const std::string& file);
    void setDisabledFile(const std::string& file);
};

}  // namespace tide
