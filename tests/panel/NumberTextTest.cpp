/*
 * Checks the conversion between text and double in both directions: leadingNumber against a table
 * of texts, and numberText against a table of numbers whose output is then fed back through
 * leadingNumber.
 */
#include "panel/NumberText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using panel::leadingNumber;
using panel::numberText;

struct Reading {
    const char* text;
    double number;
};

// The quotes keep the empty text and the leading blank of " 5" visible in a failure.
void PrintTo(const Reading& r, std::ostream* os) {
    *os << '"' << r.text << '"';
}

class LeadingNumber : public ::testing::TestWithParam<Reading> {};

TEST_P(LeadingNumber, ReadsTheNumberTheTextStartsWith) {
    EXPECT_EQ(leadingNumber(GetParam().text), GetParam().number);
}

// Reading stops at the first character that cannot continue the number: "2e+" gives 2 and "0x10"
// gives 0. A leading blank or plus sign already ends it, giving 0, and so does "1e999", which is
// too large for a double.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumber,
    ::testing::Values(Reading{"0", 0}, Reading{"4", 4}, Reading{"17", 17}, Reading{"-3", -3},
                      Reading{"2.5", 2.5}, Reading{".5", 0.5}, Reading{"3.", 3},
                      Reading{"1e3", 1000}, Reading{"1E-2", 0.01}, Reading{"2e", 2},
                      Reading{"2e+", 2}, Reading{"12abc", 12}, Reading{"7 8", 7},
                      Reading{"0.1", 0.1}, Reading{"", 0}, Reading{"abc", 0}, Reading{"-", 0},
                      Reading{".", 0}, Reading{" 5", 0}, Reading{"+5", 0}, Reading{"1,5", 1},
                      Reading{"0x10", 0}, Reading{"inf", 0}, Reading{"1e999", 0}));

struct Writing {
    double number;
    const char* text;
};

void PrintTo(const Writing& w, std::ostream* os) {
    *os << w.text;
}

class NumberText : public ::testing::TestWithParam<Writing> {};

TEST_P(NumberText, WritesTheShortestTextThatReadsBack) {
    const std::string text = numberText(GetParam().number);
    EXPECT_EQ(text, GetParam().text);
    // Compared exactly, without a tolerance: 0.1 + 0.2 needs all 17 digits, since "0.3" would read
    // back as a different double.
    EXPECT_EQ(leadingNumber(text), GetParam().number) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberText,
    ::testing::Values(Writing{0, "0"}, Writing{1, "1"}, Writing{4, "4"}, Writing{-3, "-3"},
                      Writing{120, "120"}, Writing{1e15, "1000000000000000"},
                      Writing{9007199254740992.0, "9007199254740992"}, Writing{0.5, "0.5"},
                      Writing{0.1, "0.1"}, Writing{2.25, "2.25"},
                      Writing{1.0 / 3, "0.3333333333333333"}, Writing{1e-5, "1e-05"},
                      Writing{1e300, "1e+300"}, Writing{0.1 + 0.2, "0.30000000000000004"}));

} // namespace
