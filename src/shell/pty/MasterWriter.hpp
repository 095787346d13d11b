#pragma once
// Writes to the pty master, which is non-blocking: what the kernel does not
// take at once (its buffer fills after about 20 KB unread) waits in a queue
// until the master can be written again.
#include <string>
#include <string_view>

namespace zu::shell {

class MasterWriter {
public:
    explicit MasterWriter(int master) : master_(master) {}

    // Written now as far as the kernel takes it, the rest queued behind
    // whatever already waits, so the order is kept.
    void Write(std::string_view bytes);
    // When the master is writable again.
    void Flush();
    bool Waiting() const { return start_ < queue_.size(); }

private:
    std::size_t WriteSome(std::string_view bytes);

    int master_;
    std::string queue_;
    std::size_t start_ = 0;
};

}  // namespace zu::shell
