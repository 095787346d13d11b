#pragma once
// The keyboard BIOS (INT 16h), fed from the key queue by the machine's face.
#include <cstdint>

#include "machine/Face.hpp"
#include "machine/KeyQueue.hpp"
#include "pc/Interrupts.hpp"
#include "pc/Registers.hpp"

namespace zu::machine {

namespace keyboard_service = pc::keyboard_service;

// Thrown when the guest waits for a key and the face says none will come.
struct RunEnded {};

class Keyboard {
public:
    KeyQueue& Queue() { return queue_; }
    void SetFace(Face* face) { face_ = face; }

    // INT 16h.
    void Handle(Registers& r);

    // Waits for a key and takes it out; ends the run when none will come.
    Key Wait();
    // The key waiting, if any; the key stays. Asks the face when none is queued.
    std::optional<Key> Poll();

private:
    KeyQueue queue_;
    Face* face_ = nullptr;
    unsigned emptyPolls_ = 0;
};

}  // namespace zu::machine
