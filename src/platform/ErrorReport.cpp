#include "platform/ErrorReport.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Dispatch.h"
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

namespace {

// What the report says of an exception: its message, or nothing for one of no known class.
Exception Reported(const std::exception_ptr& E)
{
    try {
        std::rethrow_exception(E);
    } catch (const Exception& Error) {
        return Error;
    } catch (const std::exception& Error) {
        return Exception(Error.what());
    } catch (...) {
        return Exception("");
    }
}

} // namespace

// A report that fails is reported in its turn, once: a failure that recurs in every box ends
// there rather than opening boxes without end.
void HandleEventException(const std::exception_ptr& E) noexcept
{
    static int Reporting = 0;
    if (Reporting > 1)
        return;
    ++Reporting;
    try {
        Application->ShowException(Reported(E));
    } catch (...) {
        HandleEventException(std::current_exception());
    }
    --Reporting;
}
