#include "kit/TestMachine.hpp"

#include <chrono>
#include <random>
#include <thread>

namespace zu::test {

bool ScriptedFace::WaitForKey(machine::KeyQueue& keys) {
    if (pending.empty()) return false;
    keys.Push(pending.front());
    pending.pop_front();
    return true;
}

bool ScriptedFace::PollKey(machine::KeyQueue& keys, unsigned) { return WaitForKey(keys); }

void ScriptedFace::Type(std::string_view text) {
    for (char c : text) {
        auto ch = static_cast<std::uint8_t>(c);
        std::uint8_t scan = ch == '\r' ? 28 : (ch == 8 ? 14 : 0);
        Add({ch, scan});
    }
}

TempFolder::TempFolder() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() / ("zu-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path);
}

// A shell a test left behind may still write its history here on its way
// out (a tmux server just killed): what lands while the folder is being
// removed is removed on the next try.
TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::filesystem::remove_all(path, ec);
        if (!std::filesystem::exists(path, ec) && !ec) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

namespace {
machine::MachineOptions OptionsFor(const std::filesystem::path& root, std::uint8_t mode) {
    machine::MachineOptions o;
    o.drives.push_back({'C', root});
    o.environment = machine::MachineOptions::DefaultEnvironment();
    o.videoMode = mode;
    return o;
}
}  // namespace

TestMachine::TestMachine(std::uint8_t videoMode)
    : machine_(std::make_unique<machine::Machine>(OptionsFor(folder_.path, videoMode))),
      platform_(ProgramContext{*machine_, TestPsp, TestData, platform::Platform::DataBytes, TestStack, 0x7FF0}) {
    machine_->SetFace(&face_);
}

std::string TestMachine::Row(int row, bool trim) const {
    std::string s;
    const auto& v = machine_->Screen();
    for (int c = 0; c < v.Columns(); ++c)
        s.push_back(
            static_cast<char>(v.CellAt(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(c)).character));
    if (trim) {
        while (!s.empty() && (s.back() == ' ' || s.back() == 0)) s.pop_back();
    }
    return s;
}

std::string TestMachine::Screen() const {
    std::string s;
    for (int r = 1; r <= 25; ++r) {
        s += Row(r);
        if (r < 25) s += '\n';
    }
    return s;
}

}  // namespace zu::test
