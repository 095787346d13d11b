// COPY with "+": files joined into one.
#include "InterpreterFixture.hpp"

namespace zu::test {
namespace {

using Lines = std::vector<std::string>;

// One COPY command, the file to look at afterwards, its expected contents, and the rows shown
// below the command line.
struct JoinCase {
    const char* command;
    const char* target;
    const char* contents;
    Lines shown;
};

class JoinForms : public InterpreterTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinForms, JoinTheSourcesInOrder) {
    Put("A.TXT", "one\r\n");
    Put("B.TXT", "two\r\n");
    Put("C.DAT", "three\r\n");
    Put("END.DOC",
        "end\r\n\x1A"
        "after");
    Run(std::string(GetParam().command) + "\r");
    EXPECT_EQ(Contents(GetParam().target), GetParam().contents) << GetParam().command;
    EXPECT_EQ(RowsAfter("C:\\>" + std::string(GetParam().command)), GetParam().shown) << GetParam().command;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, JoinForms,
    ::testing::Values(
        JoinCase{"copy a.txt+b.txt all.txt",
                 "ALL.TXT",
                 "one\r\ntwo\r\n\x1A",
                 {"A.TXT", "B.TXT", "        1 file(s) copied"}},
        JoinCase{"copy a.txt + b.txt + c.dat all.txt",
                 "ALL.TXT",
                 "one\r\ntwo\r\nthree\r\n\x1A",
                 {"A.TXT", "B.TXT", "C.DAT", "        1 file(s) copied"}},
        JoinCase{"copy c.dat +*.txt all",
                 "ALL",
                 "three\r\none\r\ntwo\r\n\x1A",
                 {"C.DAT", "A.TXT", "B.TXT", "        1 file(s) copied"}},
        JoinCase{"copy a.txt+b.txt", "A.TXT", "one\r\ntwo\r\n\x1A", {"A.TXT", "B.TXT", "        1 file(s) copied"}},
        JoinCase{
            "copy a.txt+b.txt a.txt", "A.TXT", "one\r\ntwo\r\n\x1A", {"A.TXT", "B.TXT", "        1 file(s) copied"}},
        JoinCase{
            "copy a.txt+nosuch+b.txt all", "ALL", "one\r\ntwo\r\n\x1A", {"A.TXT", "B.TXT", "        1 file(s) copied"}},
        JoinCase{"copy a.txt+b.txt b.txt",
                 "B.TXT",
                 "one\r\n\x1A",
                 {"A.TXT", "B.TXT", "Content of destination lost before copy", "        1 file(s) copied"}},
        JoinCase{"copy nosuch+nothing all", "ALL", "", {"File not found", "        0 file(s) copied"}},
        JoinCase{"copy a.txt+b.txt x y", "A.TXT", "one\r\n", {"Invalid parameter"}},
        JoinCase{"copy + all", "ALL", "", {"File not found", "        0 file(s) copied"}},
        // A text file ends at its Ctrl-Z; /B joins the bytes as they are.
        JoinCase{
            "copy a.txt+end.doc all", "ALL", "one\r\nend\r\n\x1A", {"A.TXT", "END.DOC", "        1 file(s) copied"}},
        JoinCase{"copy /b a.txt+end.doc all",
                 "ALL",
                 "one\r\nend\r\n\x1A"
                 "after",
                 {"A.TXT", "END.DOC", "        1 file(s) copied"}},
        JoinCase{"copy *.doc all /b",
                 "ALL",
                 "end\r\n\x1A"
                 "after",
                 {"END.DOC", "        1 file(s) copied"}},
        JoinCase{"copy *.doc all", "ALL", "end\r\n\x1A", {"END.DOC", "        1 file(s) copied"}},
        JoinCase{"copy a.txt+b.txt all /x", "ALL", "", {"Invalid switch - /X"}}));

}  // namespace
}  // namespace zu::test
