#pragma once
// The machine's face: what shows its screen and brings its keys (the user's
// terminal, or a key script in a headless run). A face knows nothing of the
// programs inside.
#include <cstdint>

namespace zu::machine {

class KeyQueue;

class Face {
public:
    virtual ~Face() = default;
    // The guest waits for a key and none is queued: add at least one key and
    // return true, or return false when no key will ever come (the run ends).
    virtual bool WaitForKey(KeyQueue& keys) = 0;
    // The guest asks whether a key is waiting and none is queued. `repeated`
    // counts the asks in a row that found nothing; a face that has keys to come
    // may block here instead of letting a polling loop spin. Return false when
    // no key will ever come (the run ends).
    virtual bool PollKey(KeyQueue& keys, unsigned repeated) = 0;
    // Called after output reached the screen, so that a face can show long
    // output while it streams.
    virtual void ScreenWritten() {}
    // DOS looks for a Ctrl-C or Ctrl-Break typed while the guest works (during
    // output, mostly); a face may add the keys typed since, the break among them.
    virtual void CheckForBreak(KeyQueue&) {}
};

}  // namespace zu::machine
