// Checks StrToInt against a plain model of the accepted texts: same value or same refusal, and
// the exact message on a refusal. Any difference aborts.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/SysUtils.h"

namespace {

// The model works on the whole text at once: split off blanks, sign and prefix, demand that the
// rest be digits only, and count the significant digits instead of guarding each step.
std::optional<int32_t> ModelStrToInt(std::string_view Text)
{
    const size_t Start = Text.find_first_not_of(' ');
    if (Start == std::string_view::npos)
        return std::nullopt;
    Text.remove_prefix(Start);

    bool Negative = false;
    if (Text.starts_with('-') || Text.starts_with('+')) {
        Negative = Text.front() == '-';
        Text.remove_prefix(1);
    }

    int Base = 10;
    if (Text.starts_with("0x") || Text.starts_with("0X")) {
        Base = 16;
        Text.remove_prefix(2);
    } else if (Text.starts_with('$') || Text.starts_with('x') || Text.starts_with('X')) {
        Base = 16;
        Text.remove_prefix(1);
    }

    const std::string_view Digits = Base == 16 ? "0123456789ABCDEFabcdef" : "0123456789";
    if (Text.empty() || Text.find_first_not_of(Digits) != std::string_view::npos)
        return std::nullopt;

    // Leading zeros never count; hex takes eight significant digits, and eleven decimal ones are
    // always out of range.
    const size_t FirstSignificant = Text.find_first_not_of('0');
    const std::string_view Significant =
        FirstSignificant == std::string_view::npos ? "0" : Text.substr(FirstSignificant);
    if (Significant.size() > (Base == 16 ? 8u : 10u))
        return std::nullopt;

    int64_t Magnitude = 0;
    std::from_chars(Significant.data(), Significant.data() + Significant.size(), Magnitude, Base);

    if (Base == 16) {
        // The 32 bits as they are, negated modulo 2^32, then read as two's complement.
        const int64_t Bits = Negative ? (0x100000000 - Magnitude) % 0x100000000 : Magnitude;
        return static_cast<int32_t>(Bits >= 0x80000000 ? Bits - 0x100000000 : Bits);
    }
    const int64_t Value = Negative ? -Magnitude : Magnitude;
    if (Value < INT32_MIN || Value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(Value);
}

std::string Printable(const std::string& Text)
{
    std::string Out;
    for (const char C : Text) {
        const auto Code = static_cast<unsigned char>(C);
        if (Code >= 32 && Code < 127 && C != '\\') {
            Out += C;
        } else {
            char Escape[8];
            std::snprintf(Escape, sizeof Escape, "\\x%02X", Code);
            Out += Escape;
        }
    }
    return Out;
}

[[noreturn]] void Mismatch(const std::string& Text, const std::string& What)
{
    std::fprintf(stderr, "StrToInt(\"%s\"): %s\n", Printable(Text).c_str(), What.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    const std::optional<int32_t> Expected = ModelStrToInt(Text);

    std::optional<int32_t> Actual;
    try {
        Actual = StrToInt(Text);
    } catch (const EConvertError& E) {
        // The umlaut spelt as bytes so that the check does not rest on the source encoding.
        const std::string Message = "'" + Text +
            "' ist kein g\xC3\xBC"
            "ltiger Integerwert";
        if (E.Message != Message)
            Mismatch(Text, "wrong message \"" + Printable(E.Message) + "\"");
    }

    if (Actual != Expected) {
        const auto Describe = [](const std::optional<int32_t>& V) {
            return V ? std::to_string(*V) : std::string("a refusal");
        };
        Mismatch(Text, "gave " + Describe(Actual) + ", expected " + Describe(Expected));
    }
    return 0;
}
