#pragma once
// A machine for tests: a temporary folder as drive C:, keys typed from a list,
// and a guest context for calling zu's code directly.
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "machine/Machine.hpp"
#include "platform/Platform.hpp"

namespace zu::test {

// Hands over queued keys one at a time; the run ends when none are left.
class ScriptedFace final : public machine::Face {
public:
    bool WaitForKey(machine::KeyQueue& keys) override;
    bool PollKey(machine::KeyQueue& keys, unsigned repeated) override;
    void Add(machine::Key key) { pending.push_back(key); }
    void Type(std::string_view text);  // printable characters, Enter as '\r'
    std::deque<machine::Key> pending;
};

// A temporary host folder that is removed again.
struct TempFolder {
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

class TestMachine {
public:
    explicit TestMachine(std::uint8_t videoMode = 3);

    machine::Machine& machine() { return *machine_; }
    machine::Video& screen() { return machine_->Screen(); }
    ScriptedFace& face() { return face_; }
    const std::filesystem::path& root() const { return folder_.path; }

    // A guest's view of the machine, with its own data area and stack, for
    // calling zu's code directly without starting it as a program.
    const platform::Platform& platform() const { return platform_; }

    // Extended keys by scan code, characters by code.
    void Key(std::uint8_t character, std::uint8_t scan = 0) { face_.Add({character, scan}); }
    void Extended(std::uint8_t scan) { face_.Add({0, scan}); }
    void Type(std::string_view text) { face_.Type(text); }

    // Row text (rows from 1), trailing spaces kept or trimmed.
    std::string Row(int row, bool trim = true) const;
    std::string Screen() const;  // all 25 rows, trimmed, joined with '\n'
    // Cursor as rows and columns from 1.
    int CursorRow() const { return machine_->Screen().CursorRow() + 1; }
    int CursorColumn() const { return machine_->Screen().CursorColumn() + 1; }
    void PutCursor(int row, int column) {
        machine_->Screen().SetCursor(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(column - 1));
    }

private:
    TempFolder folder_;
    ScriptedFace face_;
    std::unique_ptr<machine::Machine> machine_;
    platform::Platform platform_;
};

// Fixed segments of the test guest.
inline constexpr std::uint16_t TestPsp = 0x9000;
inline constexpr std::uint16_t TestData = 0x9010;
inline constexpr std::uint16_t TestStack = 0x9800;

}  // namespace zu::test
