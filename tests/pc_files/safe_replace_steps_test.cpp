// The safe replace in its two steps and through symbolic links: a finished
// file waits whole under its temporary name until it is published, and is
// noted for signals until then; a link given as the file, dangling or not,
// stays a link and the file it leads to gets the content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pc/dos_file.h"
#include "pc/temporary_files.h"
#include "tests/pc_files/scratch_dir.h"
#include "tests/support/case_name.h"

namespace {

namespace fs = std::filesystem;

// Writes the content into a safe replace of the path and finishes it.
void finishNew(pc::SafeReplace& file, const std::string& path, const std::string& content) {
    ASSERT_TRUE(file.open(path));
    ASSERT_TRUE(file.write(content.data(), content.size()));
    ASSERT_TRUE(file.finish());
}

TEST(SafeReplaceSteps, AFinishedFileWaitsWholeUnderItsTemporaryNameUntilPublished) {
    ScratchDir dir;
    dir.write("board", "the old board");
    pc::SafeReplace file;
    finishNew(file, dir.path("board"), "the new board");

    EXPECT_EQ(dir.read("board"), "the old board");
    ASSERT_FALSE(file.temporary().empty());
    EXPECT_EQ(fs::path(file.temporary()).parent_path(), fs::path(dir.path("board")).parent_path());
    EXPECT_EQ(dir.read(fs::path(file.temporary()).filename().string()), "the new board")
        << "synced and closed with every byte";

    ASSERT_TRUE(file.publish());
    EXPECT_EQ(dir.read("board"), "the new board");
    EXPECT_TRUE(file.temporary().empty());
    EXPECT_EQ(dir.names(), std::vector<std::string>{"board"});
    EXPECT_FALSE(file.publish()) << "once only";
}

TEST(SafeReplaceSteps, AFinishedFileAbandonedOrDestroyedLeavesTheOldOneAndNoTemporary) {
    ScratchDir dir;
    dir.write("board", "the old board");
    {
        pc::SafeReplace file;
        finishNew(file, dir.path("board"), "new");
        file.abandon();
        EXPECT_FALSE(file.publish());
        EXPECT_EQ(dir.names(), std::vector<std::string>{"board"});
    }
    {
        pc::SafeReplace file;
        finishNew(file, dir.path("board"), "new");
    }
    EXPECT_EQ(dir.names(), std::vector<std::string>{"board"});
    EXPECT_EQ(dir.read("board"), "the old board");
}

// What a signal handler removes: the temporary from its making until its
// rename, never the file it became.
TEST(SafeReplaceSteps, TheTemporaryIsNotedUntilItIsRenamed) {
    ScratchDir dir;
    dir.write("board", "the old board");
    pc::SafeReplace file;
    ASSERT_TRUE(file.open(dir.path("board")));
    ASSERT_TRUE(file.write("new", 3));
    ASSERT_EQ(dir.names().size(), 2u) << "the temporary is there";
    pc::removeTemporaries();
    EXPECT_EQ(dir.names(), std::vector<std::string>{"board"}) << "removed as a signal would remove it";
    EXPECT_FALSE(file.commit()) << "its rename finds nothing";
    EXPECT_EQ(dir.read("board"), "the old board");

    pc::SafeReplace second;
    finishNew(second, dir.path("board"), "newer");
    ASSERT_TRUE(second.publish());
    pc::removeTemporaries();
    EXPECT_EQ(dir.read("board"), "newer") << "a published file is no temporary";
}

// ---- Symbolic links --------------------------------------------------------

struct LinkCase {
    const char* name;
    // Links (name -> target, as stored) made in the folder, in this order;
    // the files and folders given exist beforehand.
    std::vector<std::pair<std::string, std::string>> links;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    const char* written;  // the name written through
    const char* gets;     // the file that gets the content; nullptr: open fails
    int error;            // when open fails: why
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

// A target written as "@/x" is the absolute path of x in the folder.
std::string stored(const ScratchDir& dir, const std::string& target) {
    return target.rfind("@/", 0) == 0 ? dir.path(target.substr(2)) : target;
}

class SafeReplaceLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SafeReplaceLink, TheLinkStaysAndTheFileItLeadsToGetsTheContent) {
    const LinkCase& c = GetParam();
    ScratchDir dir;
    for (const std::string& folder : c.folders) fs::create_directory(dir.path(folder));
    for (const std::string& file : c.files) dir.write(file, "old " + file);
    for (const auto& [name, target] : c.links) fs::create_symlink(stored(dir, target), dir.path(name));
    const auto before = [&] {
        std::vector<std::string> all = dir.names();
        for (const std::string& folder : c.folders)
            for (const auto& entry : fs::directory_iterator(dir.path(folder)))
                all.push_back(folder + "/" + entry.path().filename().string());
        return all;
    };
    const std::vector<std::string> namesBefore = before();

    pc::SafeReplace file;
    const pc::FileOutcome opened = file.open(dir.path(c.written));
    if (!c.gets) {
        ASSERT_FALSE(opened);
        EXPECT_EQ(opened.error().number, c.error) << opened.error();
        EXPECT_EQ(before(), namesBefore);
    } else {
        ASSERT_TRUE(opened) << opened.error();
        ASSERT_TRUE(file.write("new", 3));
        const pc::FileOutcome committed = file.commit();
        ASSERT_TRUE(committed) << committed.error();
        EXPECT_EQ(dir.read(c.gets), "new");
        std::vector<std::string> expected = namesBefore;
        if (std::find(expected.begin(), expected.end(), c.gets) == expected.end()) expected.push_back(c.gets);
        std::vector<std::string> now = before();
        std::sort(expected.begin(), expected.end());
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, expected) << "only the file led to is new; no temporary is left";
    }
    for (const auto& [name, target] : c.links) {
        ASSERT_TRUE(fs::is_symlink(dir.path(name))) << name << " is still a link";
        EXPECT_EQ(fs::read_symlink(dir.path(name)).string(), stored(dir, target)) << name << " leads where it led";
    }
}

const LinkCase kLinkCases[] = {
    {"to a file beside it", {{"link", "real"}}, {"real"}, {}, "link", "real", 0},
    {"dangling, beside it", {{"link", "real"}}, {}, {}, "link", "real", 0},
    {"dangling, absolute", {{"link", "@/real"}}, {}, {}, "link", "real", 0},
    {"dangling, into a folder", {{"link", "sub/real"}}, {}, {"sub"}, "link", "sub/real", 0},
    {"dangling, read from the link's own folder", {{"sub/link", "../real"}}, {}, {"sub"}, "sub/link", "real", 0},
    {"a chain of links, the last dangling",
     {{"sub/last", "real"}, {"middle", "sub/last"}, {"link", "middle"}},
     {},
     {"sub"},
     "link",
     "sub/real",
     0},
    {"a chain of links to a file", {{"middle", "real"}, {"link", "middle"}}, {"real"}, {}, "link", "real", 0},
    {"a loop", {{"a", "b"}, {"b", "a"}}, {}, {}, "a", nullptr, ELOOP},
    {"dangling into a missing folder", {{"link", "nowhere/real"}}, {}, {}, "link", nullptr, ENOENT},
    {"to a folder", {{"link", "sub"}}, {}, {"sub"}, "link", nullptr, EISDIR},
};

INSTANTIATE_TEST_SUITE_P(Links, SafeReplaceLink, ::testing::ValuesIn(kLinkCases), testsupport::NamedCase{});

// The host follows at most 40 links: a chain of 40 is written through, one
// of 41 refused as the host would refuse it.
TEST(SafeReplaceLinks, AChainLongerThanTheHostFollowsIsRefused) {
    for (const int links : {40, 41}) {
        ScratchDir dir;
        for (int i = 0; i < links; ++i)
            fs::create_symlink(i + 1 == links ? "real" : "l" + std::to_string(i + 1), dir.path("l" + std::to_string(i)));
        pc::SafeReplace file;
        const pc::FileOutcome opened = file.open(dir.path("l0"));
        EXPECT_EQ(static_cast<bool>(opened), links == 40) << links;
        if (opened) {
            ASSERT_TRUE(file.write("new", 3) && file.commit());
            EXPECT_EQ(dir.read("real"), "new");
        } else {
            EXPECT_EQ(opened.error(), (pc::FileError{pc::FileStep::kLook, ELOOP, {}}));
            EXPECT_FALSE(fs::exists(dir.path("real")));
        }
    }
}

}  // namespace
