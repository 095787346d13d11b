#pragma once
// A UTF-8 line as the line rules take it: one element per character. A
// character of several code points (a letter and its combining marks) stands
// as one element from the private planes, so that the rules move, cut and
// swap it whole; Clusters remembers what each such element is. Bytes that
// are no UTF-8 stand as U+DC80..U+DCFF and come back as they were.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editor/LineRules.hpp"

namespace zu {

class Clusters {
public:
    static constexpr char32_t FirstCode = 0xF0000;

    // The element for a character of these code points; the same each time.
    char32_t ElementFor(std::u32string_view codePoints);
    // What an element is, in code points; for a plain code point, a view of
    // element itself, so element must outlive the view.
    std::u32string_view CodePointsOf(const char32_t& element) const;

private:
    std::vector<std::u32string> texts_;  // element FirstCode + i is texts_[i]
};

using IsMarkFunction = bool (*)(char32_t);

// cursorByte is where the cursor is in utf8; inside a character it puts the cursor after it.
CharacterLine LineFromUtf8(std::string_view utf8, std::size_t cursorByte, IsMarkFunction isMark, Clusters& clusters);
std::u32string ElementsFromUtf8(std::string_view utf8, IsMarkFunction isMark, Clusters& clusters);
std::string Utf8FromElements(std::u32string_view elements, const Clusters& clusters);
// The bytes the elements take as UTF-8: Utf8Length(text.substr(0, cursor)) is the cursor's byte.
std::size_t Utf8Length(std::u32string_view elements, const Clusters& clusters);

}  // namespace zu
