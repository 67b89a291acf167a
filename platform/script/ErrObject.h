// The Err object: the last error caught by On Error Resume Next, and Raise/Clear.
#pragma once

#include "platform/script/ScriptObject.h"

namespace plat::script {

class ScriptError;

class ErrObject : public ScriptObject {
public:
    std::optional<int32_t> memberId(std::u16string_view name) override;
    Value invoke(int32_t member, uint16_t flags, std::span<Value> arguments) override;
    std::u16string typeName() const override { return u"ErrObject"; }

    void set(const ScriptError& error);
    void clear();
    int32_t number() const { return m_number; }
    const std::u16string& description() const { return m_description; }
    const std::u16string& source() const { return m_source; }

private:
    int32_t m_number = 0;
    std::u16string m_description;
    std::u16string m_source;
    std::u16string m_helpFile;
    int32_t m_helpContext = 0;
};

} // namespace plat::script
