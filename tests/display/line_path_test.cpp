/*
 * Tests forEachLinePoint by collecting the points it reports into a vector. Named cases fix the
 * exact point sequence for short lines in all directions, including ties and a start off the
 * frame. A property test runs over every pair of points in a 7x7 grid around the origin. It checks
 * the point count, that both ends are included, that each step moves at most one pixel on each
 * axis without repeating a point, and that each point stays within half a pixel of the exact line.
 */
#include "display/line_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/case_name.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Points are kept in the order the callback reports them, so the comparisons also check the
// direction of travel.
Points linePoints(int x0, int y0, int x1, int y1) {
    Points points;
    display::forEachLinePoint(x0, y0, x1, y1, [&](int x, int y) { points.emplace_back(x, y); });
    return points;
}

struct LineCase {
    std::string name;
    int x0, y0, x1, y1;
    Points points;
};

class LinePath : public ::testing::TestWithParam<LineCase> {};

TEST_P(LinePath, GivesThePointsInOrderBothEndsIncluded) {
    const LineCase& c = GetParam();
    EXPECT_EQ(linePoints(c.x0, c.y0, c.x1, c.y1), c.points);
}

// In the cases, a tie at half a pixel goes towards the end point: from (0,0) to (2,1), x = 1 lies
// exactly at y = 0.5 and takes y = 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinePath,
    ::testing::Values(
        LineCase{"one point", 3, 4, 3, 4, {{3, 4}}},
        LineCase{"neighbours", 3, 4, 4, 4, {{3, 4}, {4, 4}}},
        LineCase{"across a row", 0, 2, 5, 2, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        LineCase{"up a column", 1, 3, 1, 0, {{1, 3}, {1, 2}, {1, 1}, {1, 0}}},
        LineCase{"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{"back along a diagonal", 3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
        // Half way the line goes on towards its end.
        LineCase{"two across one down", 0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
        LineCase{"two back one up", 2, 1, 0, 0, {{2, 1}, {1, 0}, {0, 0}}},
        LineCase{"shallow", 0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
        LineCase{"steep", 0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
        LineCase{"steep leftwards", 5, 0, 3, 4, {{5, 0}, {4, 1}, {4, 2}, {3, 3}, {3, 4}}},
        LineCase{"from outside a frame", -2, 1, 2, 1, {{-2, 1}, {-1, 1}, {0, 1}, {1, 1}, {2, 1}}}),
    testsupport::NamedCase{});

// Over every line between points of a small grid: one point per step of
// the longer axis, each touching the one before, each the nearest to the
// exact line.
TEST(LinePathProperties, StepsTouchAndStayNearestToTheExactLine) {
    // The loops cover 7^4 = 2401 lines, the 49 single-point ones included.
    for (int x0 = -3; x0 <= 3; ++x0)
        for (int y0 = -3; y0 <= 3; ++y0)
            for (int x1 = -3; x1 <= 3; ++x1)
                for (int y1 = -3; y1 <= 3; ++y1) {
                    const Points points = linePoints(x0, y0, x1, y1);
                    const int dx = x1 - x0, dy = y1 - y0;
                    const int steps = std::max(std::abs(dx), std::abs(dy));
                    SCOPED_TRACE(testing::Message() << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")");
                    // A line has one point for each step of its longer axis plus its start.
                    ASSERT_EQ(points.size(), static_cast<size_t>(steps + 1));
                    EXPECT_EQ(points.front(), std::make_pair(x0, y0));
                    EXPECT_EQ(points.back(), std::make_pair(x1, y1));
                    for (size_t i = 1; i < points.size(); ++i) {
                        EXPECT_LE(std::abs(points[i].first - points[i - 1].first), 1);
                        EXPECT_LE(std::abs(points[i].second - points[i - 1].second), 1);
                        EXPECT_NE(points[i], points[i - 1]);
                    }
                    // The steps > 0 check skips single-point lines, whose only point was already
                    // checked as both ends.
                    for (int i = 0; i <= steps && steps > 0; ++i) {
                        // Twice the distance to the exact place, in steps.
                        const int offX = 2 * ((points[i].first - x0) * steps - i * dx);
                        const int offY = 2 * ((points[i].second - y0) * steps - i * dy);
                        EXPECT_LE(std::abs(offX), steps) << "step " << i;
                        EXPECT_LE(std::abs(offY), steps) << "step " << i;
                    }
                }
}

}  // namespace
