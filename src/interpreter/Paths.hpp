#pragma once
// DOS path texts: drive, directory and name parts, wildcards, name templates.
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/DosCalls.hpp"

namespace zu::interpreter {

bool HasWildcards(std::string_view path);
// "A:" and nothing else.
bool IsDriveOnly(std::string_view path);
// The part up to and including the last "\" or ":" (empty when there is none).
std::string_view DirectoryPart(std::string_view path);
std::string_view NamePart(std::string_view path);
// A name in a directory part; an empty directory means the current one.
std::string JoinPath(std::string_view directory, std::string_view name);
// The letter of an explicit drive ("B:..."), else the current drive's.
char DriveLetter(DosCalls& dos, std::string_view path);
// Without a trailing backslash, unless that backslash is the root.
std::string WithoutTrailingBackslash(std::string_view path);

// The name part stands for every file of its directory.
bool NamesAllFiles(std::string_view path);

// A DOS name template applied to a name: "?" keeps the name's character at
// that place, "*" the rest of the name's part; "*.BAK" on "LETTER.TXT" gives
// "LETTER.BAK".
std::string ApplyTemplate(std::string_view name, std::string_view pattern);

// The drive, the directories from the root and the name, in capitals:
// "C:\GAMES\DOOM.EXE"; nothing for an invalid drive.
std::optional<std::string> FullPath(DosCalls& dos, std::string_view path);

// What DIR, DEL and COPY search for: a directory stands for all its files.
std::string SearchPattern(DosCalls& dos, std::string_view path);

}  // namespace zu::interpreter
