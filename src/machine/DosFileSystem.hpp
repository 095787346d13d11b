#pragma once
// Drives mapped to host folders, DOS paths, handles and files, find-first/next.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "machine/DosDrives.hpp"
#include "machine/DosEntry.hpp"
#include "machine/DosFileTable.hpp"
#include "machine/DosServices.hpp"
#include "machine/Memory.hpp"
#include "pc/Registers.hpp"

namespace zu::machine {

class Machine;
struct MachineOptions;
class DosConsole;

// A program file that load-and-execute was asked to run.
struct ProgramFile {
    std::uint16_t error = 0;  // 0, or the DOS error code
    std::string path;         // full DOS path, upper case: "Z:\COMMAND.COM"
    std::string name;         // "COMMAND.COM"
    std::filesystem::path host;  // the file on the host (empty on Z:)
};

class DosFileSystem {
public:
    DosFileSystem(Machine& machine, DosConsole& console, const MachineOptions& options);
    void Register(DosServiceTable& services);

    DosDrives& Drives() { return drives_; }
    DosFileTable& Handles() { return handles_; }
    FarPtr Dta() const { return dta_; }
    void SetDta(FarPtr dta) { dta_ = dta; }
    ProgramFile LocateProgram(std::string_view path) const;
    // "C:\DIR", as a program started now would see where it is.
    std::string CurrentDirectoryText() const;

private:
    struct Target {
        std::uint16_t error = 0;
        DosPath path;
        HostLocation at;
        FileKind device = FileKind::Unused;  // a device's name stands for it in every directory
    };
    struct Search {
        std::vector<DirectoryEntry> entries;
        std::uint32_t generation = 0;
        std::uint64_t lastUse = 0;
        bool used = false;
    };
    static constexpr std::size_t SearchSlots = 16;

    std::uint16_t Owner() const;
    std::string ReadPath(FarPtr at) const;
    Target Resolve(FarPtr text, NameUse use = NameUse::File) const;
    std::uint8_t AttributesOf(const HostLocation& at) const;
    void Open(Registers& r, OpenFile file);
    OpenFile OpenDevice(const Target& t) const;
    // What DOS says when a device that nothing answers is written to.
    void ReportWriteFault(const OpenFile& device);
    void WriteUnattached(Registers& r, OpenFile& device);

    // Drives and directories.
    void SelectDisk(Registers& r);
    void CurrentDisk(Registers& r);
    void DiskFree(Registers& r);
    void MakeDirectory(Registers& r);
    void RemoveDirectory(Registers& r);
    void ChangeDirectory(Registers& r);
    void GetCurrentDirectory(Registers& r);
    // 60h: the full path of a name, existing parts as the host spells them.
    void TrueName(Registers& r);
    bool IsOnCurrentPath(const DosPath& path) const;
    char DriveFromNumber(std::uint8_t number) const;  // 0 = current, 1 = A

    // Handles.
    void CreateFile(Registers& r);
    void OpenFileService(Registers& r);
    void CloseFile(Registers& r);
    void ReadFile(Registers& r);
    void WriteFile(Registers& r);
    void Seek(Registers& r);
    void Duplicate(Registers& r);
    void ForceDuplicate(Registers& r);
    void DeviceControl(Registers& r);
    void FileTime(Registers& r);
    // 68h: the file and the folder entry naming it on the disk.
    void Commit(Registers& r);
    std::uint16_t ReadConsole(FarPtr buffer, std::uint16_t count);
    void FillConsoleLine();
    std::uint16_t ReadHost(OpenFile& file, FarPtr buffer, std::uint16_t count, bool& failed);
    std::uint16_t WriteHost(OpenFile& file, FarPtr buffer, std::uint16_t count, bool& failed);

    // Names.
    void DeleteFile(Registers& r);
    void Attributes(Registers& r);
    void Rename(Registers& r);
    bool ReplacesLinkTarget(const HostLocation& from, const HostLocation& to) const;

    // Searches.
    void SetDtaService(Registers& r);
    void GetDtaService(Registers& r);
    void FindFirst(Registers& r);
    void FindNext(Registers& r);
    std::vector<DirectoryEntry> List(const DosPath& pattern, std::uint8_t attributes, std::uint16_t& error) const;
    std::vector<DirectoryEntry> ListHost(const std::filesystem::path& folder, const std::filesystem::path& driveRoot,
                                         bool root) const;
    std::size_t TakeSearchSlot();
    void WriteFound(const Search& search, std::size_t slot, std::uint16_t next);

    Machine& machine_;
    Memory& memory_;
    DosConsole& console_;
    DosDrives drives_;
    DosFileTable handles_;
    FarPtr dta_;
    // Hidden, system and archive bits set through function 43h, by host path;
    // the host keeps only the read-only bit itself.
    std::map<std::string, std::uint8_t> keptAttributes_;
    std::array<Search, SearchSlots> searches_;
    std::uint32_t searchGeneration_ = 0;
    std::uint64_t searchClock_ = 0;
    // The rest of the console line that reads of handle 0 hand out.
    std::array<std::uint8_t, 130> consoleLine_{};
    std::uint16_t consoleLineLength_ = 0;
    std::uint16_t consoleLinePosition_ = 0;
};

}  // namespace zu::machine
