// The pacing of redraws: one per 12 milliseconds, by waiting half of what
// is missing before each.
#include <gtest/gtest.h>

#include "boardedit/frame_pacing.h"
#include "tests/boardedit_editor/editor_fixture.h"

namespace editortest {
namespace {

using boardedit::pacingWait;

TEST(Pacing, WaitForHalfOfTheMissingTime) {
    struct Case {
        uint32_t now, schedule, wait;
    };
    const Case cases[] = {
        {1005, 1000, 3},   // 5 ms after the schedule
        {1011, 1000, 0},   // 11 ms: half of one is nothing
        {1012, 1000, 0},
        {1020, 1000, 0},   // long past: no wait
        {1000, 1000, 6},
        {1000, 1012, 12},  // schedule ahead after a run of quick redraws
        {1000, 1013, 12},
        {4, 0xFFFFFFFEu, 3},  // the clock wrapped: 6 ms after
        {5, 0xFFFFFFF0u, 0},  // long past, across the wrap
        {0xFFFFFFF0u, 5, 16},  // ahead across the wrap
    };
    for (const Case& c : cases) EXPECT_EQ(pacingWait(c.now, c.schedule), c.wait) << c.now << " " << c.schedule;
}

class PacedRun : public EditorRun {};

TEST_F(PacedRun, TheFirstRedrawWaitsHalfOfWhatIsMissing) {
    // The schedule starts when the loop starts, at 0 ms; Esc asks for a
    // redraw at the given time.
    struct Case {
        uint32_t key, drawn;
    };
    for (const Case c : {Case{0, 6}, Case{5, 8}, Case{11, 11}, Case{20, 20}, Case{5000, 5000}}) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        machine.gap(0).wait(c.key).key(27).gap(20).wait(100).key('q').key('n');
        ASSERT_EQ(run(), 0);
        ASSERT_GE(machine.frames().size(), 2u);
        EXPECT_EQ(machine.frames()[0].at, 0u);  // the title
        EXPECT_EQ(machine.frames()[1].at, c.drawn);
    }
}

TEST_F(PacedRun, RedrawsAskedForInEveryPassComeTwelveMillisecondsApart) {
    // Forty keys that each ask for a redraw, all waiting from the start.
    machine.gap(0);
    for (int k = 0; k < 40; ++k) machine.key('z');
    machine.gap(20).wait(2000).key('q').key('n');
    ASSERT_EQ(run(), 0);
    std::vector<uint32_t> times;
    for (const auto& f : machine.frames())
        if (f.at > 0 && f.at < 2000) times.push_back(f.at);
    ASSERT_EQ(times.size(), 40u);
    EXPECT_EQ(times[0], 6u);
    for (size_t k = 1; k < times.size(); ++k) EXPECT_LE(times[k] - times[k - 1], 12u);
    // One redraw every 12 ms once the waits have settled.
    EXPECT_NEAR(double(times[39] - times[10]) / 29.0, 12.0, 0.5);
}

TEST_F(PacedRun, AfterAPauseRedrawsCatchUpWithoutWaiting) {
    // The schedule is a second behind when the keys come: they are drawn
    // at once, one per pass.
    machine.gap(0).wait(1000);
    for (int k = 0; k < 10; ++k) machine.key('z');
    machine.gap(20).wait(100).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(framesBetween(machine.frames(), 1000, 1000), 10);
}

TEST_F(PacedRun, PassesWithoutARedrawNeverWait) {
    // A key with no command at 1020 ms, then Esc at 1040, drawn at 1040.
    machine.wait(1000).key('x').key(27).wait(100).key('q').key('n');
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(framesBetween(machine.frames(), 1040, 1040), 1);
}

}  // namespace
}  // namespace editortest
