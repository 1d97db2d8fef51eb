#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Broadcasts.h"

namespace tide {
namespace {

TEST(Broadcasts, ObserverRemovingItselfAndAnotherDuringAPost) {
    Broadcasts b;
    std::vector<std::string> heard;
    Subscription a, c, d;
    a = b.observe("ruby", [&](Ref*) {
        heard.push_back("a");
        a.reset();
        c.reset();
        d = b.observe("ruby", [&](Ref*) { heard.push_back("d"); });
    });
    c = b.observe("ruby", [&](Ref*) { heard.push_back("c"); });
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
    Subscription s = b.observe(
        "EVENT_UPDATE_PET_MENU_ITEM", [&](Ref*) { ++hits; }, tagged);
    b.post("EVENT_UPDATE_PET_MENU_ITEM");                              // no object: heard
    b.post("EVENT_UPDATE_PET_MENU_ITEM", tagged);                      // its object: heard
    b.post("EVENT_UPDATE_PET_MENU_ITEM", reinterpret_cast<Ref*>(&b));  // another object
    b.post("buyrubysuccess");
    EXPECT_EQ(hits, 2);
}

TEST(Broadcasts, ReplacingASubscriptionCallsOnce) {
    Broadcasts b;
    int calls = 0;
    Subscription s = b.observe("x", [&](Ref*) { ++calls; });
    s = b.observe("x", [&](Ref*) { ++calls; });  // the first one is dropped
    b.post("x");
    EXPECT_EQ(calls, 1);
    s.reset();
    b.post("x");
    EXPECT_EQ(calls, 1);
}

// An observer that keeps its subscription as a member, as screens do.
struct Listener {
    Listener(Broadcasts& b, int& calls)
        : sub(b.observe("EVENT_RUBY_NOT_ENOUGH", [this](Ref*) { ++*counter; })), counter(&calls) {}
    Subscription sub;
    int* counter;
};

TEST(Broadcasts, ADestroyedObserverIsNeverCalled) {
    Broadcasts b;
    int calls = 0;
    auto listener = std::make_unique<Listener>(b, calls);
    b.post("EVENT_RUBY_NOT_ENOUGH");
    EXPECT_EQ(calls, 1);
    listener.reset();  // ASan reports a call into the freed listener
    b.post("EVENT_RUBY_NOT_ENOUGH");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(b.observerCount("EVENT_RUBY_NOT_ENOUGH"), 0u);

    // An empty callback registers nothing.
    Subscription none = b.observe("EVENT_RUBY_NOT_ENOUGH", nullptr);
    EXPECT_FALSE(none.isActive());
    EXPECT_EQ(b.observerCount("EVENT_RUBY_NOT_ENOUGH"), 0u);
}

TEST(Broadcasts, AMovedSubscriptionKeepsOneRegistrationWithItsNewOwner) {
    Broadcasts b;
    int calls = 0;
    Subscription first = b.observe("x", [&](Ref*) { ++calls; });
    Subscription second(std::move(first));
    EXPECT_FALSE(first.isActive());  // NOLINT(bugprone-use-after-move): moved from is empty
    EXPECT_TRUE(second.isActive());
    first.reset();  // a moved-from subscription unregisters nothing
    b.post("x");
    EXPECT_EQ(calls, 1);

    std::vector<Subscription> owned;
    owned.push_back(std::move(second));
    owned.push_back(b.observe("y", [&](Ref*) { calls += 10; }));  // reallocation moves them
    b.post("x");
    b.post("y");
    EXPECT_EQ(calls, 12);
    EXPECT_EQ(b.observerCount("x"), 1u);
    owned.clear();
    b.post("x");
    b.post("y");
    EXPECT_EQ(calls, 12);
}

TEST(Broadcasts, UnsubscribingDuringAPostStopsTheRestButFinishesTheRunningCall) {
    Broadcasts b;
    std::vector<std::string> heard;
    std::optional<Subscription> self, later;
    // The callback destroys its own subscription (and so its own std::function)
    // and then still reads what it captured.
    std::string name = "self";
    self = b.observe("pop", [&, name](Ref*) {
        self.reset();
        later.reset();
        heard.push_back(name);
    });
    later = b.observe("pop", [&](Ref*) { heard.push_back("later"); });
    b.post("pop");
    b.post("pop");
    EXPECT_EQ(heard, (std::vector<std::string>{"self"}));
    EXPECT_EQ(b.observerCount("pop"), 0u);
}

TEST(Broadcasts, SubscriptionsMayOutliveTheirBroadcasts) {
    Subscription kept;
    {
        Broadcasts b;
        kept = b.observe("x", [](Ref*) {});
        EXPECT_TRUE(kept.isActive());
    }
    EXPECT_FALSE(kept.isActive());
    kept.reset();  // nothing left to unregister from
}

}  // namespace
}  // namespace tide
