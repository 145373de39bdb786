#include "platform/ErrorReport.h"

#include <algorithm>

#include "platform/Text.h"

std::string ApplicationTitle(const std::string& ExecutablePath)
{
    const size_t Separator = ExecutablePath.find_last_of("/\\");
    std::u32string Name =
        DecodeUtf8(ExecutablePath.substr(Separator == std::string::npos ? 0 : Separator + 1));
    Name.resize(std::min(Name.size(), Name.find(U'.')));
    for (size_t I = 1; I < Name.size(); ++I)
        Name[I] = LowerCase(Name[I]);
    return EncodeUtf8(Name);
}

std::string ErrorReportText(const std::string& Message)
{
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
        return Message + '.';
    return Message;
}
