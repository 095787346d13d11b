#pragma once
// The reading rules of the dictionary file over a stream of bytes, so that a
// file on disk and a text in memory are read by the same code.
#include <cstdint>
#include <string_view>

#include "dictionary/DictionaryFile.hpp"
#include "text/BoundedString.hpp"

namespace zu {

struct SourceWindow {
    std::string_view bytes;  // empty at the end of the file
    bool failed = false;     // the read itself went wrong
};

class ByteSource {
public:
    virtual SourceWindow Next() = 0;

protected:
    ~ByteSource() = default;
};

class DictionaryReader {
public:
    explicit DictionaryReader(ByteSource& source) : source_(source) {}

    // A signed decimal after spaces and control characters, as its low 32
    // bits; 0 at the end of the file. Throws RuntimeError when malformed.
    std::uint32_t ReadNumber();
    // Consumes the rest of the line and its end.
    void SkipLine();
    // The rest of the line, cut to the text's capacity; the line end is consumed.
    template <std::size_t N>
    void ReadText(BoundedString<N>& text) {
        text.Clear();
        for (int c = Peek(); c >= 0 && !IsLineEnd(c); c = Peek()) {
            text.Append(static_cast<std::uint8_t>(c));
            Advance();
        }
        EndLine();
    }
    // The rest of an entry line without spaces at either end, cut to 24.
    Word ReadEntryWord();

private:
    static bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }
    int Peek();  // -1 at the end
    void Advance();
    void EndLine();
    [[noreturn]] void Fail() const;

    ByteSource& source_;
    std::string_view window_;
    std::size_t next_ = 0;
    bool ended_ = false;
    bool afterCr_ = false;
    std::uint32_t line_ = 1;
};

}  // namespace zu
