#include "machine/Dos.hpp"

#include <chrono>
#include <ctime>

#include "machine/Machine.hpp"

namespace zu::machine {

namespace dos_service = pc::dos_function;

Dos::Dos(Machine& machine, const MachineOptions& options)
    : machine_(machine),
      console_(machine.Mem(), machine.Screen(), machine.Keys()),
      files_(machine, console_, options),
      process_(machine, files_) {
    console_.Register(services_);
    files_.Register(services_);
    process_.Register(services_);
    RegisterMiscServices();
}

void Dos::Handle(Registers& r) {
    DosService& service = services_[r.ah()];
    if (service) {
        service(r);
    } else {
        Fail(r, dos_error::InvalidFunction);
    }
}

void Dos::Terminate(Registers&) { process_.Terminate(0); }

void Dos::RegisterMiscServices() {
    using namespace dos_service;
    Memory& memory = machine_.Mem();
    services_[SetVector] = [&memory](Registers& r) {
        memory.Write16(r.al() * 4u, r.dx);
        memory.Write16(r.al() * 4u + 2, r.ds);
    };
    services_[GetVector] = [&memory](Registers& r) {
        r.bx = memory.Read16(r.al() * 4u);
        r.es = memory.Read16(r.al() * 4u + 2);
    };
    services_[GetVersion] = [](Registers& r) {
        r.ax = 0x0005;  // DOS 5.0
        r.bx = 0xFF00;
        r.cx = 0;
    };
    services_[GetDate] = [](Registers& r) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        r.cx = static_cast<std::uint16_t>(local.tm_year + 1900);
        r.set_dh(static_cast<std::uint8_t>(local.tm_mon + 1));
        r.set_dl(static_cast<std::uint8_t>(local.tm_mday));
        r.set_al(static_cast<std::uint8_t>(local.tm_wday));
    };
    services_[GetTime] = [](Registers& r) {
        auto now = std::chrono::system_clock::now();
        std::time_t seconds = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&seconds, &local);
        auto centis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
        r.set_ch(static_cast<std::uint8_t>(local.tm_hour));
        r.set_cl(static_cast<std::uint8_t>(local.tm_min));
        r.set_dh(static_cast<std::uint8_t>(local.tm_sec));
        r.set_dl(static_cast<std::uint8_t>(centis));
    };
}

}  // namespace zu::machine
