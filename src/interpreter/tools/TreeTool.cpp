// TREE [path] [/F] [/A]: the folders below a folder, drawn as a tree, with
// their files under /F; /A draws it in plain ASCII.
#include <optional>

#include "interpreter/CommandHelp.hpp"
#include "interpreter/CommandText.hpp"
#include "interpreter/Messages.hpp"
#include "interpreter/Paths.hpp"
#include "interpreter/ProgramIo.hpp"
#include "interpreter/Prompt.hpp"
#include "interpreter/tools/Tools.hpp"

namespace zu::interpreter {

namespace {
constexpr std::string_view NoFolders = "No subdirectories exist";

// The pieces the tree is drawn with: code page 437 lines, or ASCII.
struct Strokes {
    // branch and last stand before a folder's name; through and empty extend the indent of what
    // lies beneath it.
    std::string_view branch, last, through, empty;
};
// Each piece in both sets is four characters wide, so every level moves right by the same amount
// whichever is used.
constexpr Strokes LineStrokes{"\xC3\xC4\xC4\xC4", "\xC0\xC4\xC4\xC4", "\xB3   ", "    "};
constexpr Strokes AsciiStrokes{"+---", "\\---", "|   ", "    "};

struct TreeOptions {
    bool files = false;
    bool ascii = false;
    std::string path;
};

// Gives none for a switch other than F or A, or for more than one path; an absent path stays empty
// for RunTree to replace.
std::optional<TreeOptions> ReadOptions(std::string_view tail) {
    Parameters p = ParseParameters(tail);
    TreeOptions options;
    for (const auto& s : p.switches) {
        if (s == "F") {
            options.files = true;
        } else if (s == "A") {
            options.ascii = true;
        } else {
            return std::nullopt;
        }
    }
    if (p.values.size() > 1) return std::nullopt;
    if (!p.values.empty()) options.path = p.values.front();
    return options;
}

// Gathers the whole drawing in out while walking the folders, so RunTree writes it with a single
// call. It only refers to the options and strokes, which must outlive it.
struct Tree {
    DosCalls& dos;
    const TreeOptions& options;
    const Strokes& strokes;
    std::string out;
    bool anyFolder = false;

    std::vector<FoundFile> Folders(const std::string& folder) {
        std::vector<FoundFile> found =
            dos.FindAll(JoinPath(folder, "*.*"), attribute::Directory | attribute::Hidden | attribute::System);
        // The search can return plain files too. Dropping "." and ".." matters most: Below would
        // otherwise descend into the same folder again and again.
        std::erase_if(found, [](const FoundFile& f) { return !f.IsDirectory() || f.name == "." || f.name == ".."; });
        return found;
    }

    void Files(const std::string& folder, const std::string& indent, bool foldersFollow) {
        std::vector<FoundFile> files = dos.FindFiles(JoinPath(folder, "*.*"));
        // The bar runs on beside the files only when folders are still to be drawn under them.
        std::string lead = indent + std::string(foldersFollow ? strokes.through : strokes.empty);
        for (const auto& f : files) out += lead + f.name + "\r\n";
        // A spacer line closes the file list, without trailing blanks: a lead of "|   " leaves
        // just "|".
        if (!files.empty()) out += std::string(TrimRight(lead)) + "\r\n";
    }

    static std::string_view TrimRight(std::string_view text) {
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        return text;
    }

    // Walks depth first, a folder's files before its subfolders. In ASCII, a first of two folders
    // is drawn as "+---A" and its contents are indented by "|   "; the second is "\---B" and its
    // contents get four spaces, as no sibling follows.
    void Below(const std::string& folder, const std::string& indent) {
        std::vector<FoundFile> folders = Folders(folder);
        if (options.files) Files(folder, indent, !folders.empty());
        for (std::size_t i = 0; i < folders.size(); ++i) {
            bool last = i + 1 == folders.size();
            anyFolder = true;
            out += indent + std::string(last ? strokes.last : strokes.branch) + folders[i].name + "\r\n";
            Below(JoinPath(folder, folders[i].name), indent + std::string(last ? strokes.empty : strokes.through));
        }
    }
};
}  // namespace

std::uint8_t RunTree(DosCalls& dos) {
    std::string tail = CommandTail(dos);
    if (RefuseUnknownSwitch(dos, ParseParameters(tail), "FA")) return 1;
    auto options = ReadOptions(tail);
    if (!options) {
        dos.Write(StandardOutput, std::string(message::InvalidParameter) + "\r\n");
        return 1;
    }
    std::string folder = options->path.empty() ? "." : options->path;
    auto full = FullPath(dos, folder);
    // A root is accepted by its length alone, without asking IsDirectory.
    bool root = full && full->size() == 3;  // "C:\"
    if (!full || !(root || dos.IsDirectory(WithoutTrailingBackslash(folder)))) {
        dos.Write(StandardOutput, "Invalid path - " + Upper(folder) + "\r\n");
        return 1;
    }
    Tree tree{dos, *options, options->ascii ? AsciiStrokes : LineStrokes, {}, false};
    tree.out = "Directory PATH listing\r\n";
    // With no path given the heading is just the current drive, such as "C:."; otherwise it is the
    // full path.
    tree.out += (options->path.empty() ? std::string{(*full)[0], ':', '.'} : *full) + "\r\n";
    tree.Below(folder, "");
    if (!tree.anyFolder) tree.out += std::string(NoFolders) + "\r\n";
    dos.Write(StandardOutput, tree.out);
    return 0;
}

}  // namespace zu::interpreter
