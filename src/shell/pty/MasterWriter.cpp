#include "shell/pty/MasterWriter.hpp"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace zu::shell {

std::size_t MasterWriter::WriteSome(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            break;
        } else {
            return bytes.size();  // the program is gone: nothing more will be read
        }
    }
    return done;
}

void MasterWriter::Write(std::string_view bytes) {
    if (Waiting()) {
        queue_.append(bytes);
        return;
    }
    std::size_t done = WriteSome(bytes);
    if (done < bytes.size()) {
        queue_.assign(bytes.substr(done));
        start_ = 0;
    }
}

void MasterWriter::Flush() {
    if (!Waiting()) return;
    start_ += WriteSome(std::string_view(queue_).substr(start_));
    if (start_ == queue_.size()) {
        std::fill(queue_.begin(), queue_.end(), '\0');  // it may have held a password
        queue_.clear();
        start_ = 0;
    }
}

}  // namespace zu::shell
