/*
 * Keeps the table of drives and finds the host entry that a DOS path names. Parse reads the text
 * against the current drive and directories, and Locate then walks the parts down from the drive's
 * root folder, or searches the list of built-in files for Z:. Lookups on mapped drives share
 * names_, so the short names it has given hold from one call to the next. A failed lookup carries
 * its DOS error code in the result.
 */
#include "machine/DosDrives.hpp"

#include <algorithm>
#include <optional>

#include "machine/DosServices.hpp"
#include "machine/Machine.hpp"

namespace zu::machine {

namespace fs = std::filesystem;

namespace {
// A link leading outside is "access denied" as the last part, but "path not found" when more parts
// follow it.
HostLocation Refused(bool last) {
    HostLocation l;
    l.error = last ? dos_error::AccessDenied : dos_error::PathNotFound;
    return l;
}
}  // namespace

bool StaysInside(const fs::path& canonicalRoot, const fs::path& hostPath) {
    std::error_code ec;
    fs::path target = fs::canonical(hostPath, ec);
    // A link whose target is missing cannot be resolved and so counts as outside.
    if (ec) return false;
    // Compares whole path components, not characters, so a root of /c does not take in /cd.
    auto [r, t] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), target.begin(), target.end());
    return r == canonicalRoot.end();
}

HostLocation LocateOnHost(const fs::path& canonicalRoot, const std::vector<std::string>& parts) {
    // This table lasts for one call only; pass one in where short names must stay the same between
    // calls.
    ShortNameTable names;
    return LocateOnHost(canonicalRoot, parts, names);
}

HostLocation LocateOnHost(const fs::path& canonicalRoot, const std::vector<std::string>& parts, ShortNameTable& names) {
    HostLocation at;
    at.host = canonicalRoot;
    // With no parts the answer is the root folder itself.
    at.exists = true;
    at.isDirectory = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        std::optional<std::string> name = names.HostName(at.host, parts[i]);
        if (!name) {
            if (!last) return Refused(false);
            // A missing last part is no error: error stays 0 and exists is false, and host holds
            // the name to create.
            at.host /= ShortNameTable::NewHostName(parts[i]);
            at.exists = at.isDirectory = false;
            return at;
        }
        at.host /= *name;
        std::error_code ec;
        // Looks at the entry itself rather than its target, as only a link can lead out of the
        // folder being walked.
        if (fs::is_symlink(fs::symlink_status(at.host, ec)) && !StaysInside(canonicalRoot, at.host))
            return Refused(last);
        // status follows links, so a link to a folder inside the root can be walked through like a
        // folder.
        at.isDirectory = fs::is_directory(fs::status(at.host, ec));
        if (!last && !at.isDirectory) return Refused(false);
    }
    return at;
}

// The drive named in the text is not compared with the folder, so the caller must pass the root
// that belongs to it.
HostLocation ResolveOnHost(std::string_view text, const DosPathContext& context, const fs::path& canonicalRoot,
                           NameUse use) {
    DosPath path = ParseDosPath(text, context, use);
    if (path.error != 0) {
        HostLocation failed;
        failed.error = path.error;
        return failed;
    }
    return LocateOnHost(canonicalRoot, path.parts);
}

DosDrives::DosDrives(const std::vector<DriveMapping>& mappings) {
    std::error_code ec;
    auto mount = [&](char letter, const fs::path& folder) {
        // Z: is kept for the built-in files, so only A to Y can be mapped.
        if (letter < 'A' || letter >= BuiltInDrive) return;
        fs::path root = fs::canonical(folder, ec);
        // A folder that cannot be resolved leaves its letter as it was. When a letter is given
        // twice, the later usable folder wins.
        if (!ec && fs::is_directory(root, ec)) roots_[Index(letter)] = root;
    };
    for (const auto& m : mappings)
        mount(static_cast<char>(m.letter >= 'a' && m.letter <= 'z' ? m.letter - 32 : m.letter), m.folder);
    // Only an empty list brings in the current folder; mappings that all fail do not.
    if (mappings.empty()) mount('C', fs::current_path(ec));
    context_.currentDrive = 'C';
    if (!Exists('C')) {
        // Without a C: the first mapped letter, counting from A, becomes current.
        for (char d = 'A'; d < BuiltInDrive; ++d)
            if (Exists(d)) {
                context_.currentDrive = d;
                break;
            }
    }
}

bool DosDrives::Exists(char drive) const {
    if (drive < 'A' || drive > 'Z') return false;
    return IsBuiltIn(drive) || !roots_[Index(drive)].empty();
}

bool DosDrives::SelectDrive(char drive) {
    if (!Exists(drive)) return false;
    context_.currentDrive = drive;
    return true;
}

// The letter indexes the array unchecked, here and in the two methods below, so it must be a
// capital from A to Z.
const std::string& DosDrives::CurrentDirectory(char drive) const { return context_.currentDirectory[Index(drive)]; }

void DosDrives::SetCurrentDirectory(char drive, std::string directory) {
    context_.currentDirectory[Index(drive)] = std::move(directory);
}

const fs::path& DosDrives::Root(char drive) const { return roots_[Index(drive)]; }

DosPath DosDrives::Parse(std::string_view text, NameUse use) const {
    DosPath path = ParseDosPath(text, context_, use);
    if (path.error == 0 && !Exists(path.drive)) path.error = dos_error::PathNotFound;
    return path;
}

HostLocation DosDrives::Locate(const DosPath& path) const {
    if (IsBuiltIn(path.drive)) return LocateBuiltIn(path);
    return LocateOnHost(Root(path.drive), path.parts, names_);
}

std::vector<std::string> DosDrives::DosParts(char drive, const fs::path& host, bool longNames) const {
    std::vector<std::string> parts;
    fs::path folder = Root(drive);
    for (const auto& name : host.lexically_relative(folder)) {
        if (name == ".") continue;
        parts.push_back(names_.DosSpelling(folder, name.string(), longNames));
        // Each name is spelled within its own folder, so folder grows along: for a/b under the
        // root, "a" is looked up in the root and "b" in root/a.
        folder /= name;
    }
    return parts;
}

HostLocation DosDrives::LocateBuiltIn(const DosPath& path) const {
    HostLocation at;
    if (path.parts.empty()) {
        at.exists = at.isDirectory = true;
    } else if (path.parts.size() > 1) {
        // Z: has no subfolders, so a longer path fails, while a single unknown name just comes
        // back as not existing.
        at.error = dos_error::PathNotFound;
    } else {
        for (const auto& name : builtInFiles_)
            if (SameDosName(path.parts[0], name)) at.exists = at.builtIn = true;
    }
    return at;
}

void DosDrives::AddBuiltInFile(std::string_view name) {
    for (const auto& known : builtInFiles_)
        if (SameDosName(known, name)) return;
    builtInFiles_.push_back(UpperCp437(name));
}

std::string_view DosDrives::ImageOf(std::string_view builtInName) {
    return SameDosName(builtInName, InterpreterFileName) ? BuiltInInterpreterImage : BuiltInProgramImage;
}

}  // namespace zu::machine
