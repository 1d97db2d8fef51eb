/*
 * Creates pack records that start out in the autorelease pool.
 */
#include "shop/IAPResponData.h"

IAPResponData* IAPResponData::create() {
    auto* data = new IAPResponData();
    data->autorelease();
    return data;
}
