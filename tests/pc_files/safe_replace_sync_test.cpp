// A saved file survives a power cut: the safe replace syncs the new file
// with all of its bytes before the rename makes it the file, and the folder
// after it, so that the rename is on the disk too. Seen through the calls
// themselves (which file each sync was given, how much it held then, and
// their order), as no test can cut the power.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pc/dos_file.h"
#include "pc/file_calls.h"
#include "tests/pc_files/scratch_dir.h"
#include "tests/support/case_name.h"

namespace {

// What the host was asked to do, in order, with what each call was given.
class RecordedCalls final : public pc::FileCalls {
public:
    struct Call {
        std::string what;  // "sync file", "sync folder", "rename"
        ino_t inode = 0;   // the file or folder synced, or the file renamed
        off_t size = 0;    // the file's size then
        std::string to;    // rename: the new name
    };
    std::vector<Call> calls;
    bool failSync = false;

    RecordedCalls() { pc::useFileCalls(this); }
    ~RecordedCalls() override { pc::useFileCalls(nullptr); }

    int sync(int fd) override {
        struct stat info {};
        if (::fstat(fd, &info) != 0) ADD_FAILURE() << "sync of a descriptor that is not open";
        calls.push_back({S_ISDIR(info.st_mode) ? "sync folder" : "sync file", info.st_ino, info.st_size, {}});
        if (failSync && !S_ISDIR(info.st_mode)) {
            errno = EIO;
            return -1;
        }
        return FileCalls::sync(fd);
    }
    int startWriting(int fd, int64_t from, int64_t count) override {
        struct stat info {};
        if (::fstat(fd, &info) != 0) ADD_FAILURE() << "writing started on a descriptor that is not open";
        calls.push_back({"start writing", info.st_ino, info.st_size, {}});
        started.emplace_back(from, count);
        return FileCalls::startWriting(fd, from, count);
    }
    std::vector<std::pair<int64_t, int64_t>> started;  // from, count
    int rename(const char* from, const char* to) override {
        struct stat info {};
        if (::stat(from, &info) != 0) ADD_FAILURE() << "rename of " << from << ", which is not there";
        calls.push_back({"rename", info.st_ino, info.st_size, to});
        return FileCalls::rename(from, to);
    }

    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const Call& c : calls) names.push_back(c.what);
        return names;
    }
};

ino_t inodeOf(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

struct SaveCase {
    const char* name;
    bool replacing;     // a file of that name is there before
    std::size_t bytes;  // more than one write buffer's worth, or less
};
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SafeReplaceSync : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SafeReplaceSync, TheWholeFileIsSyncedBeforeTheRenameAndTheFolderAfter) {
    const SaveCase c = GetParam();
    ScratchDir dir;
    if (c.replacing) dir.write("board", "the old board");
    std::string content;
    for (std::size_t i = 0; i < c.bytes; ++i) content += static_cast<char>('a' + i % 26);

    RecordedCalls host;
    pc::SafeReplace file;
    ASSERT_TRUE(file.open(dir.path("board")));
    ASSERT_TRUE(file.write(content.data(), content.size()));
    EXPECT_TRUE(host.calls.empty()) << "nothing is synced or renamed before commit";
    ASSERT_TRUE(file.commit());

    ASSERT_EQ(host.order(), (std::vector<std::string>{"sync file", "rename", "sync folder"}));
    const auto& synced = host.calls[0];
    const auto& renamed = host.calls[1];
    const auto& folder = host.calls[2];
    EXPECT_EQ(synced.inode, inodeOf(dir.path("board"))) << "the file synced is the one that became the board";
    EXPECT_EQ(synced.size, static_cast<off_t>(c.bytes)) << "every byte was written before the sync";
    EXPECT_EQ(renamed.inode, synced.inode) << "the file renamed is the one synced";
    EXPECT_EQ(renamed.to, dir.path("board"));
    EXPECT_EQ(folder.inode, inodeOf(dir.path())) << "the folder synced is the board's";
    EXPECT_EQ(dir.read("board"), content);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"board"});
}

INSTANTIATE_TEST_SUITE_P(Saves, SafeReplaceSync,
                         ::testing::Values(SaveCase{"a new small file", false, 10},
                                           SaveCase{"a small file replacing one", true, 10},
                                           SaveCase{"a file of several write buffers", true, 200'000}),
                         testsupport::NamedCase{});

// A long file: the disk is started on each 8 MiB as it is written, in order
// and without a gap, before the sync that waits for the whole.
TEST(SafeReplaceWriteBehind, ALongFileIsStartedOnAsItIsWrittenThenSynced) {
    constexpr int64_t kStep = int64_t{8} << 20;
    ScratchDir dir;
    std::string content(static_cast<std::size_t>(2 * kStep + kStep / 2), '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    RecordedCalls host;
    pc::SafeReplace file;
    ASSERT_TRUE(file.open(dir.path("board")));
    // In pieces the size of a line, as the board is written.
    for (std::size_t at = 0; at < content.size(); at += 49)
        ASSERT_TRUE(file.write(content.data() + at, std::min<std::size_t>(49, content.size() - at)));
    ASSERT_TRUE(file.commit());

    ASSERT_EQ(host.order(), (std::vector<std::string>{"start writing", "start writing", "sync file", "rename", "sync folder"}));
    int64_t next = 0;
    for (std::size_t i = 0; i < host.started.size(); ++i) {
        const auto [from, count] = host.started[i];
        EXPECT_EQ(from, next) << "start " << i;
        EXPECT_GE(count, kStep);
        EXPECT_LE(from + count, host.calls[i].size) << "only bytes already written";
        next = from + count;
    }
    EXPECT_EQ(host.calls[0].inode, host.calls[2].inode) << "on the file then synced";
    EXPECT_EQ(dir.read("board"), content);
}

TEST(SafeReplaceSyncFailure, AFileThatCannotBeSyncedIsNotRenamedAndTheOldOneStays) {
    ScratchDir dir;
    dir.write("board", "the old board");
    RecordedCalls host;
    host.failSync = true;
    pc::SafeReplace file;
    ASSERT_TRUE(file.open(dir.path("board")));
    ASSERT_TRUE(file.write("new", 3));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), (pc::FileError{pc::FileStep::kSync, EIO, {}})) << "the reason is the sync's";
    EXPECT_EQ(host.order(), std::vector<std::string>{"sync file"});
    EXPECT_EQ(dir.read("board"), "the old board");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"board"}) << "the new file is removed";
}

}  // namespace
