// The engine's exception family, root first: Exception, ZDKException, ZDKRefException,
// UndefinedExcep, ConcreteUndefinedExcep. Following an empty reference raises the last one
// (through throwUndefined); nothing in components catches it, the idle pass and the control's
// entry points do. LSConvExcep is the logic processors' own conversion failure.
#pragma once

#include "core/Str.h"

#include <exception>

namespace vn {

class Exception : public std::exception {
public:
    ~Exception() override;

    // The description of the failure.
    virtual const char* description() const = 0;

    // Copies the description with its terminating zero into buffer, cut to capacity bytes
    // (the zero included), and returns the number of bytes written. A capacity below 1 writes
    // nothing and answers 0.
    int message(char* buffer, int capacity) const;

    const char* what() const noexcept override { return description(); }
};

class ZDKException : public Exception {};
class ZDKRefException : public ZDKException {};
class UndefinedExcep : public ZDKRefException {};

// "Undefined Supplier", with a detail text: for a dereference, the type name of the empty
// reference's class.
class ConcreteUndefinedExcep : public UndefinedExcep {
public:
    explicit ConcreteUndefinedExcep(const char* detail);
    const char* description() const override;
    const Str& detail() const { return m_detail; }

private:
    Str m_detail;
};

// "LogicalState conversion".
class LSConvExcep : public Exception {
public:
    const char* description() const override;
};

// Raises a ConcreteUndefinedExcep holding a copy of text; never returns.
[[noreturn]] void throwUndefined(const char* text);

} // namespace vn
