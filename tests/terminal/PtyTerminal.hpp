#pragma once
// A pseudo-terminal with a zu terminal session on its slave side, and the
// bytes the session wrote read back from the master side.
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "terminal/OwnedTerminal.hpp"

namespace zu::test {

class PtyTerminal {
public:
    PtyTerminal(const char* termName, int columns = 80, int rows = 25);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    terminal::OwnedTerminal& Session() { return *session_; }
    // Everything written since the last call, once the output has been quiet for a moment.
    std::string TakeOutput();
    // As if the user typed the bytes.
    void Type(std::string_view bytes);
    void SetSize(int columns, int rows);
    // The terminal goes away, as when its window is closed.
    void HangUp();

private:
    void Collect();

    int master_ = -1;
    std::mutex mutex_;
    std::string collected_;
    std::atomic<bool> stop_{false};
    std::thread collector_;
    FILE* output_ = nullptr;
    FILE* input_ = nullptr;
    std::unique_ptr<terminal::OwnedTerminal> session_;
};

}  // namespace zu::test
