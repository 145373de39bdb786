#pragma once

#include <string>

#include "platform/SysUtils.h"

enum TAuswertungsart { awGerade, awUngerade, awBereichsfehler };

struct TAuswertung {
    TAuswertungsart Art;
    std::string Text;
};

// True for the characters the number field takes: backspace and the digits.
bool IstEingabezeichen(char Key);

// Converts the number field's text and judges it; EConvertError from StrToInt passes through.
TAuswertung ZahlwertAuswerten(const std::string& Text);
