#include "meta/WholeNumber.hpp"

#include <gtest/gtest.h>

namespace zu {
namespace {

TEST(WholeNumber, AcceptsSignsDecimalAndHexAfterLeadingSpaces) {
    struct Case {
        std::string_view text;
        std::int32_t value;
    };
    constexpr Case cases[] = {
        {"0", 0},
        {"7", 7},
        {"  42", 42},
        {"+9", 9},
        {"-3", -3},
        {"$FE", 254},
        {"$fe", 254},
        {"-$10", -16},
        {" +$A", 10},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
    };
    for (const Case& k : cases) {
        WholeNumber n = ParseWholeNumber(k.text);
        ASSERT_TRUE(n.valid) << k.text;
        EXPECT_EQ(n.value, k.value) << k.text;
    }
}

TEST(WholeNumber, RefusesAnythingElse) {
    for (std::string_view text : {"", "   ", "+", "-", "$", "+$", "5 ", "5A", "A5", "3.0", "1,000", "- 5", "$G", "$ F",
                                  "2147483648", "-2147483649", "$80000000", "99999999999999999999", "\t5"}) {
        WholeNumber n = ParseWholeNumber(text);
        EXPECT_FALSE(n.valid) << '"' << text << '"';
        EXPECT_EQ(n.value, 0) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace zu
