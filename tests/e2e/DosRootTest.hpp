#pragma once
// Headless runs of zu over a C: drive of the test's own, with files put in
// its host folder first.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/HostFiles.hpp"
#include "e2e/RunZu.hpp"
#include "kit/TestMachine.hpp"

namespace zu::e2e {

class DosRootTest : public ::testing::Test {
protected:
    using Lines = std::vector<std::string>;

    void Put(std::string_view name, std::string_view text) { WriteHostFile(root.path / std::string(name), text); }
    ZuResult Run(std::string_view keys) { return RunZuHeadless(root.path, keys); }
    // The rows from..to (from 1, both included).
    static Lines RowsOf(const ZuResult& r, int from, int to) {
        Lines rows;
        for (int i = from; i <= to; ++i) rows.push_back(r.Row(i));
        return rows;
    }
    test::TempFolder root;
};

}  // namespace zu::e2e
