#pragma once
// The shell history's file, shared by every zu in front of a shell at once:
// one record per line, newest last. A record's newlines (a multi-line
// command) are written as carriage returns, which no line typed at zu's
// editor holds, so files of one line per line read as before. Each entry is
// appended with one write under the file's lock, which a trim holds too
// while it rewrites the file through a temporary of its own process, so no
// session's line is lost between another's read and rename. Only a regular
// file is opened (without blocking) and read, up to a bound; a FIFO, device
// or folder in its place reads as an error and takes no line.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zu::shell {

class HistoryFile {
public:
    // More records than this, and the next append trims the file back to
    // the newest Capacity of them.
    static constexpr std::size_t Capacity = 1000;
    static constexpr std::size_t TrimSlack = 100;

    explicit HistoryFile(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    // The records, oldest first; false when the file is there but cannot be
    // read. A missing file has none.
    bool Read(std::vector<std::string>& records);
    // Whether the file may have changed since the last Read or Append.
    bool Changed() const;
    // false when it could not be written (the entry then stays in memory only).
    bool Append(std::string_view entry);
    // Back to the newest Capacity records; false when it could not be.
    bool Trim();
    // Temporaries left by a zu that was killed between writing and renaming.
    void RemoveStaleTemporaries() const;

private:
    struct Stamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        long long modified = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const struct stat& status);
    bool ReadLocked(int fd, std::vector<std::string>& records);
    bool Rewrite(const std::vector<std::string>& records);

    std::string path_;
    Stamp seen_;
    std::size_t records_ = 0;  // in the file as last seen
};

// A record's bytes and back.
std::string EncodeRecord(std::string_view entry);
std::string DecodeRecord(std::string_view record);

}  // namespace zu::shell
