// What the two editing-session fuzzers share: a byte stream decoded into a
// script of keys, pointer moves, button presses and releases and window
// close requests for the headless machine, a private working directory
// refilled with the same files before every input and current only while an
// input runs, and the pass loop that hands the script to the editor one
// group of events per pass.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/scratch_place.h"
#include "pc/headless/headless_backend.h"
#include "pc/pc.h"

namespace fuzzsession {

[[noreturn]] inline void fail(const char* target, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", target, why.c_str());
    std::abort();
}

// The input, one byte at a time; zeros once it is used up.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// The bytes of a file; empty when there is none.
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// Whether the file holds exactly these bytes. Read through a small buffer:
// a fresh allocation of a whole sheet for every file of every input costs
// more than the comparison, under the address sanitizer.
inline bool fileHolds(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) != bytes.size() || error) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[4096];
    size_t at = 0;
    bool same = true;
    for (ssize_t n; same && (n = ::read(fd, buffer, sizeof buffer)) > 0; at += static_cast<size_t>(n)) {
        const auto got = static_cast<size_t>(n);
        same = at + got <= bytes.size() && bytes.substr(at, got) == std::string_view(buffer, got);
    }
    ::close(fd);
    return same && at == bytes.size();
}

// A directory of the fuzzer's own, made once and removed at the end. It is
// the current directory while an input runs (the editors name their files
// relative to it), and only then: between inputs the fuzzer's own relative
// paths (a corpus folder given on its command line) mean what they meant
// where it was started. Every input starts with exactly the files given to
// reset, so that an input does the same thing however often and after
// whatever it runs.
class Scratch {
public:
    explicit Scratch(const char* tag) : tag_(tag) {
        namespace fs = std::filesystem;
        // The directory the fuzzer was started in, to come back to.
        home_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (home_ < 0) fail(tag, std::string("the current directory cannot be opened: ") + std::strerror(errno));
        // Saves sync their files: a memory file system keeps that cheap.
        const fs::path base = scratchPlace();
        std::string pattern = (base / (std::string(tag) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) fail(tag, "no scratch directory");
        root_ = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        ::close(home_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The scratch directory is the current one while an Inside lives; the
    // directory the fuzzer was started in is again when it ends. (An input
    // that fails leaves it current: libFuzzer writes the input where its
    // artifact paths say, made absolute by artifactsWhereStarted.)
    class Inside {
    public:
        explicit Inside(const Scratch& scratch) : scratch_(scratch) {
            if (::chdir(scratch_.root_.c_str()) != 0) fail(scratch_.tag_, "the scratch directory cannot be entered");
        }
        ~Inside() {
            if (::fchdir(scratch_.home_) != 0) fail(scratch_.tag_, "the directory the fuzzer started in is gone");
        }
        Inside(const Inside&) = delete;
        Inside& operator=(const Inside&) = delete;

    private:
        const Scratch& scratch_;
    };

    struct File {
        std::string path;
        std::string bytes;
    };

    // Makes the directory hold exactly these folders and files. Files that
    // still hold their bytes are left as they are: most inputs change none,
    // and writing them all anew took a good part of every input's time.
    void reset(std::span<const std::string> folders, std::span<const File> files) {
        namespace fs = std::filesystem;
        std::error_code ignored;
        keepOnly(root_, "", folders, files);
        for (const std::string& folder : folders) fs::create_directories(root_ / folder, ignored);
        for (const File& f : files)
            if (!fs::exists(root_ / f.path, ignored))
                std::ofstream(root_ / f.path, std::ios::binary)
                    .write(f.bytes.data(), static_cast<std::streamsize>(f.bytes.size()));
    }

private:
    // A file as it was seen holding its bytes. Any write, truncation,
    // change of mode or replacement by another file changes the inode's
    // change time or its number; one equal stamp spares reading it back.
    struct Stamp {
        dev_t device;
        ino_t inode;
        off_t size;
        struct timespec changed;
        bool operator==(const Stamp& o) const {
            return device == o.device && inode == o.inode && size == o.size &&
                   changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
        }
    };

    const char* tag_;
    int home_ = -1;  // the directory the fuzzer was started in
    std::filesystem::path root_;
    std::map<std::string, std::optional<Stamp>> stamps_;  // by path relative to root_

    static bool stampOf(const std::filesystem::path& path, Stamp& stamp) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return false;
        stamp = {st.st_dev, st.st_ino, st.st_size, st.st_ctim};
        return true;
    }

    // Whether the file at path (relative rel) holds these bytes: by its
    // stamp, or else by reading it. A file that does is stamped when its
    // change time is already past (the clock the times come from ticks
    // coarsely: a write in the same tick could leave the time unchanged).
    bool holds(const std::filesystem::path& path, const std::string& rel, std::string_view bytes) {
        Stamp now;
        if (!stampOf(path, now)) return false;
        // Once made, an entry stays (an input that ends holding more memory
        // than it began with is run again to look for a leak).
        std::optional<Stamp>& known = stamps_[rel];
        if (known && *known == now) return true;
        known.reset();
        if (!fileHolds(path, bytes)) return false;
        struct timespec clock;
        ::clock_gettime(CLOCK_REALTIME_COARSE, &clock);
        if (now.changed.tv_sec < clock.tv_sec ||
            (now.changed.tv_sec == clock.tv_sec && now.changed.tv_nsec < clock.tv_nsec))
            known = now;
        return true;
    }

    // Removes from dir (relative path rel) everything that is not one of
    // the folders, or not one of the files with its bytes.
    void keepOnly(const std::filesystem::path& dir, const std::string& rel, std::span<const std::string> folders,
                  std::span<const File> files) {
        namespace fs = std::filesystem;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(dir, ignored)) {
            const std::string path = rel + entry.path().filename().string();
            const fs::file_status status = entry.symlink_status(ignored);
            const auto has = [&](fs::perms p) { return (status.permissions() & p) == p; };
            if (status.type() == fs::file_type::directory && has(fs::perms::owner_all) &&
                std::find(folders.begin(), folders.end(), path) != folders.end()) {
                keepOnly(entry.path(), path + "/", folders, files);
                continue;
            }
            const auto holdsIt = [&](const File& f) { return f.path == path && holds(entry.path(), path, f.bytes); };
            if (status.type() == fs::file_type::regular && has(fs::perms::owner_read | fs::perms::owner_write) &&
                std::any_of(files.begin(), files.end(), holdsIt))
                continue;
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
            fs::remove_all(entry.path(), ignored);
        }
    }
};

// libFuzzer writes an input that failed, or ran out of time or memory,
// while the input runs, with the scratch directory current. Made absolute
// before libFuzzer reads its flags, the paths it writes such an input to
// name what they named where the fuzzer was started; given none, it writes
// to that directory, as libFuzzer does by default. For LLVMFuzzerInitialize.
inline void artifactsWhereStarted(int* argc, char*** argv) {
    static std::vector<std::string> args;
    static std::vector<char*> pointers;
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    if (error || *argc < 1) return;
    const auto absolute = [&](std::string_view path) {
        return path.starts_with('/') ? std::string(path) : here + "/" + std::string(path);
    };
    constexpr std::string_view kPrefix = "-artifact_prefix=";
    constexpr std::string_view kExact = "-exact_artifact_path=";
    args.assign(*argv, *argv + *argc);
    bool prefixGiven = false;
    for (size_t i = 1; i < args.size() && args[i] != "-ignore_remaining_args=1"; ++i) {
        std::string& arg = args[i];
        if (arg.starts_with(kPrefix)) {
            prefixGiven = true;
            arg = std::string(kPrefix) + absolute(std::string_view(arg).substr(kPrefix.size()));
        } else if (arg.starts_with(kExact) && arg.size() > kExact.size()) {
            arg = std::string(kExact) + absolute(std::string_view(arg).substr(kExact.size()));
        }
    }
    if (!prefixGiven) args.insert(args.begin() + 1, std::string(kPrefix) + absolute(""));
    pointers.clear();
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(args.size());
    *argv = pointers.data();
}

struct Point {
    int x, y;
};

// What an editor's script is made of: the keys it knows (and a few it
// doesn't), the screen positions worth hitting exactly, and the file names
// worth typing into its prompts.
struct Vocabulary {
    std::span<const int> keys;
    std::span<const Point> hotspots;
    std::span<const std::string_view> names;
};

// Characters typed in runs into file-name prompts: never a path separator,
// so every file the editors make stays inside the scratch directory.
constexpr std::string_view kNameCharacters = "abcdefghijklmnopqrstuvwxyz0123456789._-";

// The script of one input. Each event goes into a pass of its own unless its
// step asks to share the pass before it; dialogues read ahead in the script
// as the user would go on typing.
class Script {
public:
    static constexpr uint32_t kGap = 10;  // ms between passes' events
    // More than the editors' histories keep (1,000 steps): a session of
    // single key presses, each an undo step, can make them forget.
    static constexpr size_t kMaxSteps = 1200;
    static constexpr size_t kMaxEvents = 3000;  // keeps the board from growing without end

    explicit Script(pc::HeadlessBackend& machine) : machine_(machine) {}

    void decode(Bytes& in, const Vocabulary& v) {
        for (size_t step = 0; step < kMaxSteps && !in.empty() && events_.size() < kMaxEvents; ++step) {
            const uint8_t op = in.next();
            samePass_ = (op & 0x80) != 0;
            switch ((op & 0x7F) % 16) {
            case 0: case 1: case 2: case 3: case 4:
                key(v.keys[in.next() % v.keys.size()]);
                break;
            case 5: {
                const int x = in.next() * 400 / 256 - 40;  // off every edge too
                const int y = in.next() * 280 / 256 - 40;
                move({x, y});
                break;
            }
            case 6:
                move(v.hotspots[in.next() % v.hotspots.size()]);
                break;
            case 7:
                add(pc::HeadlessBackend::Kind::Press, in.next() % 3);
                break;
            case 8:
                add(pc::HeadlessBackend::Kind::Release, in.next() % 3);
                break;
            case 9: {  // a click on a hotspot
                const Point p = v.hotspots[in.next() % v.hotspots.size()];
                const int button = in.next() % 2;
                move(p);
                add(pc::HeadlessBackend::Kind::Press, button);
                add(pc::HeadlessBackend::Kind::Release, button);
                break;
            }
            case 10: {  // a drag from here to a hotspot
                const int button = in.next() % 2;
                const Point to = v.hotspots[in.next() % v.hotspots.size()];
                add(pc::HeadlessBackend::Kind::Press, button);
                move({(at_.x + to.x) / 2, (at_.y + to.y) / 2});
                move(to);
                add(pc::HeadlessBackend::Kind::Release, button);
                break;
            }
            case 11:
                add(pc::HeadlessBackend::Kind::Close, 0);
                break;
            case 12: {  // a long run of one character: long file names
                const char c = kNameCharacters[in.next() % kNameCharacters.size()];
                for (int n = 1 + in.next() % 64; n > 0 && events_.size() < kMaxEvents; --n) key(c);
                break;
            }
            case 13:  // passes with the pointer resting where it is
                for (int n = 1 + in.next() % 16; n > 0; --n) add(pc::HeadlessBackend::Kind::Move, at_.x, at_.y);
                break;
            case 14: {  // a name typed and entered
                for (char c : v.names[in.next() % v.names.size()]) key(static_cast<unsigned char>(c));
                key('\r');
                break;
            }
            case 15: {  // a nudge of a few pixels
                const int dx = static_cast<int8_t>(in.next()) / 8;
                const int dy = static_cast<int8_t>(in.next()) / 8;
                move({at_.x + dx, at_.y + dy});
                break;
            }
            }
        }
    }

    // Moves the clock to the next group of events, which the coming pass then
    // receives. False when the script has no more.
    bool nextGroup() const {
        const uint32_t now = machine_.now();
        const auto next = firstAfter(now);
        if (next == events_.end()) return false;
        pc::delayMs(next->at - now);
        return true;
    }

    // Whether a character key from `keys` arrived after `from` and up to now.
    bool keyArrivedSince(uint32_t from, std::string_view keys) const {
        const uint32_t now = machine_.now();
        for (auto e = firstAfter(from); e != events_.end() && e->at <= now; ++e)
            if (e->kind == pc::HeadlessBackend::Kind::Char && keys.find(static_cast<char>(e->a)) != std::string_view::npos)
                return true;
        return false;
    }

private:
    pc::HeadlessBackend& machine_;
    std::vector<pc::HeadlessBackend::Event> events_;
    uint32_t time_ = 0;
    bool samePass_ = false;
    Point at_{160, 100};  // where the pointer was last sent

    // The first event later than t (the events are in time order).
    std::vector<pc::HeadlessBackend::Event>::const_iterator firstAfter(uint32_t t) const {
        return std::upper_bound(events_.begin(), events_.end(), t,
                                [](uint32_t at, const pc::HeadlessBackend::Event& e) { return at < e.at; });
    }

    void add(pc::HeadlessBackend::Kind kind, int a, int b = 0) {
        if (!samePass_ || events_.empty()) time_ += kGap;
        samePass_ = false;  // only the step's first event may share a pass
        const pc::HeadlessBackend::Event e{time_, kind, a, b};
        events_.push_back(e);
        machine_.add(e);
    }
    void key(int code) {
        if (code >= 256)
            add(pc::HeadlessBackend::Kind::Extended, code - 256);
        else
            add(pc::HeadlessBackend::Kind::Char, code);
    }
    void move(Point p) {
        at_ = {std::clamp(p.x, -100, 420), std::clamp(p.y, -100, 300)};
        add(pc::HeadlessBackend::Kind::Move, at_.x, at_.y);
    }
};

// The content an editor's history starts from, for the walk back through
// every step at the end of a session: as a load or new left it, or as all
// steps undone left it. It is taken after a pass that leaves the history
// there with no step open, when that pass came there, emptied the history
// or made it forget a step; a pass that stayed there leaves the content as
// it was (taking it after every pass cost more than the rest of the checks).
// A load or new while a button is held empties the history under a step
// already open or made in the same pass: that start was never seen. The
// history keeps its last kMaxSteps steps: once it forgets the oldest, what
// undo can reach no longer goes back to the start. Either way the start is
// unknown until all steps are undone again.
template <typename Content>
class HistoryStart {
public:
    explicit HistoryStart(const char* target) : target_(target) {}

    // A new session: nothing is known.
    void restart() {
        known_ = false;
        wasAtStart_ = false;
    }

    // After a pass. take(content) fills content with the editor's as it is.
    template <typename History, typename Take>
    void afterPass(const History& history, Take take) {
        if (history.undoCount() + history.redoCount() > History::kMaxSteps)
            fail(target_, "the history holds more steps than it keeps");
        const bool atStart = history.undoCount() == 0 && !history.stepOpen();
        const bool emptied = history.resetCount() != resets_;
        const bool forgot = history.forgottenCount() != forgotten_;
        resets_ = history.resetCount();
        forgotten_ = history.forgottenCount();
        if (atStart && (emptied || forgot || !wasAtStart_ || !known_)) {
            take(content_);
            known_ = true;
        } else if (emptied || forgot) {
            known_ = false;
        }
        wasAtStart_ = atStart;
    }

    // The start, or null when it is unknown.
    const Content* content() const { return known_ ? &content_ : nullptr; }

private:
    const char* target_;
    Content content_{};
    size_t resets_ = 0;
    size_t forgotten_ = 0;
    bool known_ = false;
    bool wasAtStart_ = false;
};

// Runs the editor's passes over the whole script, checking after each.
// pass answers false when the editor ended (its quit went through). A few
// passes follow the script: keys still waiting, a pointer resting on an
// edge. A dialogue waiting for more than the script gives ends the input
// there, in the middle of its command, where no pass has ended to check.
template <typename Pass, typename Check>
void runPasses(const Script& script, Pass pass, Check check) {
    int tail = 3;
    try {
        for (;;) {
            if (!script.nextGroup() && !pc::machine().keyWaiting() && tail-- == 0) return;
            if (!pass()) return;
            check();
        }
    } catch (const pc::ScriptEnded&) {
    }
}

}  // namespace fuzzsession
