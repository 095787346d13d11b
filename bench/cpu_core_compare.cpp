// Throwaway comparison of the two x86 cores Debian packages (libx86emu and
// Unicorn) on the figures that choose the machine's CPU: correctness of a few
// programs, instructions per second on a CPU-bound loop, the cost of an INT
// into native code (served in the core's hook, or by leaving the core and
// entering it again) and the cost of starting one. Each .COM runs with a
// minimal DOS of its own: INT 21h 02h/30h/40h/4Ch and INT 20h.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <x86emu.h>
}
#include <unicorn/unicorn.h>

namespace {
// Both cores map this 1 MiB block directly instead of copying it, so Serve reads the same bytes
// the emulated program writes.
constexpr std::uint32_t MemorySize = 1u << 20;
constexpr std::uint16_t ProgramSegment = 0x1000;

// What a program leaves behind outside the CPU. Both runners work on this one type, so their
// outputs, exit codes and interrupt counts can be compared directly.
struct Guest {
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(MemorySize);
    std::string output;
    bool ended = false;
    int exitCode = 0;
    long interrupts = 0;

    // A .COM image starts at offset 0x100 of its segment, here linear 0x1000 * 16 + 0x100 =
    // 0x10100. The file must fit in the memory above that address.
    void Load(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::memcpy(&memory[ProgramSegment * 16 + 0x100], bytes.data(), bytes.size());
        // The bytes CD 20 are INT 20h at offset 0. A .COM may end with a plain RET: SP starts at
        // 0xFFFE over zeroed memory, so RET pops 0, lands here and ends the program.
        memory[ProgramSegment * 16] = 0xCD;
        memory[ProgramSegment * 16 + 1] = 0x20;
    }
    // A DOS of five services. Returns false when the program ended.
    void Serve(std::uint8_t n, std::uint16_t& ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx,
               std::uint16_t ds) {
        // Every interrupt counts, also the unserved ones and the one that ends the program, as
        // main divides the run time by this number.
        ++interrupts;
        // The end is signalled through this flag alone; the hooks and the run loops test it after
        // serving.
        if (n == 0x20) { ended = true; return; }
        if (n != 0x21) return;
        switch (ax >> 8) {
        case 0x02: output.push_back(static_cast<char>(dx & 0xFF)); break;
        // DOS reports its version with the major number in AL and the minor in AH, so 0x0005 reads
        // as 5.0.
        case 0x30: ax = 0x0005; break;
        case 0x40:
            // Only handle 1, standard output, is kept. For other handles the bytes are dropped,
            // yet AX still reports all CX bytes as written, so the program carries on.
            if (bx == 1) output.append(reinterpret_cast<const char*>(&memory[ds * 16u + dx]), cx);
            ax = cx;
            break;
        case 0x4C: ended = true; exitCode = ax & 0xFF; break;
        }
    }
};

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// --- libx86emu ---
Guest* x86emuGuest = nullptr;
// The interrupt handler receives no pointer of ours, so the run's settings reach it through
// globals. That allows one libx86emu run at a time.
bool x86emuLeaveOnInt = false;
// -1 means none is waiting; 0 would not do, since it is a valid interrupt number.
int pendingInt = -1;

// Returning 1 tells the core the interrupt is dealt with; 0 leaves it to the core's own handling,
// as for anything that is not a software INT.
int X86emuInterrupt(x86emu_t* emu, u8 num, unsigned type) {
    if ((type & 0xFF) != INTR_TYPE_SOFT) return 0;
    if (x86emuLeaveOnInt) {
        pendingInt = num;
        x86emu_stop(emu);
        return 1;
    }
    // The registers are passed straight from the core's state and AX by reference, so a service's
    // result is in place without a write back.
    x86emuGuest->Serve(num, emu->x86.R_AX, emu->x86.R_BX, emu->x86.R_CX, emu->x86.R_DX, emu->x86.R_DS);
    if (x86emuGuest->ended) x86emu_stop(emu);
    return 1;
}

void RunX86emu(Guest& g, bool leaveOnInt) {
    x86emuGuest = &g;
    x86emuLeaveOnInt = leaveOnInt;
    x86emu_t* emu = x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW);
    // Maps 256 pages of 4096 bytes onto the guest's own memory.
    for (std::uint32_t page = 0; page < MemorySize; page += 4096) x86emu_set_page(emu, page, &g.memory[page]);
    x86emu_set_intr_handler(emu, X86emuInterrupt);
    // Segment registers are set through the library because each has a cached base beside its
    // selector, and both must change together.
    x86emu_set_seg_register(emu, emu->x86.R_CS_SEL, ProgramSegment);
    x86emu_set_seg_register(emu, emu->x86.R_DS_SEL, ProgramSegment);
    x86emu_set_seg_register(emu, emu->x86.R_ES_SEL, ProgramSegment);
    x86emu_set_seg_register(emu, emu->x86.R_SS_SEL, ProgramSegment);
    emu->x86.R_IP = 0x100;
    emu->x86.R_SP = 0xFFFE;
    while (!g.ended) {
        // With flags 0 there is no limit on time or instructions: the call returns when the
        // handler stops the core or the core halts by itself.
        x86emu_run(emu, 0);
        if (pendingInt >= 0) {
            g.Serve(static_cast<std::uint8_t>(pendingInt), emu->x86.R_AX, emu->x86.R_BX, emu->x86.R_CX, emu->x86.R_DX,
                    emu->x86.R_DS);
            // Cleared once served, or the next stop for another reason would be taken for this INT
            // again.
            pendingInt = -1;
        } else if (!g.ended) {
            // Neither an INT waiting nor the program ended: the core gave up on its own, and
            // entering it again could loop forever.
            std::printf("x86emu stopped at %04X:%04X\n", emu->x86.R_CS, emu->x86.R_IP);
            break;
        }
    }
    x86emu_done(emu);
}

// --- Unicorn ---
struct UnicornRun {
    Guest* guest;
    bool leaveOnInt;
    int pending = -1;
};

// v starts at zero because reading a 16-bit register fills only its low two bytes.
std::uint16_t Reg(uc_engine* uc, int id) {
    std::uint64_t v = 0;
    uc_reg_read(uc, id, &v);
    return static_cast<std::uint16_t>(v);
}

// Unicorn's registers are reached only through calls, so each INT costs five reads and one write
// here, where libx86emu hands over references. That cost is part of the measured time per INT.
void ServeUnicorn(uc_engine* uc, Guest& g, std::uint8_t n) {
    std::uint16_t ax = Reg(uc, UC_X86_REG_AX);
    g.Serve(n, ax, Reg(uc, UC_X86_REG_BX), Reg(uc, UC_X86_REG_CX), Reg(uc, UC_X86_REG_DX), Reg(uc, UC_X86_REG_DS));
    std::uint64_t v = ax;
    uc_reg_write(uc, UC_X86_REG_AX, &v);
}

// The run arrives as the hook's user data, so no globals are needed. When leaving, the number is
// only noted here, and RunUnicorn serves it once uc_emu_start has returned.
void UnicornInterrupt(uc_engine* uc, std::uint32_t intno, void* data) {
    auto* run = static_cast<UnicornRun*>(data);
    if (run->leaveOnInt) {
        run->pending = static_cast<int>(intno);
        uc_emu_stop(uc);
        return;
    }
    ServeUnicorn(uc, *run->guest, static_cast<std::uint8_t>(intno));
    if (run->guest->ended) uc_emu_stop(uc);
}

void RunUnicorn(Guest& g, bool leaveOnInt) {
    uc_engine* uc = nullptr;
    if (uc_open(UC_ARCH_X86, UC_MODE_16, &uc) != UC_ERR_OK) return;
    // The engine uses the vector's storage itself, so the vector must not be resized before
    // uc_close.
    uc_mem_map_ptr(uc, 0, MemorySize, UC_PROT_ALL, g.memory.data());
    UnicornRun run{&g, leaveOnInt};
    uc_hook hook;
    // A begin address above the end address (1 and 0) makes the hook apply everywhere.
    uc_hook_add(uc, &hook, UC_HOOK_INTR, reinterpret_cast<void*>(UnicornInterrupt), &run, 1, 0);
    std::uint64_t seg = ProgramSegment, sp = 0xFFFE;
    for (int r : {UC_X86_REG_CS, UC_X86_REG_DS, UC_X86_REG_ES, UC_X86_REG_SS}) uc_reg_write(uc, r, &seg);
    uc_reg_write(uc, UC_X86_REG_SP, &sp);
    std::uint64_t ip = 0x100;
    while (!g.ended) {
        // The start is a linear address, 0x10100 at first. The end address lies beyond the mapped
        // memory, and the two zeros mean no time or instruction limit, so only a stop or an error
        // returns.
        uc_err err = uc_emu_start(uc, ProgramSegment * 16u + ip, 0xFFFFFFFF, 0, 0);
        if (run.pending >= 0) {
            ServeUnicorn(uc, g, static_cast<std::uint8_t>(run.pending));
            run.pending = -1;
        } else if (!g.ended) {
            std::printf("unicorn stopped: %s\n", uc_strerror(err));
            break;
        }
        // Picks up where the core stopped, after the INT. The segment is taken to be still
        // ProgramSegment, so a program must not change CS.
        ip = Reg(uc, UC_X86_REG_IP);
    }
    uc_close(uc);
}

using Runner = void (*)(Guest&, bool);

// Loading the file is outside the timing; making the core, mapping memory and closing it are
// inside.
Guest RunProgram(Runner runner, const std::string& file, bool leaveOnInt, double& seconds) {
    Guest g;
    g.Load(file);
    auto start = std::chrono::steady_clock::now();
    runner(g, leaveOnInt);
    seconds = Seconds(start);
    return g;
}
}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "bench/dos";
    // DOSBox's output of alu.com (alu > ALU.TXT there).
    std::string expected;
    if (argc > 2) {
        std::ifstream in(argv[2], std::ios::binary);
        expected.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Core {
        const char* name;
        Runner run;
    } cores[] = {{"libx86emu", RunX86emu}, {"unicorn", RunUnicorn}};
    // Comes to 262,147,003. The cores do not count instructions, so the rate is only right while
    // this matches loop.com.
    constexpr double LoopInstructions = 1000.0 * (65536 * 4 + 3) + 3;
    for (const Core& core : cores) {
        double t = 0;
        Guest alu = RunProgram(core.run, dir + "/alu.com", false, t);
        // Without a reference file this stays false, and the report says so instead of claiming a
        // difference.
        bool same = !expected.empty() && alu.output == expected;
        std::printf("%-10s alu.com: %s (%zu bytes), start and run %.3f ms\n", core.name,
                    expected.empty() ? "no reference" : same ? "same as DOSBox" : "DIFFERENT", alu.output.size(),
                    t * 1e3);
        if (!same && !expected.empty()) std::fputs(alu.output.c_str(), stdout);
        Guest loop = RunProgram(core.run, dir + "/loop.com", false, t);
        std::printf("%-10s loop.com: %.2f s, %.0f million instructions per second (exit %d)\n", core.name, t,
                    LoopInstructions / t / 1e6, loop.exitCode);
        for (bool leave : {false, true}) {
            Guest ints = RunProgram(core.run, dir + "/intcall.com", leave, t);
            // For example, 0.5 s over 1,000,000 INTs gives 0.50 us. The core's start and the
            // program's other instructions are included.
            std::printf("%-10s intcall.com, %s: %.3f s, %.2f us per INT (%ld INTs)\n", core.name,
                        leave ? "leaving the core" : "served in the hook", t, t / ints.interrupts * 1e6,
                        ints.interrupts);
        }
        // Start-up: the core made, memory mapped and a two-instruction program run.
        constexpr int Starts = 200;
        Guest tiny;
        tiny.memory[ProgramSegment * 16 + 0x100] = 0xCD;
        tiny.memory[ProgramSegment * 16 + 0x101] = 0x20;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Starts; ++i) {
            // Without this reset the runner's loop would be skipped from the second round on, and
            // only making the core would be timed.
            tiny.ended = false;
            core.run(tiny, false);
        }
        std::printf("%-10s start-up: %.3f ms per core made, mapped and run\n", core.name, Seconds(start) / Starts * 1e3);
    }
}
