#include "platform/ErrorReport.h"

#include <utility>

#include "platform/Dispatch.h"
#include "platform/Forms.h"

std::string ErrorReportText(const std::string& Message)
{
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
        return Message + '.';
    return Message;
}

void HandleEventException(std::exception_ptr E) noexcept
{
    try {
        std::rethrow_exception(std::move(E));
    } catch (const Exception& Error) {
        Application->ShowException(Error);
    } catch (const std::exception& Error) {
        Application->ShowException(Exception(Error.what()));
    } catch (...) {
        Application->ShowException(Exception(""));
    }
}
