// DosCalls: what the interpreter needs of DOS for Ctrl-C.
#include "interpreter/DosCalls.hpp"
#include "pc/Interrupts.hpp"

namespace zu::interpreter {

namespace service = pc::dos_function;

std::uint16_t DosCalls::CurrentPsp(const Registers& caller) {
    Registers r = caller;
    r.set_ah(service::GetPspDocumented);
    return Dos(r).bx;
}

void DosCalls::SetVector(std::uint8_t number, FarPtr routine) {
    Registers r = Call(service::SetVector);
    r.set_al(number);
    r.ds = routine.segment;
    r.dx = routine.offset;
    Dos(r);
}

void DosCalls::LookForBreak() {
    Registers r = Call(service::WriteFile);
    r.bx = StandardError;
    r.cx = 0;
    Dos(r);
}

}  // namespace zu::interpreter
