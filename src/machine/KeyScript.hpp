#pragma once
// Key scripts of a headless run: text types itself, {Name} types one named
// key, {{} types "{" and {0xCC:0xSS} gives a character and scan code.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/KeyQueue.hpp"

namespace zu::machine {

struct KeyScript {
    std::vector<Key> keys;
    std::string error;  // empty when the whole script was understood
    bool Ok() const { return error.empty(); }
};

// Line breaks (\n and \r\n) in the script are ignored.
KeyScript ParseKeyScript(std::string_view script);

// A script read from a stream a text line at a time, so that a script of any
// length costs only its longest line. Keys are the same as ParseKeyScript
// gives for the whole text; a "{" must be closed on its own line.
class KeyScriptStream {
public:
    explicit KeyScriptStream(std::istream& in) : in_(in) {}
    // The next key; none at the end of the script or at a fault.
    std::optional<Key> Next();
    // Empty unless a fault was met; it is told as ParseKeyScript tells it.
    const std::string& Error() const { return error_; }

private:
    bool ReadLine();

    std::istream& in_;
    std::string line_;
    std::vector<Key> keys_;
    std::size_t next_ = 0;
    std::size_t offset_ = 0;  // bytes of the script before the current line
    std::size_t read_ = 0;    // bytes of the current line with its line break
    std::string error_;
};

// The key a name stands for, names compared without regard to case.
std::optional<Key> NamedKey(std::string_view name);

// The key that types a code page 437 character on a US keyboard; the scan
// code is 0 where no key gives the character plainly.
Key CharacterKey(std::uint8_t character);

// UTF-8 text as code page 437 bytes; none when the text is no sound UTF-8 or
// holds a character the code page lacks (control characters pass unchanged).
std::optional<std::string> Utf8ToCp437(std::string_view text);

}  // namespace zu::machine
