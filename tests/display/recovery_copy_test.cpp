// When the recovery copy is written, followed on a timeline of edits: a
// pass of the main loop every 5 ms of the machine's clock, each key an edit
// that changes the document, and the copy's file looked at after each pass.
// A copy goes out when the user pauses, at most once an interval; a change
// that waits a whole interval goes out even while the editing goes on.
#include "display/recovery_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pc/headless/headless_backend.h"
#include "tests/pc_files/scratch_dir.h"
#include "tests/support/case_name.h"

namespace {

constexpr uint32_t kInterval = 10'000;
// The pause in the editing that counts as idle.
constexpr uint32_t kQuiet = 2'000;
constexpr uint32_t kPassEvery = 5;

// A copy that appeared: when, and which version of the document it holds
// (the number of edits made until then).
struct Copy {
    uint32_t at;
    int version;
    bool operator==(const Copy&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Copy& c) {
    return out << "version " << c.version << " at " << c.at << " ms";
}

// Edits every half second, from `from` to `to` (ms): no pause among them is
// long enough to count as idle.
std::vector<uint32_t> editingWithoutAPause(uint32_t from, uint32_t to) {
    std::vector<uint32_t> times;
    for (uint32_t t = from; t <= to; t += 500) times.push_back(t);
    return times;
}

// How the loop spends the time between passes.
enum class Passes {
    kEvery5Ms,
    // Resting until the copy's named moment or the next edit, whichever
    // is first (an editor's loop that sleeps until input or its work).
    kRestingUntilDue,
};

// The copies that appear until `until`, for edits at these times.
std::vector<Copy> copiesFor(const std::vector<uint32_t>& edits, uint32_t until, Passes passes = Passes::kEvery5Ms) {
    static_assert(kQuiet > 500, "the editing without a pause must have no idle pause");
    ScratchDir dir;
    const std::string path = dir.path("board.recover");
    pc::HeadlessBackend machine;
    for (const uint32_t at : edits) machine.add({at, pc::HeadlessBackend::Kind::Char, 'x'});
    pc::useBackend(&machine);

    display::RecoveryCopy recovery(kInterval);
    int version = 0;
    const display::RecoveryCopy::Writer writer = [&version](pc::ByteSink& sink) {
        const std::string content = "version " + std::to_string(version);
        return sink.write(content.data(), content.size());
    };
    std::vector<Copy> copies;
    std::string onDisk;
    for (uint32_t now = 0; now <= until; now = pc::clockMs()) {
        machine.pump(pc::machine(), false);
        while (pc::machine().takeKey() >= 0) ++version;
        recovery.pass(path, version > 0, writer);
        const std::string seen = std::filesystem::exists(path) ? dir.read("board.recover") : "";
        if (seen != onDisk) {
            onDisk = seen;
            copies.push_back({now, std::stoi(seen.substr(seen.find(' ') + 1))});
        }
        uint32_t next = now + kPassEvery;
        if (passes == Passes::kRestingUntilDue) {
            next = until + 1;
            for (const uint32_t at : edits) {
                if (at > now) {
                    next = at;
                    break;
                }
            }
            const std::optional<uint32_t> due = recovery.nextDueAt();
            if (version == 0) {
                EXPECT_FALSE(due) << "nothing to copy, yet a moment named at " << now << " ms";
            }
            if (due && *due < next) next = *due;
            if (next <= now) {
                ADD_FAILURE() << "the moment named at " << now << " ms is " << next << " ms";
                break;
            }
        }
        pc::delayMs(next - now);
    }
    pc::useBackend(nullptr);
    return copies;
}

std::vector<uint32_t> joined(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct TimelineCase {
    const char* name;
    std::vector<uint32_t> edits;
    uint32_t until;
    std::vector<Copy> copies;
};
void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.name; }

class RecoveryCopyTimeline : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(RecoveryCopyTimeline, CopiesAppearWhenTheyShould) {
    const TimelineCase& c = GetParam();
    EXPECT_EQ(copiesFor(c.edits, c.until), c.copies);
}

// A loop that wakes only for input and at the moment the copy names sees
// every copy at the very time a constantly looking one does.
TEST_P(RecoveryCopyTimeline, ALoopRestingUntilTheNamedMomentMissesNone) {
    const TimelineCase& c = GetParam();
    EXPECT_EQ(copiesFor(c.edits, c.until, Passes::kRestingUntilDue), c.copies);
}

// Every case starts with an edit at 100 ms and its copy, an interval after
// the start (the start counts as a copy).
INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryCopyTimeline,
    ::testing::Values(
        // The second edit's pause is long enough from 12,100 on, but the
        // last copy was at 10,000.
        TimelineCase{"a pause waits for an interval since the last copy", {100, 10'100}, 25'000,
                     {{kInterval, 1}, {2 * kInterval, 2}}},
        // Editing from 15,250 on, never pausing: not copied at 20,000 (an
        // interval since the last copy), but once its first change has
        // waited an interval, at 25,250 (with the edit made then, the
        // 22nd); the rest an interval later, the editing having stopped.
        TimelineCase{"editing without a pause is copied once its first change has waited an interval",
                     joined({100}, editingWithoutAPause(15'250, 25'750)), 40'000,
                     {{kInterval, 1}, {25'250, 22}, {35'250, 23}}},
        // Editing from 15,250 to 21,250, then a pause: copied when the pause
        // has lasted long enough, before the first change's interval is up.
        TimelineCase{"a pause after editing lets the copy out", joined({100}, editingWithoutAPause(15'250, 21'250)),
                     30'000, {{kInterval, 1}, {21'250 + kQuiet, 14}}},
        TimelineCase{"nothing is copied without an edit", {}, 25'000, {}}),
    testsupport::NamedCase{});

}  // namespace
