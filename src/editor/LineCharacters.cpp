#include "editor/LineCharacters.hpp"

#include <algorithm>

#include "text/Utf8.hpp"

namespace zu {

namespace {

constexpr char32_t FirstEscapedByte = 0xDC80;
constexpr char32_t LastEscapedByte = 0xDCFF;

bool IsEscapedByte(char32_t element) { return element >= FirstEscapedByte && element <= LastEscapedByte; }

void AppendElement(std::string& out, char32_t element, const Clusters& clusters) {
    if (IsEscapedByte(element)) {
        out += static_cast<char>(element - FirstEscapedByte + 0x80);
        return;
    }
    for (char32_t c : clusters.CodePointsOf(element)) AppendUtf8(out, c);
}

}  // namespace

char32_t Clusters::ElementFor(std::u32string_view codePoints) {
    if (codePoints.size() == 1 && codePoints[0] < FirstCode) return codePoints[0];
    auto found = std::find(texts_.begin(), texts_.end(), codePoints);
    if (found == texts_.end()) found = texts_.insert(texts_.end(), std::u32string(codePoints));
    return FirstCode + static_cast<char32_t>(found - texts_.begin());
}

std::u32string_view Clusters::CodePointsOf(const char32_t& element) const {
    std::size_t index = element - FirstCode;
    if (element < FirstCode || index >= texts_.size()) return {&element, 1};
    return texts_[index];
}

std::u32string ElementsFromUtf8(std::string_view utf8, IsMarkFunction isMark, Clusters& clusters) {
    return LineFromUtf8(utf8, 0, isMark, clusters).text;
}

CharacterLine LineFromUtf8(std::string_view utf8, std::size_t cursorByte, IsMarkFunction isMark, Clusters& clusters) {
    CharacterLine line;
    line.cursor = std::string_view::npos;
    std::u32string character;  // a base and the marks after it
    auto flush = [&] {
        if (!character.empty()) line.text += clusters.ElementFor(character);
        character.clear();
    };
    for (std::size_t at = 0; at < utf8.size();) {
        std::optional<Utf8Character> decoded = DecodeUtf8(utf8.substr(at));
        bool joins = decoded && !character.empty() && isMark && isMark(decoded->codePoint);
        if (!joins) flush();
        if (!joins && at >= cursorByte && line.cursor == std::string_view::npos) line.cursor = line.text.size();
        if (decoded) {
            character += decoded->codePoint;
            at += decoded->length;
        } else {
            line.text += FirstEscapedByte + static_cast<unsigned char>(utf8[at]) - 0x80;
            ++at;
        }
    }
    flush();
    if (line.cursor == std::string_view::npos) line.cursor = line.text.size();
    return line;
}

std::string Utf8FromElements(std::u32string_view elements, const Clusters& clusters) {
    std::string out;
    for (char32_t element : elements) AppendElement(out, element, clusters);
    return out;
}

std::size_t Utf8Length(std::u32string_view elements, const Clusters& clusters) {
    return Utf8FromElements(elements, clusters).size();
}

}  // namespace zu
