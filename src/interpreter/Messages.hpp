#pragma once
// The interpreter's messages, as a DOS user knows them.
#include <cstdint>
#include <string>
#include <string_view>

namespace zu::interpreter::message {

inline constexpr std::string_view BadCommand = "Bad command or file name";
inline constexpr std::string_view FileNotFound = "File not found";
inline constexpr std::string_view PathNotFound = "Path not found";
inline constexpr std::string_view InvalidDirectory = "Invalid directory";
inline constexpr std::string_view InvalidDrive = "Invalid drive specification";
inline constexpr std::string_view CannotMakeDirectory = "Unable to create directory";
inline constexpr std::string_view CannotRemoveDirectory = "Invalid path, not directory,\r\nor directory not empty";
inline constexpr std::string_view DuplicateOrNotFound = "Duplicate file name or file not found";
inline constexpr std::string_view ParameterMissing = "Required parameter missing";
inline constexpr std::string_view InvalidParameter = "Invalid parameter";
inline constexpr std::string_view AccessDenied = "Access denied";
inline constexpr std::string_view SyntaxError = "Syntax error";
inline constexpr std::string_view LabelNotFound = "Label not found";
inline constexpr std::string_view CopyOntoItself = "File cannot be copied onto itself";
inline constexpr std::string_view FilesCopied = " file(s) copied";
inline constexpr std::string_view DiskFull = "Insufficient disk space";
inline constexpr std::string_view TooBig = "Program too big to fit in memory";
inline constexpr std::string_view ExecFailure = "EXEC failure";
inline constexpr std::string_view OutOfEnvironment = "Out of environment space";
inline constexpr std::string_view BatchMissing = "Batch file missing";
inline constexpr std::string_view NoPath = "No Path";
inline constexpr std::string_view EchoOn = "ECHO is on";
inline constexpr std::string_view EchoOff = "ECHO is off";
inline constexpr std::string_view PressAnyKey = "Press any key to continue . . .";
inline constexpr std::string_view TerminateBatch = "Terminate batch job (Y/N)? ";
inline constexpr std::string_view AllFilesDeleted = "All files in directory will be deleted!";
inline constexpr std::string_view AreYouSure = "Are you sure (Y/N)?";
inline constexpr std::string_view NoLabel = " has no label";
inline constexpr std::string_view VolumeInDrive = " Volume in drive ";
inline constexpr std::string_view DirectoryOf = " Directory of ";
inline constexpr std::string_view NotDefined = " not defined";
inline constexpr std::string_view VariablePrefix = "Environment variable ";

inline constexpr std::string_view EnterNewDate = "Enter new date (mm-dd-yy): ";
inline constexpr std::string_view EnterNewTime = "Enter new time: ";
inline constexpr std::string_view InvalidDate = "Invalid date";
inline constexpr std::string_view InvalidTime = "Invalid time";
inline constexpr std::string_view SpecifyOnOrOff = "Must specify ON or OFF";
inline constexpr std::string_view InvalidDevice = "Invalid device";
inline constexpr std::string_view ForNested = "FOR cannot be nested";
inline constexpr std::string_view PipeFileError = "Intermediate file error during pipe";
inline constexpr std::string_view ActiveCodePage = "Active code page: ";
inline constexpr std::string_view InvalidCodePage = "Invalid code page";
inline constexpr std::string_view DestinationLost = "Content of destination lost before copy";

// "Cannot run GAME.EXE: not a real-mode DOS program" (an empty or cut-short file)
std::string CannotRun(std::string_view programName);

// "Code page 850 not prepared for system"
std::string PageNotPrepared(std::string_view page);

// The message for a DOS error code of a file service.
std::string_view ForDosError(std::uint16_t code);

}  // namespace zu::interpreter::message
