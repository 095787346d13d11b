#include "machine/Dos.hpp"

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
    clock_.Register(services_);
    switches_.Register(services_);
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
}

}  // namespace zu::machine
