#include "dictionary/DictionaryReader.hpp"

#include "text/Decimal.hpp"
#include "text/TextHelpers.hpp"

namespace zu {

namespace {
constexpr int Space = ' ';
constexpr int Delete = 127;
constexpr std::uint8_t MalformedNumber = 106;

bool IsSeparator(int c) { return c <= Space || c == Delete; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }
}  // namespace

int DictionaryReader::Peek() {
    while (next_ >= window_.size()) {
        if (ended_) return -1;
        SourceWindow window = source_.Next();
        if (window.failed) Fail();
        window_ = window.bytes;
        next_ = 0;
        ended_ = window_.empty();
    }
    return static_cast<std::uint8_t>(window_[next_]);
}

void DictionaryReader::Advance() {
    int c = Peek();
    if (c == '\r' || (c == '\n' && !afterCr_)) ++line_;
    afterCr_ = c == '\r';
    ++next_;
}

void DictionaryReader::EndLine() {
    int c = Peek();
    if (c == '\r') {
        Advance();
        c = Peek();
    }
    if (c == '\n') Advance();
}

void DictionaryReader::Fail() const {
    RuntimeError error{MalformedNumber, std::string_view("LoadDictionary line ")};
    error.place.Append(Decimal(line_));
    throw error;
}

std::uint32_t DictionaryReader::ReadNumber() {
    while (Peek() >= 0 && IsSeparator(Peek())) Advance();
    if (Peek() < 0) return 0;
    bool negative = Peek() == '-';
    if (negative || Peek() == '+') Advance();
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (int c = Peek(); c >= 0 && !IsSeparator(c); c = Peek()) {
        if (!IsDigit(c)) Fail();
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
        ++digits;
        Advance();
    }
    if (digits == 0) Fail();
    return negative ? 0u - value : value;
}

void DictionaryReader::SkipLine() {
    while (Peek() >= 0 && !IsLineEnd(Peek())) Advance();
    EndLine();
}

Word DictionaryReader::ReadEntryWord() {
    while (Peek() == Space) Advance();
    Word word;
    ReadText(word);
    // Cutting can leave a space at the end that the whole line did not have.
    return TrimSpaces(word);
}

}  // namespace zu
