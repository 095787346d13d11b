#include "shell/line/HistoryFile.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "files/HostFiles.hpp"
#include "terminal/WriteAll.hpp"

namespace zu::shell {

namespace {
namespace fs = std::filesystem;

constexpr char RecordEnd = '\n';
constexpr char StoredNewline = '\r';
constexpr std::string_view TemporaryEnd = ".tmp";

// Far above Capacity lines of any length typed at a prompt; of a file
// longer than this only its end is read.
constexpr off_t ReadBound = 8 << 20;

// Only a regular file; one others could read is made this user's alone.
int OpenRegular(const std::string& path, int flags) {
    int fd = OpenRegularFile(path.c_str(), flags);
    struct stat opened {};
    if (fd >= 0 && fstat(fd, &opened) == 0 && (opened.st_mode & 077) != 0) fchmod(fd, opened.st_mode & 0600);
    return fd;
}

// The file itself, opened and locked; every reader and writer holds the
// lock while it looks, so an append is never seen half written and a trim
// never renames over one. A trim's rename leaves the old file to whoever
// waited for it: opened again until the file locked is the one the name
// stands for.
class LockedFile {
public:
    LockedFile(const std::string& path, int flags) {
        for (int tries = 0; tries < 100; ++tries) {
            fd_ = OpenRegular(path, flags);
            if (fd_ < 0) return;
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
            struct stat opened {};
            struct stat named {};
            if (fstat(fd_, &opened) == 0 && stat(path.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
                opened.st_dev == named.st_dev)
                return;
            close(fd_);
        }
        fd_ = -1;
    }
    ~LockedFile() {
        if (fd_ >= 0) close(fd_);  // and the lock goes with it
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
};

bool ReadAll(int fd, std::string& bytes) {
    char chunk[16384];
    while (bytes.size() < static_cast<std::size_t>(ReadBound)) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

// The newest records: past the bound, from the first whole one in the
// file's last ReadBound bytes.
bool ReadEnd(int fd, off_t size, std::string& bytes) {
    off_t start = size > ReadBound ? size - ReadBound : 0;
    if (lseek(fd, start, SEEK_SET) != start || !ReadAll(fd, bytes)) return false;
    std::size_t cut = start > 0 ? bytes.find(RecordEnd) : std::string::npos;
    if (start > 0) bytes.erase(0, cut == std::string::npos ? cut : cut + 1);
    return true;
}

void SplitRecords(std::string_view bytes, std::vector<std::string>& records) {
    while (!bytes.empty()) {
        std::size_t end = bytes.find(RecordEnd);
        std::string_view record = bytes.substr(0, end);
        if (!record.empty()) records.push_back(DecodeRecord(record));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
}

void SyncFolder(const std::string& path) {
    int fd = open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool ProcessGone(pid_t pid) { return pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH); }

}  // namespace

std::string EncodeRecord(std::string_view entry) {
    std::string record(entry);
    std::replace(record.begin(), record.end(), '\n', StoredNewline);
    record += RecordEnd;
    return record;
}

std::string DecodeRecord(std::string_view record) {
    std::string entry(record);
    std::replace(entry.begin(), entry.end(), StoredNewline, '\n');
    return entry;
}

HistoryFile::Stamp HistoryFile::StampOf(const struct stat& status) {
    return {status.st_dev, status.st_ino, status.st_size,
            static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec};
}

bool HistoryFile::Read(std::vector<std::string>& records) {
    LockedFile file(path_, O_RDONLY);
    return ReadLocked(file.Fd(), records);
}

bool HistoryFile::ReadLocked(int fd, std::vector<std::string>& records) {
    records.clear();
    if (fd < 0) {
        seen_ = {};
        records_ = 0;
        return errno == ENOENT;
    }
    std::string bytes;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !ReadEnd(fd, status.st_size, bytes)) return false;
    SplitRecords(bytes, records);
    seen_ = StampOf(status);
    records_ = records.size();
    return true;
}

bool HistoryFile::Changed() const {
    struct stat status {};
    if (stat(path_.c_str(), &status) != 0) return seen_.size >= 0;
    return !(StampOf(status) == seen_);
}

bool HistoryFile::Append(std::string_view entry) {
    std::string record = EncodeRecord(entry);
    bool written = false;
    {
        LockedFile file(path_, O_RDWR | O_APPEND | O_CREAT);
        if (file.Fd() < 0) return false;
        struct stat before {};
        struct stat after {};
        bool known = fstat(file.Fd(), &before) == 0 && StampOf(before) == seen_;
        // A file whose last line has no end (made by hand, or cut short)
        // keeps that line to itself.
        char last = RecordEnd;
        if (before.st_size > 0 && pread(file.Fd(), &last, 1, before.st_size - 1) == 1 && last != RecordEnd)
            record.insert(record.begin(), RecordEnd);
        // One write, under the lock: no other session's bytes come between its own.
        ssize_t n = write(file.Fd(), record.data(), record.size());
        written = n == static_cast<ssize_t>(record.size());
        if (n > 0 && !written && ftruncate(file.Fd(), before.st_size) != 0) known = false;
        // Other sessions' lines since the last read are counted at the next;
        // a trim reads the file and counts anew.
        if (written) ++records_;
        if (written && known && fstat(file.Fd(), &after) == 0) seen_ = StampOf(after);
    }
    if (written && records_ > Capacity + TrimSlack) Trim();
    return written;
}

// Lines of other sessions it reads are still to be read by the history:
// unless the file was as last read, it counts as changed afterwards.
bool HistoryFile::Trim() {
    LockedFile file(path_, O_RDONLY);
    struct stat status {};
    bool current = file.Fd() >= 0 && fstat(file.Fd(), &status) == 0 && StampOf(status) == seen_;
    std::vector<std::string> records;
    bool trimmed = ReadLocked(file.Fd(), records);
    if (trimmed && records.size() > Capacity) {
        records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(Capacity));
        trimmed = Rewrite(records);
    }
    if (!current) seen_ = {};
    return trimmed;
}

// Through PATH.PID.tmp and a rename, so a crash leaves the old file or the
// new one whole. Called with the lock held, after a read under it.
bool HistoryFile::Rewrite(const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& record : records) bytes += EncodeRecord(record);
    std::string temporary = path_ + "." + std::to_string(getpid()) + std::string(TemporaryEnd);
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = terminal::WriteAll(fd, bytes) && fsync(fd) == 0;
    struct stat status {};
    written = fstat(fd, &status) == 0 && written;
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary.c_str(), path_.c_str()) == 0) {
        SyncFolder(path_);
        seen_ = StampOf(status);
        records_ = records.size();
        return true;
    }
    unlink(temporary.c_str());
    return false;
}

void HistoryFile::RemoveStaleTemporaries() const {
    fs::path file(path_);
    std::string prefix = file.filename().string() + ".";
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), ec)) {
        std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(TemporaryEnd)) continue;
        std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - TemporaryEnd.size());
        if (digits.empty() || digits.size() > 9 ||
            !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        if (ProcessGone(static_cast<pid_t>(std::stol(digits)))) fs::remove(entry.path(), ec);
    }
}

}  // namespace zu::shell
