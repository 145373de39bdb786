#pragma once

#include <exception>

// Shows an exception that escaped an event handler in the application's error report.
void HandleEventException(const std::exception_ptr& E) noexcept;

// The one place through which every event handler runs: an exception it lets escape goes to the
// error report here, so that none ever unwinds through the toolkit's frames or a window procedure.
template <class THandlerCall> bool Dispatch(THandlerCall&& Call) noexcept
{
    try {
        Call();
        return true;
    } catch (...) {
        HandleEventException(std::current_exception());
        return false;
    }
}
