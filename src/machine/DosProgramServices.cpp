#include "machine/DosProgramServices.hpp"

#include <cstdio>

#include "machine/DosPath.hpp"
#include "machine/Machine.hpp"

namespace zu::machine {

namespace {
namespace function = pc::dos_function;
namespace strategy {
constexpr std::uint8_t Get = 0, Set = 1, GetUpperLink = 2, SetUpperLink = 3;
}  // namespace strategy
constexpr std::uint16_t GetAttributes = 0x4300;

// Class, suggested action and locus of an error, as 59h gives them in BH, BL, CH.
struct ErrorKind {
    std::uint16_t error;
    std::uint8_t errorClass, action, locus;
};
constexpr ErrorKind ErrorKinds[] = {
    {dos_error::FileNotFound, 8, 3, 2},       {dos_error::PathNotFound, 8, 3, 2},
    {dos_error::TooManyOpenFiles, 1, 4, 1},   {dos_error::AccessDenied, 3, 3, 2},
    {dos_error::InvalidHandle, 7, 4, 1},      {dos_error::InsufficientMemory, 1, 4, 5},
    {dos_error::InvalidMemoryBlock, 7, 4, 5}, {dos_error::InvalidDrive, 8, 3, 2},
    {dos_error::NoMoreFiles, 8, 3, 2},        {dos_error::FileExists, 12, 3, 2},
};
constexpr ErrorKind UnknownKind{0, 13, 4, 1};

std::uint16_t PathEnd(const Memory& memory, FarPtr path) {
    std::uint16_t n = 0;
    while (n < MaxPathText && memory.Read8(path.Plus(n)) != 0) ++n;
    return n;
}
}  // namespace

void DosProgramServices::Register() {
    services_[function::DiskReset] = [](Registers& r) { Succeed(r); };
    services_[function::SetPsp] = [this](Registers& r) { SetPsp(r); };
    services_[function::AllocationStrategy] = [this](Registers& r) { Strategy(r); };
    services_[function::ExtendedError] = [this](Registers& r) { ExtendedError(r); };
    services_[function::CreateTemporary] = [this](Registers& r) { CreateTemporary(r); };
    services_[function::CreateNew] = [this](Registers& r) { CreateNew(r); };
    services_[function::ParseFileName] = [this](Registers& r) { ParseFcbName(r); };
}

void DosProgramServices::SetPsp(Registers& r) { machine_.SetCurrentPsp(r.bx); }

void DosProgramServices::Strategy(Registers& r) {
    switch (r.al()) {
    case strategy::Get: r.ax = strategy_; return Succeed(r);
    case strategy::Set: strategy_ = r.bx; return Succeed(r);
    case strategy::GetUpperLink: r.set_al(upperLink_); return Succeed(r);
    case strategy::SetUpperLink: upperLink_ = r.bl(); return Succeed(r);
    default: return Fail(r, dos_error::InvalidFunction);
    }
}

void DosProgramServices::ExtendedError(Registers& r) {
    ErrorKind kind = UnknownKind;
    for (const ErrorKind& k : ErrorKinds)
        if (k.error == lastError_) kind = k;
    r.ax = lastError_;
    r.set_bh(kind.errorClass);
    r.set_bl(kind.action);
    r.set_ch(kind.locus);
}

bool DosProgramServices::Exists(const Registers& r) {
    Registers probe = r;
    probe.ax = GetAttributes;
    services_[function::Attributes](probe);
    return !probe.cf();
}

// 5Bh: as 3Ch, but an existing file is an error.
void DosProgramServices::CreateNew(Registers& r) {
    if (Exists(r)) return Fail(r, dos_error::FileExists);
    services_[function::CreateFile](r);
}

// 5Ah: DS:DX is a directory ending in "\"; a name of its own is added to it.
void DosProgramServices::CreateTemporary(Registers& r) {
    Memory& memory = machine_.Mem();
    const FarPtr path{r.ds, r.dx};
    const std::uint16_t end = PathEnd(memory, path);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, "ZU%06X", static_cast<unsigned>(++temporaryCount_ & 0xFFFFFF));
        memory.WriteBytes(path.Plus(end).Linear(), std::string_view(name, 9));  // with its 0
        Registers create = r;
        if (Exists(create)) continue;
        services_[function::CreateFile](create);
        r = create;
        return;
    }
    memory.Write8(path.Plus(end), 0);
    Fail(r, dos_error::AccessDenied);
}

}  // namespace zu::machine
