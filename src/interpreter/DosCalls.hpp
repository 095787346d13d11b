#pragma once
// The interpreter's own typed DOS and BIOS calls, over GuestBus::Interrupt().
// Paths and data pass through the buffers of its data area (DataArea.hpp).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/DosFiles.hpp"
#include "pc/GuestBus.hpp"

namespace zu::interpreter {

using pc::DosResult;
using pc::StandardError;
using pc::StandardInput;
using pc::StandardOutput;
namespace attribute = pc::dos_attribute;
namespace access = pc::open_access;

// One entry of a find-first/next search.
struct FoundFile {
    std::string name;
    std::uint8_t attributes = 0;
    std::uint16_t time = 0;  // packed DOS time and date
    std::uint16_t date = 0;
    std::uint32_t size = 0;
    bool IsDirectory() const { return (attributes & attribute::Directory) != 0; }
};

struct FileStamp {
    std::uint16_t time;
    std::uint16_t date;
};

struct Date {
    unsigned year, month, day, weekday;  // weekday 0 = Sunday
};

struct Time {
    unsigned hour, minute, second, hundredths;
};

class DosCalls {
public:
    explicit DosCalls(const ProgramContext& context);

    GuestBus& Bus() const { return bus_; }
    std::uint16_t Psp() const { return psp_; }
    std::uint16_t DataSegment() const { return data_; }
    FarPtr Data(std::uint16_t offset) const { return {data_, offset}; }
    // The bytes before the first zero at offset, at most maximum of them.
    std::string ReadString(std::uint16_t offset, std::uint16_t maximum) const;

    // --- console and keyboard ---
    bool Write(std::uint16_t handle, std::string_view text);
    // Function 0Ah into the command buffer; the text typed.
    std::string ReadCommandLine();
    // A key without echo (function 08h); an extended key comes back as 0.
    std::uint8_t ReadKey();
    // The same without DOS's look for Ctrl-C (function 07h): Ctrl-C comes back as 3.
    std::uint8_t ReadKeyUnchecked();
    std::uint8_t ScreenColumns();
    // The handle writes to the console device, not to a file or another device.
    bool WritesToConsole(std::uint16_t handle);

    // --- handles; reads and writes use the transfer buffer ---
    DosResult Open(std::string_view path, std::uint8_t mode);
    DosResult Create(std::string_view path);
    DosResult Close(std::uint16_t handle);
    // Closes the handles opened (or duplicated) through these calls and not
    // closed yet: what a command broken off by Ctrl-C left open.
    void CloseLeftOpen();
    DosResult Read(std::uint16_t handle, std::uint16_t count);
    DosResult WriteTransfer(std::uint16_t handle, std::uint16_t count);
    // How many of the first count bytes in the transfer buffer come before a Ctrl-Z.
    std::uint16_t TextBytes(std::uint16_t count) const;
    DosResult SeekFromStart(std::uint16_t handle, std::uint32_t position);
    DosResult SeekToEnd(std::uint16_t handle);
    DosResult Duplicate(std::uint16_t handle);
    DosResult ForceDuplicate(std::uint16_t handle, std::uint16_t target);
    std::optional<FileStamp> GetStamp(std::uint16_t handle);
    void SetStamp(std::uint16_t handle, FileStamp stamp);

    // --- files and directories ---
    DosResult Delete(std::string_view path);
    DosResult Rename(std::string_view from, std::string_view to);
    DosResult Attributes(std::string_view path);
    DosResult MakeDirectory(std::string_view path);
    DosResult RemoveDirectory(std::string_view path);
    DosResult ChangeDirectory(std::string_view path);
    bool IsDirectory(std::string_view path);
    bool IsFile(std::string_view path);
    bool FindFirst(std::string_view pattern, std::uint8_t attributes, FoundFile& found);
    bool FindNext(FoundFile& found);
    std::vector<FoundFile> FindAll(std::string_view pattern, std::uint8_t attributes);
    std::vector<FoundFile> FindFiles(std::string_view pattern);  // no directories

    // --- drives (0 = A, except where "1-based" says so) ---
    std::uint8_t CurrentDrive();
    void SelectDrive(std::uint8_t drive);
    // The current directory of a drive (1-based, 0 = current), without drive or leading backslash.
    std::optional<std::string> CurrentDirectory(std::uint8_t drive);
    std::optional<std::uint32_t> FreeBytes(std::uint8_t drive);  // 1-based, 0 = current

    // --- programs ---
    DosResult Execute(std::string_view path, std::string_view tail, std::uint16_t environment);
    struct ChildEnd {
        std::uint8_t code;
        bool byBreak;  // Ctrl-C or Ctrl-Break ended it
    };
    ChildEnd ChildEnding();

    // --- clock and version ---
    Date Today();
    Time Now();
    std::uint16_t Version();  // major in the low byte, as function 30h gives it

    // --- DosSystemCalls.cpp: setting the clock, the switches, names ---
    bool SetDate(const Date& date);  // false when DOS refuses it
    bool SetTime(const Time& time);
    bool BreakChecking();
    void SetBreakChecking(bool on);
    bool Verifying();
    void SetVerifying(bool on);
    // The full name DOS gives a path (function 60h), or the DOS error.
    std::optional<std::string> TrueName(std::string_view path, std::uint16_t& error);
    // The largest block of memory DOS could give now (function 48h asked for too much).
    std::uint32_t LargestFreeBytes();

    // --- DosBreakCalls.cpp: Ctrl-C ---
    // The program that runs now (function 62h), from inside a routine of ours.
    std::uint16_t CurrentPsp(const Registers& caller);
    void SetVector(std::uint8_t number, FarPtr routine);
    // DOS looks for Ctrl-C at each write to the console; a write of nothing
    // to standard error does only that.
    void LookForBreak();

private:
    Registers Call(std::uint8_t ah) const;
    Registers Dos(Registers r);
    FarPtr PutPath(std::uint16_t offset, std::string_view path);
    DosResult PathCall(std::uint8_t ah, std::string_view path);
    // Read or write (function 3Fh or 40h) of count bytes through the transfer area.
    DosResult TransferCall(std::uint8_t ah, std::uint16_t handle, std::uint16_t count);
    DosResult Seek(std::uint16_t handle, std::uint8_t from, std::uint32_t position);
    void ReadFound(FoundFile& found) const;
    DosResult Opened(DosResult result);

    GuestBus& bus_;
    std::uint16_t psp_;
    std::uint16_t data_;
    std::uint16_t stackSegment_;
    std::uint16_t stackTop_;
    std::vector<std::uint16_t> open_;  // handles opened here and not closed yet
};

}  // namespace zu::interpreter
