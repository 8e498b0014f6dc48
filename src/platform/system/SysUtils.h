#pragma once
// Exceptions and the small numeric helpers that the whole program shares.

#include <cstdint>
#include <exception>
#include <string>

class QString;

namespace qv {

// Base of every error the program raises itself. The message is UTF-8 text
// meant for the user (French for the editor, fixed English for the GIF unit).
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const { return FMessage; }

private:
    std::string FMessage;
};

#define QV_DECLARE_EXCEPTION(Name, Base)           \
    class Name : public Base {                     \
    public:                                        \
        using Base::Base;                          \
    }

QV_DECLARE_EXCEPTION(EConvertError, Exception);     // text that is not a number
QV_DECLARE_EXCEPTION(EStreamError, Exception);
QV_DECLARE_EXCEPTION(EReadError, EStreamError);     // a stream delivered fewer bytes than asked
QV_DECLARE_EXCEPTION(EWriteError, EStreamError);    // a stream took fewer bytes than given
QV_DECLARE_EXCEPTION(EFOpenError, EStreamError);    // a file could not be opened or created
QV_DECLARE_EXCEPTION(EFCreateError, EStreamError);
QV_DECLARE_EXCEPTION(EInvalidGraphic, Exception);   // a picture that cannot be read or used
QV_DECLARE_EXCEPTION(EInvalidOperation, Exception);
QV_DECLARE_EXCEPTION(EOutOfResources, Exception);
QV_DECLARE_EXCEPTION(EOutOfMemory, Exception);
QV_DECLARE_EXCEPTION(EListError, Exception);        // an index outside a list
QV_DECLARE_EXCEPTION(EAbort, Exception);            // a silent cancellation (no error box)

// Rounds to the nearest integer, ties to even, in extended precision: the
// pixel results of gradients and zooms depend on it.
int64_t Round(long double x);
// Truncates toward zero.
int64_t Trunc(long double x);
// a * b / c computed in 64 bits, rounded to nearest with halves away from
// zero; -1 when c is 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// Decimal text of an integer, and the reverse with the conversion error
// "'%s' n'est pas une valeur entière correcte". StrToInt accepts a leading
// "$" (or "0x") for hexadecimal, surrounding blanks are not allowed.
std::string IntToStr(int64_t v);
int32_t StrToInt(const std::string& s);
bool TryStrToInt(const std::string& s, int32_t& value);
int32_t StrToIntDef(const std::string& s, int32_t def);
std::string IntToHex(uint64_t v, int digits);   // upper-case

// The reason of a system error number (errno) in French, for the messages
// about files: the C library's own texts follow the process's locale, which
// is not the interface's language.
std::string SysErrorMessage(int errorCode);

}  // namespace qv
