#pragma once
// A long DOS session through zu, drawn from a seeded generator: commands,
// typos with their corrections, meta-commands and saves, as a key script
// together with the lines the interpreter must receive.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "e2e/SoakModel.hpp"

namespace zu::soak {

struct Session {
    std::string script;                 // a text line of keys per request
    std::vector<std::string> inputs;    // the interpreter's lines, oldest first
    std::map<std::string, int> counts;  // what happened how often, for the report
    SessionModel model{};               // the state at the end, after EXIT
};

// A session of the given number of interpreter lines, the last one EXIT.
// The same seed gives the same session; a shorter one is a prefix of a
// longer one up to its EXIT.
Session GenerateSession(std::uint64_t seed, std::size_t lines);

// The batch file the session calls, to be placed in C:\.
inline constexpr const char* BatchName = "RUN.BAT";
inline constexpr const char* BatchText = "@ECHO BATCH RAN\r\n";

}  // namespace zu::soak
