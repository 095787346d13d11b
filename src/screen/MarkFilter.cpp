/*
 * Recognises markers one byte at a time, holding a candidate in pending_ until it is complete or
 * ruled out. Feed starts one with Begin and passes bytes to Take, which runs the step for the
 * current phase. Bytes ruled out are counted in released_, which Feed sends on and clears with
 * DropReleased. A Retake verdict means the byte was not consumed and is offered again; after the
 * others Feed moves on.
 */
#include "screen/MarkFilter.hpp"

#include <charconv>

namespace zu::screen {
namespace {

constexpr std::string_view PromptIntroducer = "133;";
constexpr std::string_view PrivateIntroducer = "6973;";
constexpr std::size_t OscStartBytes = 2;  // ESC ]

// The status of "D;N": its digits, or 0 when there are none or too many.
int CommandStatus(std::string_view parameters) {
    // Only the first parameter counts: "7;x" gives 7.
    const std::size_t end = parameters.find(';');
    if (end != std::string_view::npos) parameters = parameters.substr(0, end);
    int status = 0;
    const auto result = std::from_chars(parameters.data(), parameters.data() + parameters.size(), status);
    return result.ec == std::errc() ? status : 0;
}

bool PromptMarkFrom(std::string_view body, Mark& mark) {
    if (body.empty() || body[0] < 'A' || body[0] > 'D') return false;
    if (body.size() > 1 && body[1] != ';') return false;
    // Relies on MarkKind listing the four prompt marks in the order A to D.
    mark.kind = static_cast<MarkKind>(body[0] - 'A');
    mark.status = mark.kind == MarkKind::CommandEnd && body.size() > 2 ? CommandStatus(body.substr(2)) : 0;
    mark.payload = {};
    return true;
}

}  // namespace

void MarkFilter::Begin() {
    pending_.assign(1, '\x1b');
    phase_ = Phase::Escape;
}

MarkFilter::Verdict MarkFilter::Take(char byte) {
    Verdict verdict = Verdict::Held;
    switch (phase_) {
    case Phase::Escape:
        if (byte != ']') {
            released_ = pending_.size();
            return Verdict::Retake;
        }
        pending_.push_back(byte);
        phase_ = Phase::Introducer;
        break;
    case Phase::Introducer: verdict = TakeIntroducer(byte); break;
    case Phase::Body: verdict = TakeBody(byte); break;
    case Phase::BodyEscape: verdict = TakeBodyEscape(byte); break;
    }
    // Checked only while still undecided, so a marker completed by its last permitted byte counts.
    // The current byte is already in pending_, hence Released and not Retake.
    if (verdict == Verdict::Held && pending_.size() >= MaxMarkerBytes) {
        released_ = pending_.size();
        return Verdict::Released;
    }
    return verdict;
}

MarkFilter::Verdict MarkFilter::TakeIntroducer(char byte) {
    pending_.push_back(byte);
    const std::string_view sofar = std::string_view(pending_).substr(OscStartBytes);
    if (sofar == PromptIntroducer || sofar == PrivateIntroducer) {
        promptMark_ = sofar == PromptIntroducer;
        phase_ = Phase::Body;
        return Verdict::Held;
    }
    // A beginning such as "13" or "69" may still become an introducer.
    if (PromptIntroducer.starts_with(sofar) || PrivateIntroducer.starts_with(sofar)) return Verdict::Held;
    // Another OSC: what was held goes on, and this byte is looked at afresh.
    pending_.pop_back();
    released_ = pending_.size();
    return Verdict::Retake;
}

MarkFilter::Verdict MarkFilter::TakeBody(char byte) {
    pending_.push_back(byte);
    if (byte == '\a') return Complete(1);
    if (byte == '\x1b') phase_ = Phase::BodyEscape;
    return Verdict::Held;
}

MarkFilter::Verdict MarkFilter::TakeBodyEscape(char byte) {
    if (byte == '\\') {
        pending_.push_back(byte);
        return Complete(2);
    }
    // The escape cuts the sequence short; it may begin a marker of its own.
    released_ = pending_.size() - 1;
    // The escape stays in pending_, and DropReleased sets the phase back for it.
    return Verdict::Retake;
}

// Cuts the body out of pending_: ESC ] 133;D;7 BEL is 10 bytes, start is 6 and the terminator 1,
// leaving "D;7".
MarkFilter::Verdict MarkFilter::Complete(std::size_t terminatorBytes) {
    const std::size_t start = OscStartBytes + (promptMark_ ? PromptIntroducer.size() : PrivateIntroducer.size());
    const std::string_view body = std::string_view(pending_).substr(start, pending_.size() - start - terminatorBytes);
    if (!promptMark_) {
        // The payload points into pending_, which Feed clears only after onMark returns.
        mark_ = Mark{MarkKind::Private, 0, body};
        return Verdict::Marked;
    }
    if (PromptMarkFrom(body, mark_)) return Verdict::Marked;
    released_ = pending_.size();
    return Verdict::Released;
}

void MarkFilter::DropReleased() {
    pending_.erase(0, released_);
    released_ = 0;
    if (!pending_.empty()) phase_ = Phase::Escape;
}

}  // namespace zu::screen
