#pragma once
// The line rules of readline's emacs keys, once, over a line of characters:
// code page 437 bytes for the PC, Unicode characters for the shell. Each
// rule changes the text and the cursor only; drawing is the caller's.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace zu {

// One element per character. The cursor is the index of the character under
// it, counted from 0; text.size() is past the end.
struct CharacterLine {
    std::u32string text;
    std::size_t cursor = 0;
};

// Letters and digits make readline's words; any character beyond ASCII
// counts as a letter, so words of other scripts hold together.
bool IsWordCharacter(char32_t c);
bool IsBlank(char32_t c);  // space or tab

// Where readline's motions land, from index at.
std::size_t ForwardWordEnd(std::u32string_view text, std::size_t at);     // forward-word: past the word
std::size_t BackwardWordStart(std::u32string_view text, std::size_t at);  // backward-word
// Words of the shell: runs of characters between blanks and ;&|()<>, quotes keeping theirs.
std::size_t ShellForwardWordEnd(std::u32string_view text, std::size_t at);
std::size_t ShellBackwardWordStart(std::u32string_view text, std::size_t at);
std::size_t PreviousBlankWordStart(std::u32string_view text, std::size_t at);  // unix-word-rubout
std::size_t PreviousFilenameStart(std::u32string_view text, std::size_t at);   // unix-filename-rubout: blanks and /

void InsertText(CharacterLine& line, std::u32string_view text);  // at the cursor, the cursor after it
// Removes the characters between from and to (either order); the cursor goes
// to where they were. Returns them, for the kill ring.
std::u32string CutRange(CharacterLine& line, std::size_t from, std::size_t to);

std::u32string KillWord(CharacterLine& line);
std::u32string BackwardKillWord(CharacterLine& line);
std::u32string ShellKillWord(CharacterLine& line);
std::u32string ShellBackwardKillWord(CharacterLine& line);
std::u32string UnixWordRubout(CharacterLine& line);
std::u32string UnixFilenameRubout(CharacterLine& line);
std::u32string KillLine(CharacterLine& line);          // to the end
std::u32string UnixLineDiscard(CharacterLine& line);   // to the start
std::u32string KillWholeLine(CharacterLine& line);

// Each returns false, the line untouched, where readline rings the bell.
bool TransposeCharacters(CharacterLine& line);
bool TransposeWords(CharacterLine& line);

enum class WordCase : unsigned char { Upper, Lower, Capital };
// From the cursor to the end of the word (forward-word); the cursor after it.
void ChangeWordCase(CharacterLine& line, WordCase to);
char32_t UpperCaseOf(char32_t c);
char32_t LowerCaseOf(char32_t c);

// The words of a line as the shell splits it for !$ and yank-last-arg:
// blanks part them, quotes and backslashes keep theirs, and ; & | < > ( )
// are words of their own.
struct WordSpan {
    std::size_t from;
    std::size_t to;  // past the word
};
std::size_t ShellWordCount(std::u32string_view text);
std::u32string ShellWord(std::u32string_view text, std::size_t n);  // word n from 0; empty past the last

// yank-last-arg and yank-nth-arg over the lines before this one, newest
// first. Repeated at once (again = true), yank-last-arg takes back what it
// inserted and inserts the last word of the line before.
struct ArgumentYank {
    std::size_t linesBack = 0;  // lines used so far
    std::size_t from = 0;       // what the last yank inserted
    std::size_t length = 0;
};
bool YankLastArgument(CharacterLine& line, std::span<const std::u32string> olderLines, ArgumentYank& state,
                      bool again);
bool YankNthArgument(CharacterLine& line, std::span<const std::u32string> olderLines, std::size_t n);

}  // namespace zu
