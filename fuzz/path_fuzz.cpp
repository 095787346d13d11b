// DOS paths from any bytes, against any current directories. A path that
// resolves names a host path in its drive's folder, lexically and with links
// resolved, on a drive folder whose links lead out of it. The file services,
// driven with such paths, leave everything outside the drive as it was.
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzKit.hpp"
#include "machine/DosDrives.hpp"
#include "machine/DosServices.hpp"
#include "machine/KeyQueue.hpp"
#include "machine/Machine.hpp"

namespace {

namespace fs = std::filesystem;
using namespace zu::machine;
using zu::FarPtr;
using zu::Registers;
using zu::fuzz::ByteStream;
using zu::fuzz::Require;
using zu::fuzz::ScratchFolder;

// C: is the drive folder, D: its subfolder SUB; the links in them lead out
// of the drive (or, for D:, up into C:), to a folder, a file, nothing, or round.
struct Fixture {
    ScratchFolder scratch{"path"};
    fs::path root = scratch.Path() / "drive";
    fs::path sub = root / "SUB";
    fs::path outside = scratch.Path() / "outside";
    std::string outsideBefore;

    // The drive folder is built afresh before each run of the services and
    // only read otherwise.
    Fixture() {
        fs::create_directories(outside / "INNER");
        WriteFile(outside / "SECRET.TXT", "secret");
        WriteFile(outside / "INNER" / "X.TXT", "x");
        Build();
        outsideBefore = Outside();
    }

    void Build() const {
        ScratchFolder::Empty(root);
        fs::create_directories(sub / "DEEP");
        fs::create_directories(root / "lower");
        WriteFile(root / "FILE.TXT", "file");
        WriteFile(root / "Mixed.Txt", "mixed");
        WriteFile(sub / "NOTE.TXT", "note");
        fs::create_symlink("../outside", root / "OUT");
        fs::create_symlink("../outside/SECRET.TXT", root / "SECRET");
        fs::create_symlink("../outside/NEW.TXT", root / "DANGLE");
        fs::create_symlink(outside, root / "ABS");
        fs::create_symlink("SUB", root / "IN");
        fs::create_symlink("FILE.TXT", root / "INFILE");
        fs::create_symlink(".", root / "HERE");
        fs::create_symlink("SELF", root / "SELF");
        fs::create_symlink("../..", sub / "UP");
        fs::create_symlink("..", sub / "PARENT");
        fs::create_symlink("../FILE.TXT", sub / "ROOTFILE");
    }

    static void WriteFile(const fs::path& at, std::string_view text) { std::ofstream(at, std::ios::binary) << text; }

    // Everything outside the drive: the scratch folder's own entries, and the
    // outside folder's entries with kind, permissions, size and change times.
    std::string Outside() const {
        std::ostringstream s;
        std::error_code ec;
        std::vector<std::string> top;
        for (fs::directory_iterator it(scratch.Path(), ec), end; !ec && it != end; it.increment(ec))
            top.push_back(it->path().filename().string());
        std::sort(top.begin(), top.end());
        for (const auto& name : top) s << name << '\n';
        std::vector<std::string> entries;
        for (fs::recursive_directory_iterator it(outside, ec), end; !ec && it != end; it.increment(ec)) {
            struct stat st {};
            ::lstat(it->path().c_str(), &st);
            std::ostringstream e;
            e << it->path().lexically_relative(outside).string() << ' ' << st.st_ino << ' ' << st.st_mode << ' '
              << st.st_size << ' ' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec << ' ' << st.st_ctim.tv_sec << '.'
              << st.st_ctim.tv_nsec;
            entries.push_back(e.str());
        }
        std::sort(entries.begin(), entries.end());
        for (const auto& e : entries) s << e << '\n';
        return s.str();
    }
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

bool Within(const fs::path& root, const fs::path& p) {
    auto [r, q] = std::mismatch(root.begin(), root.end(), p.begin(), p.end());
    return r == root.end();
}

constexpr char Drives[] = {'C', 'D', 'C', 'Z', 'E', 'C', 'D', 'A'};

// Part one: the resolution alone, with current directories of any bytes.
void CheckResolution(ByteStream& in) {
    const Fixture& f = TheFixture();
    std::uint8_t control = in.Next();
    DosDrives drives({{'C', f.root}, {'D', f.sub}});
    drives.SelectDrive(Drives[control & 7]);
    NameUse use = (control & 8) ? NameUse::Pattern : NameUse::File;
    for (char d : {'C', 'D', 'Z'}) drives.SetCurrentDirectory(d, in.Field());
    DosPath path = drives.Parse(in.Field(), use);
    if (path.error != 0) return;
    Require(drives.Exists(path.drive), "a resolved path is on a drive that exists");
    for (std::size_t i = 0; i < path.parts.size(); ++i) {
        bool last = i + 1 == path.parts.size();
        Require(IsValidDosName(path.parts[i], last && use == NameUse::Pattern), "every part is a plain DOS name");
    }
    HostLocation at = drives.Locate(path);
    if (at.error != 0 || drives.IsBuiltIn(path.drive)) return;
    const fs::path& root = drives.Root(path.drive);
    Require(Within(root, at.host.lexically_normal()), "the host path lies in the drive folder");
    std::error_code ec;
    fs::path real = fs::weakly_canonical(at.host, ec);
    if (!ec) Require(Within(root, real), "the host path, links resolved, lies in the drive folder");
    if (at.exists) {
        real = fs::canonical(at.host, ec);
        Require(!ec, "an existing entry resolves");
        Require(Within(root, real), "an existing entry, links resolved, lies in the drive folder");
    }
}

// Part two: the services themselves on a machine with C: and D:.
class ServiceRun {
public:
    static constexpr std::uint16_t Data = 0x9010;
    static constexpr std::uint16_t PathA = 0x1000;
    static constexpr std::uint16_t PathB = 0x1100;
    static constexpr std::uint16_t Buffer = 0x2000;
    static constexpr std::uint16_t Dta = 0x3000;
    static constexpr std::size_t MaxOperations = 24;
    static constexpr int MaxFindNext = 64;

    ServiceRun() : machine_(Options()) {
        machine_.SetFace(&face_);
        Registers r = Call(0x1A);
        r.dx = Dta;
        Int21(r);
    }

    void Run(ByteStream& in) {
        for (std::size_t n = 0; n < MaxOperations && !in.Empty(); ++n) {
            Operate(in);
            Require(TheFixture().Outside() == TheFixture().outsideBefore, "nothing outside the drives changes");
        }
    }

private:
    // Reading CON reads the keyboard: each read gets an empty line.
    class EnterFace final : public Face {
    public:
        bool WaitForKey(KeyQueue& keys) override { return keys.Push({13, 28}); }
        bool PollKey(KeyQueue& keys, unsigned) override { return keys.Push({13, 28}); }
    };

    static MachineOptions Options() {
        MachineOptions o;
        o.drives = {{'C', TheFixture().root}, {'D', TheFixture().sub}};
        o.environment = MachineOptions::DefaultEnvironment();
        return o;
    }

    Registers Call(std::uint8_t ah) const {
        Registers r;
        r.ds = r.es = Data;
        r.ss = 0x9800;
        r.sp = 0x7FF0;
        r.set_ah(ah);
        return r;
    }

    Registers Int21(Registers r) {
        machine_.Interrupt(DosInterrupt, r);
        if (r.cf()) Require(r.ax != 0, "a failure has an error code");
        return r;
    }

    std::uint16_t Put(std::uint16_t offset, std::string_view text) {
        FarPtr at{Data, offset};
        std::string_view cut = text.substr(0, 200);
        machine_.Mem().WriteBytes(at.Linear(), cut);
        machine_.Mem().Write8(at.Plus(static_cast<std::uint16_t>(cut.size())), 0);
        return offset;
    }

    Registers PathCall(std::uint8_t ah, std::string_view path, std::uint8_t al = 0, std::uint16_t cx = 0) {
        Registers r = Call(ah);
        r.set_al(al);
        r.cx = cx;
        r.dx = Put(PathA, path);
        return Int21(r);
    }

    // A handle that opened: write through it, read, and close it.
    void UseHandle(const Registers& opened) {
        if (opened.cf()) return;
        std::uint16_t handle = opened.ax;
        machine_.Mem().WriteBytes(FarPtr{Data, Buffer}.Linear(), "zu!");
        Registers r = Call(0x40);
        r.bx = handle;
        r.cx = 3;
        r.dx = Buffer;
        Int21(r);
        r = Call(0x42);
        r.bx = handle;
        Int21(r);
        r = Call(0x3F);
        r.bx = handle;
        r.cx = 16;
        r.dx = Buffer;
        Int21(r);
        r = Call(0x3E);
        r.bx = handle;
        Int21(r);
    }

    void Find(std::string_view pattern, std::uint16_t attributes) {
        Registers r = PathCall(0x4E, pattern, 0, attributes);
        for (int n = 0; n < MaxFindNext && !r.cf(); ++n) r = Int21(Call(0x4F));
    }

    void Rename(std::string_view from, std::string_view to) {
        Registers r = Call(0x56);
        r.dx = Put(PathA, from);
        r.di = Put(PathB, to);
        Int21(r);
    }

    void Operate(ByteStream& in) {
        std::uint8_t op = in.Next();
        auto high = static_cast<std::uint8_t>(op >> 4);
        switch (op & 0x0F) {
        case 0: UseHandle(PathCall(0x3D, in.Field(), high & 3)); break;
        case 1: UseHandle(PathCall(0x3C, in.Field(), 0, high & 7)); break;
        case 2: PathCall(0x39, in.Field()); break;
        case 3: PathCall(0x3A, in.Field()); break;
        case 4: PathCall(0x3B, in.Field()); break;
        case 5: Find(in.Field(), high); break;
        case 6: {
            std::string from = in.Field();
            Rename(from, in.Field());
            break;
        }
        case 7: PathCall(0x41, in.Field()); break;
        case 8: PathCall(0x43, in.Field(), high & 1, high >> 1); break;
        case 9: {
            Registers r = Call(0x0E);
            r.set_dl(high);
            Int21(r);
            break;
        }
        default: UseHandle(PathCall(0x3D, in.Field(), 2)); break;
        }
    }

    EnterFace face_;
    Machine machine_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    ByteStream in(data + 1, size - 1);
    if (data[0] & 1) {
        TheFixture().Build();
        ServiceRun().Run(in);
    } else {
        CheckResolution(in);
    }
    return 0;
}
