#pragma once
// Memory blocks, program segment prefixes, environment blocks, and
// load-and-execute of the machine's built-in guest programs.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/DosMemory.hpp"
#include "machine/DosServices.hpp"
#include "machine/ProgramImage.hpp"
#include "pc/GuestBus.hpp"

namespace zu::machine {

class Machine;
class DosFileSystem;

// Ends the program that runs now (INT 20h, INT 21h 4Ch); the load-and-execute
// that started it catches it, on the way unwinding whatever the program was
// doing. A caller that is no program of the machine gets it itself.
struct ProgramEnded {
    std::uint8_t exitCode;
    std::uint8_t how = 0;  // as function 4Dh gives it in AH: 0 normally, 1 by Ctrl-C, 3 resident
};


class DosProcess {
public:
    DosProcess(Machine& machine, DosFileSystem& files);
    void Register(DosServiceTable& services);

    // Starts the first program with the machine's environment; its exit code.
    std::uint8_t RunFirstProgram(const GuestProgramInfo& program, std::string_view commandTail);
    // INT 20h, and INT 21h 4Ch: ends the program that runs now.
    [[noreturn]] void Terminate(std::uint8_t exitCode);
    // Ends it as Ctrl-C does when INT 23h asks for that.
    [[noreturn]] void EndByBreak();

    DosMemory& Arena() { return arena_; }
    // Ends the program that function 4Bh 01h loaded, when it is the current
    // one: r gets the stack its parent's EXEC left, resume where its PSP says
    // to go on. False for any other program.
    bool EndLoadedChild(const ProgramEnded& ended, Registers& r, FarPtr& resume);

private:
    struct Launch {
        const GuestProgramInfo* program = nullptr;
        std::string environment;  // strings, without the closing 0
        std::string path;         // full DOS path of the program file
        std::string tail;         // at most 126 characters
        FarPtr fcb1{0xFFFF, 0xFFFF};
        FarPtr fcb2{0xFFFF, 0xFFFF};
        std::uint16_t parent = 0;  // 0: the program is its own parent
        std::optional<ProgramImage> image;  // an x86 program from a file
    };
    // Where an x86 program starts, once loaded.
    struct ImageStart {
        FarPtr code;
        Registers registers;
    };

    std::uint16_t Owner() const;
    // Environment (the caller's when none is given), tail and FCBs of a
    // load-and-execute request; 0 or the DOS error.
    std::uint16_t ReadParameterBlock(FarPtr block, Launch& launch) const;
    std::uint8_t Start(const Launch& launch, std::uint16_t& error);
    std::uint16_t Load(const Launch& launch, std::uint16_t& psp);
    // The program's environment block, allocated and filled; 0 or the DOS error.
    std::uint16_t AllocateEnvironment(const Launch& launch, std::uint16_t& segment);
    void Adopt(std::uint16_t psp, std::uint16_t environment, std::string_view name);
    void BuildPsp(const Launch& launch, std::uint16_t psp, std::uint16_t paragraphs, std::uint16_t environment);
    std::uint8_t Run(const GuestProgramInfo& program, std::uint16_t psp);
    // x86 programs (DosProgramLoader.cpp).
    std::uint16_t ReadImage(const std::filesystem::path& host, Launch& launch) const;
    std::uint8_t StartImage(const Launch& launch, std::uint16_t& error);
    std::uint16_t LoadImage(const Launch& launch, std::uint16_t& psp, ImageStart& start);
    MemoryResult AllocateImage(const ProgramImage& image);
    void PlaceLoadModule(const ProgramImage& image, std::uint16_t load, std::uint16_t factor);
    std::uint16_t LoadOverlay(const std::filesystem::path& host, FarPtr block);
    void PlaceModule(const ProgramImage& image, std::uint16_t psp, std::uint16_t paragraphs, ImageStart& start);
    void KeepResident(Registers& r);
    std::uint16_t LoadOnly(const Launch& launch, FarPtr block, const Registers& caller);
    void DropLoadedChildren();
    void RestoreExitVectors(std::uint16_t psp);

    void Allocate(Registers& r);
    void FreeBlock(Registers& r);
    void Resize(Registers& r);
    void Execute(Registers& r);
    void Exit(Registers& r);
    void ReturnCode(Registers& r);
    void CurrentPsp(Registers& r);

    Machine& machine_;
    DosFileSystem& files_;
    DosMemory arena_;
    std::vector<std::uint16_t> loaded_;  // PSPs of programs loaded by 4Bh 01h that have not ended
    std::uint16_t returnCode_ = 0;  // AL the exit code, AH how the program ended (0: normally)
};

}  // namespace zu::machine
