#include "machine/HeadlessFace.hpp"

#include <array>
#include <utility>

#include "machine/Cp437.hpp"
#include "text/Utf8.hpp"

namespace zu::machine {

namespace {

constexpr std::string_view LookName(CursorLook look) {
    switch (look) {
    case CursorLook::Line: return "line";
    case CursorLook::Block: return "block";
    case CursorLook::Hidden: return "hidden";
    }
    return "line";
}

constexpr char HexDigits[] = "0123456789ABCDEF";

}  // namespace

std::optional<Key> HeadlessFace::Next() {
    if (lookahead_) return std::exchange(lookahead_, std::nullopt);
    if (feed_) return feed_();
    if (next_ == keys_.size()) return std::nullopt;
    return keys_[next_++];
}

bool HeadlessFace::HandOver(KeyQueue& keys) {
    looks_ = 0;
    std::optional<Key> key = Next();
    if (key) keys.Push(*key);
    return key.has_value();
}

void HeadlessFace::CheckForBreak(KeyQueue& keys) {
    if (!keys.Empty() || ++looks_ < BreakPatience) return;
    looks_ = 0;
    if (!lookahead_) lookahead_ = Next();
    if (lookahead_ && IsBreakKey(*lookahead_)) keys.Push(*std::exchange(lookahead_, std::nullopt));
}

std::string ScreenRowText(const Video& video, std::uint8_t row) {
    std::string text;
    std::size_t kept = 0;  // length up to the last cell that is not blank
    for (std::uint8_t column = 0; column < video.Columns(); ++column) {
        std::uint8_t c = video.CellAt(static_cast<std::uint8_t>(row - 1), column).character;
        AppendUtf8(text, Cp437ToUnicode[c]);
        if (c != ' ' && c != 0) kept = text.size();
    }
    text.resize(kept);
    return text;
}

std::string EscapeInputText(std::string_view text) {
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(ch);
        } else if (c < 32 || c > 126) {
            out += "\\x";
            out.push_back(HexDigits[c >> 4]);
            out.push_back(HexDigits[c & 0xF]);
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

RunResult RunHeadless(Machine& machine, std::string_view program, std::string_view commandTail, HeadlessFace& face,
                      std::function<void(std::string_view)> onInput) {
    // The machine must not keep pointers to this frame, however the run ends.
    struct Detach {
        Machine& machine;
        ~Detach() {
            machine.SetInputObserver(nullptr);
            machine.SetFace(nullptr);
        }
    } detach{machine};
    machine.SetFace(&face);
    machine.SetInputObserver(std::move(onInput));
    return machine.Run(program, commandTail);
}

HeadlessRun RunHeadless(Machine& machine, std::string_view program, std::string_view commandTail,
                        std::vector<Key> keys) {
    HeadlessFace face(std::move(keys));
    HeadlessRun run;
    run.result = RunHeadless(machine, program, commandTail, face,
                             [&run](std::string_view line) { run.inputs.emplace_back(line); });
    return run;
}

std::string HeadlessScreenRows(const Video& video) {
    std::string rows;
    for (std::uint8_t row = 1; row <= Video::Rows; ++row) {
        rows += ScreenRowText(video, row);
        rows += '\n';
    }
    return rows;
}

std::string HeadlessInputLine(std::string_view line) { return "-- input \"" + EscapeInputText(line) + "\"\n"; }

std::string HeadlessEnd(const Video& video, const RunResult& result) {
    return "-- cursor " + std::to_string(video.CursorRow() + 1) + "," + std::to_string(video.CursorColumn() + 1) + " " +
           std::string(LookName(video.Look())) + "\n" +
           (result.ended ? "-- exited " + std::to_string(result.exitCode) + "\n" : "-- running\n");
}

std::string HeadlessReport(const Video& video, const HeadlessRun& run) {
    std::string report = HeadlessScreenRows(video);
    for (const auto& line : run.inputs) report += HeadlessInputLine(line);
    return report + HeadlessEnd(video, run.result);
}

int HeadlessExitStatus(const RunResult& result) { return result.ended ? result.exitCode : 0; }

}  // namespace zu::machine
