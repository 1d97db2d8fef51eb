// How the revive reads on a busy board, drawn with the pack's own art.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/sdl/SdlOffscreen.h"
#include "engine/widgets/LabelAtlas.h"
#include "tests/game/round/RoundFixture.h"

namespace round_test {
namespace {

class ReviveLooks : public RoundTest {
  protected:
    void SetUp() override {
        RoundTest::SetUp();
        harness.usePack();
    }
};

// Nothing of the board shows through the panel: its inside is drawn the same
// with the board's bubbles and without them.
TEST_F(ReviveLooks, TheOfferPanelHidesTheBoardBehindIt) {
    startRound();
    for (int row = 12; row >= 5; --row) fillRow(1 + row % 4, row);
    data()->setScoreValue(1000);
    ASSERT_TRUE(round->offerPaidRevive());
    harness.frames(1);

    auto offscreen = tide::SdlOffscreen::create(640, 960);
    ASSERT_TRUE(offscreen);
    std::vector<tide::Color4B> seen[2];
    for (bool board : {true, false}) {
        round->getBoardLayer()->setVisible(board);
        offscreen->render(harness.engine());
        // The panel's inside, away from its rounded edge (design y up, pixels down).
        for (int y = 500; y <= 800; y += 30)
            for (int x = 90; x <= 550; x += 40)
                seen[board].push_back(offscreen->pixelAt(x, 960 - y));
    }
    int differ = 0;
    for (size_t i = 0; i < seen[0].size(); ++i) {
        const tide::Color4B a = seen[0][i], b = seen[1][i];
        if (a.r != b.r || a.g != b.g || a.b != b.b) ++differ;
    }
    EXPECT_EQ(differ, 0) << "of " << seen[0].size() << " points";
}

// The sweep shows a number over every bubble at about the same time: at no
// moment does one number touch another, in a row or between rows.
TEST_F(ReviveLooks, TheSweepsNumbersNeverRunIntoEachOther) {
    startRound();
    clearBoard();
    for (int row = 12; row >= 9; --row) fillRow(1 + row % 4, row);
    round->setRoundSeconds(100);
    round->removeAllBubbleByRevive();

    int most = 0, touching = 0;
    for (int frame = 0; frame < 90; ++frame) {
        harness.frames(1);
        std::vector<tide::Rect> boxes;
        for (const auto& child : round->getBoardLayer()->getChildren()) {
            auto* label = dynamic_cast<tide::LabelAtlas*>(child.get());
            if (label && label->getString() == "684" && label->getScale() > 0 &&
                label->getOpacity() > 0)
                boxes.push_back(label->boundingBox());
        }
        most = std::max(most, static_cast<int>(boxes.size()));
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].intersects(boxes[j])) ++touching;
    }
    EXPECT_EQ(most, 40);
    EXPECT_EQ(touching, 0);
}

}  // namespace
}  // namespace round_test
