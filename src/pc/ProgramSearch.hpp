#pragma once
// Where the command interpreter finds the program a command word names. The
// interpreter runs what this finds, and zu's failure check blames a word only
// when this finds nothing, so the two cannot disagree. Each asks DOS in its
// own way whether a file is there.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace zu::pc {

// A DOS path of at most 127 characters, held without the heap.
class ProgramPath {
public:
    static constexpr std::size_t Capacity = 127;
    // False, and nothing changes, when the parts do not fit.
    bool Assign(std::string_view directory, std::string_view file, std::string_view extension);
    std::string_view View() const { return {bytes_.data(), length_}; }

private:
    std::array<char, Capacity> bytes_{};
    std::size_t length_ = 0;
};

// "Is there a file (not a directory) of this path?", borrowed from the caller.
class FileTest {
public:
    template <typename Probe>
    FileTest(const Probe& probe)  // NOLINT: made implicitly from a lambda
        : probe_(&probe),
          call_([](const void* p, std::string_view path) { return (*static_cast<const Probe*>(p))(path); }) {}
    bool operator()(std::string_view path) const { return call_(probe_, path); }

private:
    const void* probe_;
    bool (*call_)(const void*, std::string_view);
};

// With a drive or directory in the name, only there; else in the current
// directory, each directory of searchPath (PATH's text) and last the
// interpreter's own (that of comspec, COMSPEC's text), so that its programs
// on drive Z: are always found. In each directory .COM, .EXE and .BAT in
// that order; a name with an extension must have one of them. No program is
// run by a wildcard name.
std::optional<ProgramPath> FindProgram(std::string_view name, std::string_view searchPath, std::string_view comspec,
                                       FileTest exists);

}  // namespace zu::pc
