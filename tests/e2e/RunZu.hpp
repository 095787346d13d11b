#pragma once
// Runs the real zu binary headless, as a user would from a shell, and reads
// its report: the screen rows, the interpreter's input lines, the cursor.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zu::e2e {

struct ZuResult {
    std::string out;
    std::string err;
    int status = -1;  // exit status; -1 when zu did not exit by itself

    // Screen rows from 1 to 25 (empty when the report is missing).
    std::string Row(int row) const;
    std::vector<std::string> Rows() const;
    // The texts of the "-- input" lines, as escaped in the report.
    std::vector<std::string> Inputs() const;
    // What follows "-- cursor ", e.g. "7,5 line".
    std::string Cursor() const;
    // The last line: "-- running" or "-- exited N".
    std::string End() const;
    // The report's lines, without their line ends.
    std::vector<std::string> Lines() const;
};

// The zu binary named by ZU_BINARY.
std::filesystem::path ZuBinary();

// zu with all these arguments (--keys included when wanted), the text as its
// standard input, started in the folder given (empty: the test's own).
ZuResult RunZu(const std::vector<std::string>& arguments, std::string_view standardInput = {},
               const std::filesystem::path& workingDirectory = {});

// A fresh folder as C: and a key script: zu --root ROOT [extra...] --keys SCRIPT.
ZuResult RunZuHeadless(const std::filesystem::path& root, std::string_view keys,
                       const std::vector<std::string>& extra = {});

// Where a text first stands among the screen rows: its row from 1, or 0.
int RowOf(const ZuResult& result, std::string_view text);

}  // namespace zu::e2e
