// Bytes from a terminal, decoded into PC keys with xterm's terminfo entry:
// every step takes bytes and makes progress, and the keys do not depend on
// how the bytes were split into reads. The first input byte picks the split
// points; the rest are the terminal's bytes.
#include <fcntl.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzKit.hpp"
#include "terminal/KeyDecoder.hpp"
#include "terminal/TerminfoEntry.hpp"

namespace {

using zu::machine::Key;
using zu::terminal::KeyDecoder;

const KeyDecoder& Decoder() {
    static const KeyDecoder decoder = [] {
        std::setlocale(LC_CTYPE, "C.UTF-8");
        int null = open("/dev/null", O_WRONLY);
        zu::fuzz::Require(zu::terminal::LoadTerminfoEntry("xterm-256color", null), "xterm-256color loads");
        KeyDecoder d = KeyDecoder::ForCurrentTerminal();
        close(null);
        return d;
    }();
    return decoder;
}

// The keys of bytes arriving in reads of the given length (0: one read).
std::vector<Key> Decode(std::string_view bytes, std::size_t readLength) {
    std::vector<Key> keys;
    std::string pending;
    std::size_t arrived = 0;
    for (;;) {
        bool morePossible = arrived < bytes.size();
        if (pending.empty() && !morePossible) return keys;
        KeyDecoder::Step step = Decoder().Next(pending, morePossible);
        if (step.used == 0) {
            // Waiting: the next read comes, or the input is over.
            zu::fuzz::Require(morePossible || pending.empty(), "a step without more to come takes bytes");
            std::size_t n = readLength == 0 ? bytes.size() - arrived : std::min(readLength, bytes.size() - arrived);
            pending.append(bytes.substr(arrived, n));
            arrived += n;
            continue;
        }
        zu::fuzz::Require(step.used <= pending.size(), "a step takes only bytes that are there");
        if (step.key) keys.push_back(*step.key);
        pending.erase(0, step.used);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::size_t readLength = data[0] % 8 + 1;
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    zu::fuzz::Require(Decode(bytes, 0) == Decode(bytes, readLength), "the keys do not depend on the reads");
    return 0;
}
