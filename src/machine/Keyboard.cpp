#include "machine/Keyboard.hpp"

namespace zu::machine {

using namespace keyboard_service;

Key Keyboard::Wait() {
    emptyPolls_ = 0;
    while (queue_.Empty()) {
        if (face_ == nullptr || !face_->WaitForKey(queue_)) throw RunEnded{};
    }
    return *queue_.Pop();
}

std::optional<Key> Keyboard::Poll() {
    if (queue_.Empty()) {
        if (face_ == nullptr || !face_->PollKey(queue_, emptyPolls_)) throw RunEnded{};
        ++emptyPolls_;
    }
    auto key = queue_.Peek();
    if (key) emptyPolls_ = 0;
    return key;
}

void Keyboard::Handle(Registers& r) {
    switch (r.ah()) {
    case ReadKey:
    case ReadExtendedKey: {
        Key k = Wait();
        r.set_al(k.character);
        r.set_ah(k.scanCode);
        break;
    }
    case KeyWaiting:
    case ExtendedKeyWaiting: {
        auto k = Poll();
        r.set_zf(!k.has_value());
        if (k) {
            r.set_al(k->character);
            r.set_ah(k->scanCode);
        }
        break;
    }
    case ShiftFlags: r.set_al(0); break;
    default: break;
    }
}

}  // namespace zu::machine
