#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Broadcasts.h"

namespace tide {
namespace {

TEST(Broadcasts, ObserverRemovingItselfAndAnotherDuringAPost) {
    Broadcasts b;
    std::vector<std::string> heard;
    int a = 0, c = 0, d = 0;
    b.addObserver(&a, "ruby", [&](Ref*) {
        heard.push_back("a");
        b.removeAllObservers(&a);
        b.removeObserver(&c, "ruby");
        b.addObserver(&d, "ruby", [&](Ref*) { heard.push_back("d"); });
    });
    b.addObserver(&c, "ruby", [&](Ref*) { heard.push_back("c"); });
    b.post("ruby");
    EXPECT_EQ(heard, (std::vector<std::string>{"a"}));
    heard.clear();
    b.post("ruby");
    EXPECT_EQ(heard, (std::vector<std::string>{"d"}));
    EXPECT_EQ(b.observerCount("ruby"), 1u);
}

TEST(Broadcasts, NamesAndObjectsFilter) {
    Broadcasts b;
    int hits = 0, other = 0;
    Ref* tagged = reinterpret_cast<Ref*>(&other);  // only compared, never used
    b.addObserver(
        &hits, "EVENT_UPDATE_PET_MENU_ITEM", [&](Ref*) { ++hits; }, tagged);
    b.post("EVENT_UPDATE_PET_MENU_ITEM");                              // no object: heard
    b.post("EVENT_UPDATE_PET_MENU_ITEM", tagged);                      // its object: heard
    b.post("EVENT_UPDATE_PET_MENU_ITEM", reinterpret_cast<Ref*>(&b));  // another object
    b.post("buyrubysuccess");
    EXPECT_EQ(hits, 2);
}

TEST(Broadcasts, RegisteringTwiceCallsOnce) {
    Broadcasts b;
    int calls = 0;
    b.addObserver(&calls, "x", [&](Ref*) { ++calls; });
    b.addObserver(&calls, "x", [&](Ref*) { ++calls; });
    b.post("x");
    EXPECT_EQ(calls, 1);
    b.removeObserver(&calls, "x");
    b.post("x");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tide
