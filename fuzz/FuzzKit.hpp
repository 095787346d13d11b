#pragma once
// What the fuzz targets share: a failed check that names itself, input bytes
// read one at a time, and scratch folders on the host.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace zu::fuzz {

[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    __builtin_trap();
}

inline void Require(bool condition, const char* what) {
    if (!condition) Fail(what);
}

// The fuzzer's bytes, read from the front; an exhausted input reads as 0.
class ByteStream {
public:
    ByteStream(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::size_t Left() const { return Empty() ? 0 : size_ - at_; }
    std::uint8_t Next() { return Empty() ? 0 : data_[at_++]; }
    // Bytes up to the next 0 (taken, not returned) or the end.
    std::string Field() {
        std::string s;
        while (!Empty()) {
            std::uint8_t b = Next();
            if (b == 0) break;
            s.push_back(static_cast<char>(b));
        }
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A folder of its own for the life of the fuzzing process, in memory where
// the host has a memory file system: every input builds and removes files.
class ScratchFolder {
public:
    explicit ScratchFolder(const char* name) {
        std::random_device rd;
        path_ = Base() / (std::string("zu-fuzz-") + name + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
        path_ = std::filesystem::canonical(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        MakeWritable(path_);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Empties a folder of the scratch folder, or makes it.
    static void Empty(const std::filesystem::path& folder) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        MakeWritable(folder);
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            std::filesystem::remove_all(it->path(), ec);
    }

private:
    static std::filesystem::path Base() {
        std::error_code ec;
        const std::filesystem::path memory = "/dev/shm";
        if (std::filesystem::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0) return memory;
        return std::filesystem::temp_directory_path();
    }

    // A DOS read-only attribute clears write bits; removal needs them back.
    static void MakeWritable(const std::filesystem::path& folder) {
        namespace fs = std::filesystem;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }

    std::filesystem::path path_;
};

}  // namespace zu::fuzz
