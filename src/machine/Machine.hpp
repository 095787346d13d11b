#pragma once
// The virtual PC: memory, interrupt vectors, native routines at far
// addresses, video and keyboard BIOS and the DOS kernel. It is the only part
// of the project that knows the host (folders, clock); its faces (terminal,
// key script) show its screen and feed its keyboard.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "machine/BiosTimer.hpp"
#include "machine/Cpu.hpp"
#include "machine/Dos.hpp"
#include "machine/Face.hpp"
#include "machine/Keyboard.hpp"
#include "machine/Memory.hpp"
#include "machine/Ports.hpp"
#include "machine/Video.hpp"
#include "pc/GuestBus.hpp"
#include "pc/Interrupts.hpp"

namespace zu::machine {

using pc::DosInterrupt;
using pc::KeyboardInterrupt;
using pc::TerminateInterrupt;
using pc::VideoInterrupt;

struct ProgramEnded;

struct DriveMapping {
    char letter;  // 'A' to 'Y'; Z: is the machine's own
    std::filesystem::path folder;
};

struct MachineOptions {
    std::vector<DriveMapping> drives;                              // C: when none is given: the current folder
    std::vector<std::pair<std::string, std::string>> environment;  // in order; see DefaultEnvironment()
    std::uint8_t videoMode = 3;

    static std::vector<std::pair<std::string, std::string>> DefaultEnvironment();
};

struct RunResult {
    bool ended = false;  // the program ended (otherwise the keys ran out first)
    std::uint8_t exitCode = 0;
};

class Machine final : public GuestBus, private CpuHost {
public:
    explicit Machine(MachineOptions options = {});
    ~Machine() override;
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // GuestBus
    void Interrupt(std::uint8_t number, Registers& r) override;
    void CallFar(FarPtr target, Registers& r) override;
    FarPtr RegisterRoutine(NativeRoutine routine) override;
    std::uint8_t Read8(FarPtr at) const override { return memory_.Read8(at); }
    void Write8(FarPtr at, std::uint8_t value) override { memory_.Write8(at, value); }

    Memory& Mem() { return memory_; }
    const Memory& Mem() const { return memory_; }
    Video& Screen() { return video_; }
    const Video& Screen() const { return video_; }
    Keyboard& Keys() { return keyboard_; }
    Dos& Kernel() { return *dos_; }
    // The x86 core, made when the first program of a file starts; the BIOS
    // data area is brought up to date for the program about to run.
    Cpu& Processor();
    // Where the INT that a DOS service serves returns to, r being its registers.
    FarPtr CallerReturnAddress(const Registers& r);
    // A program's own handler of critical errors is in INT 24h.
    bool CriticalErrorHooked() const;
    const MachineOptions& Options() const { return options_; }

    void SetFace(Face* face);

    // The built-in programs that load-and-execute can start, by file name.
    void AddProgram(GuestProgramInfo program);
    // A program that stands as a file on drive Z: and runs from there.
    void AddBuiltInProgram(GuestProgramInfo program);
    const GuestProgramInfo* FindProgram(std::string_view fileName) const;

    // Starts the first program with its command tail and runs until it ends or
    // until it waits for a key that will not come.
    RunResult Run(std::string_view programName, std::string_view commandTail);

    // Told the text of each line-input request (INT 21h 0Ah) that the command
    // interpreter made itself, once the request has been answered.
    void SetInputObserver(std::function<void(std::string_view)> observer) { inputObserver_ = std::move(observer); }

    // Which program runs now, and at which interrupt depth it was started.
    void EnterProgram(const GuestProgramInfo* program, std::uint16_t psp);
    void LeaveProgram();
    std::uint16_t CurrentPsp() const { return running_.empty() ? 0 : running_.back().psp; }
    // INT 21h 50h: the program that runs goes on under another PSP.
    void SetCurrentPsp(std::uint16_t psp) {
        if (!running_.empty()) running_.back().psp = psp;
    }
    unsigned InterruptDepth() const { return depth_; }

private:
    struct Routine {
        std::uint32_t address;
        NativeRoutine code;
    };
    struct RunningProgram {
        const GuestProgramInfo* program;
        std::uint16_t psp;
        unsigned depth;
    };

    void InstallBiosRoutines();
    // The timer, clock and equipment services that programs of files use (MachineCpu.cpp).
    void InstallProgramBios();
    void SetVector(std::uint8_t number, FarPtr at);
    // CpuHost (MachineCpu.cpp)
    bool IsNativeRoutine(std::uint32_t linear) const override;
    void NativeInterrupt(std::uint8_t number, Registers& r) override;
    void ResumeAfterLoadedChild(const ProgramEnded& ended, Registers& r);
    void NativeCall(FarPtr at, Registers& r) override;
    std::uint8_t PortIn(std::uint16_t port) override;
    void PortOut(std::uint16_t port, std::uint8_t value) override;
    [[noreturn]] void Fault(const std::string& what) override;

    bool ServeScreenRead(Registers& r);
    // INT 10h; a program of a file that asks for a graphics mode is ended.
    void ServeVideo(Registers& r);
    void Dispatch(std::uint8_t number, Registers& r);
    void DispatchObserved(Registers& r);
    std::uint8_t* FrameRun(const Registers& r);
    void PushInterruptFrame(Registers& r);
    void PushFrameByWords(Registers& r);
    FarPtr PlaceRoutine(FarPtr at, NativeRoutine routine);
    bool IsInterpreterRequest(const Registers& r) const;
    void ReportInput(const Registers& r);

    MachineOptions options_;
    Memory memory_;
    Video video_;
    Keyboard keyboard_;
    BiosTimer timer_{memory_};
    Face* face_ = nullptr;
    Ports ports_{video_};
    std::unique_ptr<Dos> dos_;
    std::unique_ptr<Cpu> cpu_;
    std::vector<Routine> routines_;
    std::uint16_t nextRoutineOffset_ = 0x1000;
    std::vector<GuestProgramInfo> programs_;
    std::vector<RunningProgram> running_;
    unsigned depth_ = 0;
    std::function<void(std::string_view)> inputObserver_;
};

}  // namespace zu::machine
