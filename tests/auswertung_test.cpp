#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "auswertung.h"

namespace {

using namespace std::string_literals;

const std::string kRangeText = "Fehlerhafte Eingabe.\x0D"
                               "Bitte geben Sie einen Wert zwischen 0 und 100 ein.";

std::string ConvertMessage(const std::string& Text)
{
    return "'" + Text + "' ist kein g\xC3\xBCltiger Integerwert";
}

// A conversion case: the value StrToInt must give, or nullopt for a refusal.
struct ConversionCase {
    const char* Name;
    std::string Text;
    std::optional<int32_t> Value;
};

const ConversionCase kConversions[] = {
    {"zero", "0", 0},
    {"double_zero", "00", 0},
    {"leading_zeros", "007", 7},
    {"many_leading_zeros", "00000000000000000000042", 42},
    {"one_leading_blank", " 42", 42},
    {"many_leading_blanks", "     42", 42},
    {"plus_sign", "+7", 7},
    {"minus_zero", "-0", 0},
    {"minus_one", "-1", -1},
    {"int32_max", "2147483647", INT32_MAX},
    {"int32_min", "-2147483648", INT32_MIN},
    {"above_int32_max", "2147483648", std::nullopt},
    {"below_int32_min", "-2147483649", std::nullopt},
    {"far_above_range", "99999999999999999999", std::nullopt},
    {"hex_dollar", "$64", 100},
    {"hex_x", "x64", 100},
    {"hex_upper_x", "X64", 100},
    {"hex_0x", "0x1", 1},
    {"hex_0X", "0X1f", 31},
    {"hex_mixed_case", "$aBcD", 0xABCD},
    {"hex_negative", "-$10", -16},
    {"hex_positive_sign", "+x10", 16},
    {"hex_after_blank", " $FF", 255},
    {"hex_leading_zeros", "$000000000001", 1},
    {"hex_eight_digits_max", "$7FFFFFFF", INT32_MAX},
    {"hex_high_bit_taken_as_is", "$80000000", INT32_MIN},
    {"hex_all_bits", "$FFFFFFFF", -1},
    {"hex_all_bits_negated", "-$FFFFFFFF", 1},
    {"hex_high_bit_negated", "-$80000000", INT32_MIN},
    {"hex_digit_guard_nine_digits", "$100000000", std::nullopt},
    {"hex_digit_guard_lets_0FFFFFFF_grow", "$0FFFFFFF0", -16},
    {"hex_digit_guard_nine_significant", "$1FFFFFFF0", std::nullopt},
    {"hex_prefix_alone_dollar", "$", std::nullopt},
    {"hex_prefix_alone_0x", "0x", std::nullopt},
    {"hex_prefix_alone_x", "x", std::nullopt},
    {"hex_bad_digit", "$1G", std::nullopt},
    {"hex_sign_after_prefix", "$-1", std::nullopt},
    {"hex_double_prefix", "0x$1", std::nullopt},
    {"empty", "", std::nullopt},
    {"single_blank", " ", std::nullopt},
    {"minus_alone", "-", std::nullopt},
    {"plus_alone", "+", std::nullopt},
    {"two_signs", "+-5", std::nullopt},
    {"blank_after_sign", "- 5", std::nullopt},
    {"trailing_blank", "42 ", std::nullopt},
    {"trailing_letter", "42a", std::nullopt},
    {"trailing_sign", "42-", std::nullopt},
    {"letters", "abc", std::nullopt},
    {"leading_tab", "\t42", std::nullopt},
    {"embedded_nul",
        "4\0"s
        "2",
        std::nullopt},
    {"percent_s", "%s", std::nullopt},
    {"percent_n", "%n", std::nullopt},
    {"umlaut", "\xC3\xBC", std::nullopt},
    {"byte_above_127", "4\xFF", std::nullopt},
};

// A case prints as its text, where GoogleTest would print the bytes of the struct.
void PrintTo(const ConversionCase& Case, std::ostream* Out)
{
    *Out << testing::PrintToString(Case.Text);
}

class StrToIntTest : public testing::TestWithParam<ConversionCase> { };

TEST_P(StrToIntTest, ConvertsOrRefusesWithTheTextQuoted)
{
    const ConversionCase& Case = GetParam();
    if (Case.Value) {
        EXPECT_EQ(StrToInt(Case.Text), *Case.Value);
        return;
    }
    try {
        StrToInt(Case.Text);
        FAIL() << "no EConvertError";
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message, ConvertMessage(Case.Text));
        EXPECT_STREQ(E.what(), E.Message.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(Conversions, StrToIntTest, testing::ValuesIn(kConversions),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(StrToIntMessage, HasTheExactBytes)
{
    try {
        StrToInt("");
        FAIL() << "no EConvertError";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message, "'' ist kein g\xC3\xBCltiger Integerwert");
    }
}

TEST(StrToIntMessage, KeepsTheTextEvenWhenVeryLong)
{
    const std::string Long(100000, '7');
    EXPECT_THROW(
        {
            try {
                StrToInt(Long);
            } catch (const EConvertError& E) {
                EXPECT_EQ(E.Message, ConvertMessage(Long));
                throw;
            }
        },
        EConvertError);
}

struct VerdictCase {
    const char* Name;
    const char* Text;
    TAuswertungsart Art;
};

const VerdictCase kVerdicts[] = {
    {"zero_even", "0", awGerade},
    {"double_zero_even", "00", awGerade},
    {"one_odd", "1", awUngerade},
    {"leading_zeros_odd", "007", awUngerade},
    {"forty_two_after_blank", " 42", awGerade},
    {"ninety_nine_odd", "99", awUngerade},
    {"upper_bound_even", "100", awGerade},
    {"just_above", "101", awBereichsfehler},
    {"far_above", "999", awBereichsfehler},
    {"minus_zero_even", "-0", awGerade},
    {"just_below", "-1", awBereichsfehler},
    {"far_below", "-99", awBereichsfehler},
    {"plus_seven_odd", "+7", awUngerade},
    {"hex_hundred", "$64", awGerade},
    {"hex_x_hundred", "x64", awGerade},
    {"hex_one", "0x1", awUngerade},
    {"hex_out_of_range", "$FF", awBereichsfehler},
    {"int32_min", "-2147483648", awBereichsfehler},
    {"hex_negative_odd", "-$FFFFFFFF", awUngerade},
};

void PrintTo(const VerdictCase& Case, std::ostream* Out)
{
    *Out << testing::PrintToString(std::string(Case.Text));
}

const char* ExpectedText(TAuswertungsart Art)
{
    switch (Art) {
    case awGerade:
        return "Die Zahl ist gerade.";
    case awUngerade:
        return "Die Zahl ist ungerade.";
    case awBereichsfehler:
        return kRangeText.c_str();
    }
    return "";
}

class ZahlwertAuswertenTest : public testing::TestWithParam<VerdictCase> { };

TEST_P(ZahlwertAuswertenTest, GivesTheVerdictAndItsText)
{
    const VerdictCase& Case = GetParam();
    const TAuswertung R = ZahlwertAuswerten(Case.Text);
    EXPECT_EQ(R.Art, Case.Art);
    EXPECT_EQ(R.Text, ExpectedText(Case.Art));
}

INSTANTIATE_TEST_SUITE_P(Verdicts, ZahlwertAuswertenTest, testing::ValuesIn(kVerdicts),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ZahlwertAuswerten, RangeTextIsTwoLinesJoinedByOneCarriageReturn)
{
    const std::string Text = ZahlwertAuswerten("150").Text;
    EXPECT_EQ(Text.find('\n'), std::string::npos);
    ASSERT_EQ(Text.find('\r'), Text.rfind('\r'));
    EXPECT_EQ(Text.substr(0, Text.find('\r')), "Fehlerhafte Eingabe.");
}

TEST(ZahlwertAuswerten, PassesTheConversionErrorThrough)
{
    for (const char* Text : {"", " ", "42 ", "abc", "$", "-", "0x"}) {
        SCOPED_TRACE(Text);
        try {
            ZahlwertAuswerten(Text);
            ADD_FAILURE() << "no EConvertError";
        } catch (const EConvertError& E) {
            EXPECT_EQ(E.Message, ConvertMessage(Text));
        }
    }
}

TEST(IstEingabezeichen, TakesExactlyBackspaceAndDigitsOfAllBytes)
{
    // Backspace and "0" to "9".
    const std::set<int> Accepted = {8, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57};
    for (int Code = 0; Code < 256; ++Code) {
        SCOPED_TRACE(Code);
        EXPECT_EQ(IstEingabezeichen(static_cast<char>(Code)), Accepted.count(Code) == 1);
    }
}

} // namespace
