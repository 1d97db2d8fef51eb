#pragma once

#include <string>

#include "engine/base/Ref.h"

// One ruby pack as the ruby shop lists it. The shop fills the price, the
// rubies and the pay code; the texts stay empty unless set.
class IAPResponData : public tide::Ref {
  public:
    static IAPResponData* create();

    virtual const std::string& getProductId() const { return productId_; }
    virtual void setProductId(const std::string& value) { productId_ = value; }
    virtual const std::string& getLocalizedTitle() const { return localizedTitle_; }
    virtual void setLocalizedTitle(const std::string& value) { localizedTitle_ = value; }
    virtual const std::string& getLocalizedDescription() const { return localizedDescription_; }
    virtual void setLocalizedDescription(const std::string& value) {
        localizedDescription_ = value;
    }
    virtual const std::string& getPrice() const { return price_; }
    virtual void setPrice(const std::string& value) { price_ = value; }
    virtual const std::string& getLocalizedPrice() const { return localizedPrice_; }
    virtual void setLocalizedPrice(const std::string& value) { localizedPrice_ = value; }
    // The price in yuan.
    virtual float getRubyPrice() const { return rubyPrice_; }
    virtual void setRubyPrice(float value) { rubyPrice_ = value; }
    // The rubies in the pack.
    virtual int getRubyCount_Android() const { return rubyCount_; }
    virtual void setRubyCount_Android(int value) { rubyCount_ = value; }
    virtual const std::string& getPayCode() const { return payCode_; }
    virtual void setPayCode(const std::string& value) { payCode_ = value; }

  private:
    std::string productId_;
    std::string localizedTitle_;
    std::string localizedDescription_;
    std::string price_;
    std::string localizedPrice_;
    float rubyPrice_ = 0;
    int rubyCount_ = 0;
    std::string payCode_;
};
