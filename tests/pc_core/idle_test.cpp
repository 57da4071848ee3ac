// How a key test that finds nothing gives the processor away: a short idle
// yield, or, when the program has named its next moment of work, a yield
// that may last until then, for that one key test only.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "pc/pc.h"

namespace {

// Records the yields it is asked for: -1 for a plain one, else the time.
class YieldLog final : public pc::Backend {
public:
    bool setVideoMode(uint8_t) override { return true; }
    void refresh(const pc::Machine&) override {}
    void pump(pc::Machine&, bool) override {}
    void idle() override { yields.push_back(-1); }
    void idleUntil(uint32_t at) override { yields.push_back(static_cast<int64_t>(at)); }
    uint32_t clockMs() override { return 0; }
    void delayMs(uint32_t) override {}
    std::vector<int64_t> yields;
};

class IdleYield : public ::testing::Test {
protected:
    void SetUp() override { pc::useBackend(&log); }
    void TearDown() override { pc::useBackend(nullptr); }
    YieldLog log;
};

TEST_F(IdleYield, TheNamedMomentHoldsForOneKeyTest) {
    EXPECT_FALSE(pc::kbhit());
    pc::wakeAt(125);
    EXPECT_FALSE(pc::kbhit());
    EXPECT_FALSE(pc::kbhit());
    EXPECT_EQ(log.yields, (std::vector<int64_t>{-1, 125, -1}));
}

TEST_F(IdleYield, OfSeveralNamedMomentsTheEarliestCounts) {
    pc::wakeAt(300);
    pc::wakeAt(125);
    pc::wakeAt(250);
    EXPECT_FALSE(pc::kbhit());
    // Nothing due of its own accord: a rest that still ends in time.
    pc::restUntilInput();
    EXPECT_FALSE(pc::kbhit());
    pc::restUntilInput();
    pc::wakeAt(pc::kLongestRestMs + 1);
    EXPECT_FALSE(pc::kbhit());
    pc::restUntilInput();
    pc::wakeAt(40);
    EXPECT_FALSE(pc::kbhit());
    EXPECT_EQ(log.yields, (std::vector<int64_t>{125, pc::kLongestRestMs, pc::kLongestRestMs, 40}));
}

TEST_F(IdleYield, TheEarliestIsTakenAcrossTheClocksWrap) {
    pc::wakeAt(5);            // just after the wrap
    pc::wakeAt(0xFFFF'FFF0);  // just before it: earlier
    EXPECT_FALSE(pc::kbhit());
    EXPECT_EQ(log.yields, (std::vector<int64_t>{0xFFFF'FFF0}));
}

TEST_F(IdleYield, InputSinceTheLastLookMeansNoYieldAndUsesUpTheMoment) {
    pc::machine().pointerMoved(10, 10);
    pc::wakeAt(125);
    EXPECT_FALSE(pc::kbhit());
    EXPECT_TRUE(log.yields.empty());
    EXPECT_FALSE(pc::kbhit());
    EXPECT_EQ(log.yields, (std::vector<int64_t>{-1}));
}

TEST_F(IdleYield, AWaitingKeyIsAnsweredAtOnceWithoutAYield) {
    pc::machine().keyChar('v');
    pc::wakeAt(250);
    EXPECT_TRUE(pc::kbhit());
    EXPECT_EQ(pc::getch(), 'v');
    EXPECT_FALSE(pc::kbhit());  // the key's arrival still counts as input
    EXPECT_FALSE(pc::kbhit());
    EXPECT_EQ(log.yields, (std::vector<int64_t>{-1}));
}

TEST_F(IdleYield, ANewBackendForgetsTheMoment) {
    pc::wakeAt(125);
    YieldLog other;
    pc::useBackend(&other);
    EXPECT_FALSE(pc::kbhit());
    EXPECT_EQ(other.yields, (std::vector<int64_t>{-1}));
    pc::useBackend(&log);
}

}  // namespace
