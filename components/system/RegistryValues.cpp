#include "components/system/RegistryValues.h"

#include "core/FatalLog.h"

#include <string>
#include <string_view>
#include <vector>

namespace vn {

namespace {

using plat::Registry;
using plat::RegistryKey;
using plat::RegistryResult;

// Walks the path from the key: each component before the last backslash names a key opened
// below the previous one, the rest is the value name handed to the step. Keys are closed
// innermost first on every way out.
template <class ValueStep>
bool walkRegistryPath(RegistryKey key, const Str& path, ValueStep valueStep)
{
    struct OpenedKeys {
        Registry& registry;
        std::vector<RegistryKey> keys;
        ~OpenedKeys()
        {
            for (auto key = keys.rbegin(); key != keys.rend(); ++key)
                registry.closeKey(*key);
        }
    };
    OpenedKeys opened{Registry::process(), {}};
    RegistryKey current = key;
    std::string_view rest = path.c_str();
    for (;;) {
        const size_t separator = rest.find('\\');
        const std::string head(rest.substr(0, separator));
        rest = separator == std::string_view::npos ? std::string_view() : rest.substr(separator + 1);
        if (rest.empty())
            return valueStep(opened.registry, current, head.c_str());
        // An empty component opens the same key again, as the platform's open call does.
        RegistryKey next = RegistryKey::none;
        if (opened.registry.openKey(current, head, plat::RegistryAccess::all, next) != RegistryResult::success)
            return false;
        opened.keys.push_back(next);
        current = next;
    }
}

} // namespace

bool readRegDword(RegistryKey key, const Str& path, int32_t& out)
{
    out = 0;
    return walkRegistryPath(key, path, [&out](Registry& registry, RegistryKey at, const char* name) {
        // Data of any type, up to four bytes, fills the integer's low bytes.
        uint8_t bytes[regDwordReadSize] = {};
        uint32_t size = regDwordReadSize;
        plat::RegistryValueType type;
        if (registry.queryValue(at, name, &type, bytes, &size) != RegistryResult::success)
            return false;
        out = static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                   uint32_t(bytes[3]) << 24);
        return true;
    });
}

bool writeRegDword(RegistryKey key, const Str& path, int32_t value)
{
    return walkRegistryPath(key, path, [value](Registry& registry, RegistryKey at, const char* name) {
        return registry.setDword(at, name, static_cast<uint32_t>(value)) == RegistryResult::success;
    });
}

bool readRegText(RegistryKey key, const Str& path, Str& out)
{
    out = Str();
    return walkRegistryPath(key, path, [&out](Registry& registry, RegistryKey at, const char* name) {
        // Data of any type; the text ends at its first zero byte, or after all the data.
        std::vector<char> buffer(regTextReadSize + 1, 0);
        uint32_t size = regTextReadSize;
        plat::RegistryValueType type;
        if (registry.queryValue(at, name, &type, reinterpret_cast<uint8_t*>(buffer.data()), &size) !=
            RegistryResult::success)
            return false;
        buffer[size] = 0;
        out = Str(buffer.data());
        return true;
    });
}

bool writeRegText(RegistryKey key, const Str& path, const Str& text)
{
    return walkRegistryPath(key, path, [&text](Registry& registry, RegistryKey at, const char* name) {
        return registry.setText(at, name, text.c_str()) == RegistryResult::success;
    });
}

// ---- the processors ---------------------------------------------------------------------------

RegistryValueProcessor::RegistryValueProcessor() { declareInput<&RegistryValueProcessor::onPath>(path, "TextToken"); }

std::string RegistryValueProcessor::failureLine(const char* what) const
{
    return std::string(getType()->name()) + " : " + what + " HKEY_LOCAL_MACHINE\\" + m_curPath.c_str();
}

void RegistryValueProcessor::logFailure(const char* what) const { fatalLog(failureLine(what).c_str()); }

void RegistryValueProcessor::noteWrite(bool written)
{
    if (written)
        return;
    const std::string line = failureLine("cannot write");
    if (m_loggedWriteFailures.isNew(line))
        fatalLog(line.c_str());
}

QueryRegIntVal::QueryRegIntVal()
{
    declareInput<&QueryRegIntVal::onGet>(get, "StatelessToken");
    declareOutput(val, "IntegerToken");
}

void QueryRegIntVal::onGet()
{
    int32_t value = 0;
    if (readRegDword(RegistryKey::localMachine, curPath(), value))
        val->emit(makeObj<IntTk>(value));
    else
        logFailure("cannot read");
}

SetRegIntVal::SetRegIntVal() { declareInput<&SetRegIntVal::onSetVal>(setVal, "IntegerToken"); }

void SetRegIntVal::onSetVal(Ref<IntegerToken> token)
{
    noteWrite(writeRegDword(RegistryKey::localMachine, curPath(), token->value()));
}

QueryRegTextVal::QueryRegTextVal()
{
    declareInput<&QueryRegTextVal::onGet>(get, "StatelessToken");
    declareOutput(val, "TextToken");
}

void QueryRegTextVal::onGet()
{
    Str value;
    if (readRegText(RegistryKey::localMachine, curPath(), value))
        val->emit(makeObj<TextTk>(value));
    else
        logFailure("cannot read");
}

SetRegTextVal::SetRegTextVal() { declareInput<&SetRegTextVal::onSetVal>(setVal, "TextToken"); }

void SetRegTextVal::onSetVal(Ref<TextToken> token)
{
    noteWrite(writeRegText(RegistryKey::localMachine, curPath(), token->value()));
}

} // namespace vn
