#pragma once

#include <cstdint>
#include <exception>
#include <string>

// Base of every exception the program raises; the application's error report shows Message.
class Exception : public std::exception {
public:
    explicit Exception(std::string Msg)
        : Message(std::move(Msg))
    {
    }
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Converts S to a 32-bit integer: leading blanks, one optional sign, then decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X", and nothing after the number.
// Throws EConvertError naming S when S is no such integer.
int32_t StrToInt(const std::string& S);
