#pragma once
// Records every byte a guest writes with DOS direct console output (INT 21h
// function 06h), so tests can compare messages byte for byte, line ends too.
#include <cstdint>
#include <memory>
#include <string>

#include "machine/Machine.hpp"

namespace zu::test {

class ConsoleTap {
public:
    // Hooks INT 21h of the machine for as long as the tap lives.
    explicit ConsoleTap(machine::Machine& machine);
    ~ConsoleTap();
    ConsoleTap(const ConsoleTap&) = delete;
    ConsoleTap& operator=(const ConsoleTap&) = delete;

    const std::string& Written() const { return *written_; }
    // What was written since the last Take(), and forgets it.
    std::string Take();

private:
    machine::Machine& machine_;
    FarPtr previous_;
    std::shared_ptr<std::string> written_ = std::make_shared<std::string>();
};

}  // namespace zu::test
