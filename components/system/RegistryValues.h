// Registry values: single integer and text values read and written at a path below
// HKEY_LOCAL_MACHINE (no other root can be named). The path's last backslash-separated component
// is the value name, every component before it a key opened below the previous one with full
// access; keys are never created, and every key a request opened is closed before it ends. A
// failure anywhere (a missing key or value, data too long, a refused write) ends the request:
// a query emits nothing, a write changes nothing, and one line in the fatal log names the path
// (a write's once, whatever succeeds between).
#pragma once

#include "core/StdProcessor.h"
#include "platform/sys/Registry.h"
#include "platform/sys/RepeatedFailures.h"
#include "tokens/BasicTokens.h"

#include <cstdint>
#include <string>

namespace vn {

// The data of an integer read: at most this many bytes, the low bytes of the integer.
inline constexpr uint32_t regDwordReadSize = 4;
// The data of a text read: at most this many bytes; longer values fail.
inline constexpr uint32_t regTextReadSize = 10000;

// Each answers true on success. A read first sets its output to 0 or the empty text.
bool readRegDword(plat::RegistryKey key, const Str& path, int32_t& out);
bool writeRegDword(plat::RegistryKey key, const Str& path, int32_t value);
bool readRegText(plat::RegistryKey key, const Str& path, Str& out);
bool writeRegText(plat::RegistryKey key, const Str& path, const Str& text);

class RegistryValueProcessor : public StdProcessor {
    VN_ABSTRACT_OBJ(RegistryValueProcessor)
    VN_DATA_INPUT(path);

    void onPath(Ref<TextToken> token) { m_curPath = token->value(); }
    const Str& curPath() const { return m_curPath; }

protected:
    RegistryValueProcessor();
    // The fatal-log line of a failed request: "CLASS : WHAT HKEY_LOCAL_MACHINE\PATH".
    void logFailure(const char* what) const;
    // After a write: a failure's line ("cannot write") is logged once for each path, whatever
    // succeeds between, so that a registry that cannot be written does not fill the log.
    void noteWrite(bool written);

private:
    // The fatal-log line of a failed request.
    std::string failureLine(const char* what) const;

    Str m_curPath;
    plat::RepeatedFailures m_loggedWriteFailures;
};

class QueryRegIntVal : public RegistryValueProcessor {
    VN_OBJ(QueryRegIntVal)
    VN_EV_INPUT(get);
    VN_EV_OUTPUT(val);

    QueryRegIntVal();
    void onGet();
};

class SetRegIntVal : public RegistryValueProcessor {
    VN_OBJ(SetRegIntVal)
    VN_EV_INPUT(setVal);

    SetRegIntVal();
    void onSetVal(Ref<IntegerToken> token);
};

class QueryRegTextVal : public RegistryValueProcessor {
    VN_OBJ(QueryRegTextVal)
    VN_EV_INPUT(get);
    VN_EV_OUTPUT(val);

    QueryRegTextVal();
    void onGet();
};

class SetRegTextVal : public RegistryValueProcessor {
    VN_OBJ(SetRegTextVal)
    VN_EV_INPUT(setVal);

    SetRegTextVal();
    void onSetVal(Ref<TextToken> token);
};

} // namespace vn
