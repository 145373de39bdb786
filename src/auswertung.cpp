#include "auswertung.h"

bool IstEingabezeichen(char Key)
{
    const unsigned char Code = static_cast<unsigned char>(Key);
    return Code == 8 || (Code >= '0' && Code <= '9');
}

TAuswertung ZahlwertAuswerten(const std::string& Text)
{
    const int32_t N = StrToInt(Text);
    if (N < 0 || N > 100)
        return {awBereichsfehler,
            "Fehlerhafte Eingabe.\rBitte geben Sie einen Wert zwischen 0 und 100 ein."};
    if (N % 2 == 0)
        return {awGerade, "Die Zahl ist gerade."};
    return {awUngerade, "Die Zahl ist ungerade."};
}
