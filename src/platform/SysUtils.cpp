#include "platform/SysUtils.h"

namespace {

[[noreturn]] void ThrowNotAnInteger(const std::string& S)
{
    // Built by concatenation: the text is data and never read as a format.
    throw EConvertError("'" + S + "' ist kein g\u00fcltiger Integerwert");
}

int HexDigitValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

bool IsHexPrefix(const char* P, const char* End)
{
    if (*P == '$' || *P == 'x' || *P == 'X')
        return true;
    return *P == '0' && End - P >= 2 && (P[1] == 'x' || P[1] == 'X');
}

// Hexadecimal digits up to End; at most eight significant ones, the bits taken as they are.
bool ParseHex(const char* P, const char* End, uint32_t& Value)
{
    if (P == End)
        return false;
    Value = 0;
    for (; P != End; ++P) {
        const int Digit = HexDigitValue(*P);
        if (Digit < 0 || Value > 0x0FFFFFFFu)
            return false;
        Value = Value * 16 + static_cast<uint32_t>(Digit);
    }
    return true;
}

// Decimal digits up to End; the magnitude may reach 2^31 so that a minus sign can still apply.
bool ParseDecimal(const char* P, const char* End, uint32_t& Value)
{
    if (P == End)
        return false;
    uint64_t Magnitude = 0;
    for (; P != End; ++P) {
        const unsigned Digit = static_cast<unsigned char>(*P) - unsigned {'0'};
        if (Digit > 9)
            return false;
        Magnitude = Magnitude * 10 + Digit;
        if (Magnitude > 0x80000000u)
            return false;
    }
    Value = static_cast<uint32_t>(Magnitude);
    return true;
}

// The usual field text, one to nine plain digits: it cannot overflow and needs none of the
// general parser's checks.
bool ParseShortDecimal(const std::string& S, int32_t& Value)
{
    if (S.empty() || S.size() > 9)
        return false;
    uint32_t Magnitude = 0;
    for (const char C : S) {
        const auto Digit = static_cast<unsigned>(C - '0'); // wraps above 9 for any other byte
        if (Digit > 9)
            return false;
        Magnitude = Magnitude * 10 + Digit;
    }
    Value = static_cast<int32_t>(Magnitude);
    return true;
}

} // namespace

int32_t StrToInt(const std::string& S)
{
    if (int32_t Value = 0; ParseShortDecimal(S, Value))
        return Value;
    const char* P = S.data();
    const char* const End = P + S.size();
    while (P != End && *P == ' ')
        ++P;
    bool Negative = false;
    if (P != End && (*P == '-' || *P == '+')) {
        Negative = *P == '-';
        ++P;
    }
    uint32_t Value = 0;
    if (P != End && IsHexPrefix(P, End)) {
        if (!ParseHex(P + (*P == '0' ? 2 : 1), End, Value))
            ThrowNotAnInteger(S);
    } else if (!ParseDecimal(P, End, Value) || (!Negative && Value > 0x7FFFFFFFu)) {
        ThrowNotAnInteger(S);
    }
    // Unsigned negation and the modular conversion to int32_t keep every value defined.
    return static_cast<int32_t>(Negative ? 0u - Value : Value);
}
