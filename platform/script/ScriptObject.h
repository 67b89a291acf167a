// What the interpreter calls objects through: late-bound members found by name and invoked by
// id, as the dispatch interface does. Host objects are wrapped (DispatchBridge), the Err object
// and the script's own dispatch are implemented natively.
#pragma once

#include "platform/script/ScriptText.h"
#include "platform/script/Value.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::script {

// Invocation kinds; a call whose kind is unclear (obj.Member args) passes Method | PropertyGet.
enum InvokeFlags : uint16_t {
    InvokeMethod = 1,
    InvokeGet = 2,
    InvokePut = 4,
    InvokePutReference = 8,
};

// The member id of an object's default property.
inline constexpr int32_t defaultMemberId = 0;

class ScriptObject {
public:
    virtual ~ScriptObject() = default;

    // The id of a member (names compare without regard to case); nothing when unknown.
    virtual std::optional<int32_t> memberId(std::u16string_view name) = 0;
    // Calls a member. Arguments are in their natural order; an argument of type Reference points
    // at the caller's variable, which the member may change. A put passes the new value last.
    // Failures throw ScriptError.
    virtual Value invoke(int32_t member, uint16_t flags, std::span<Value> arguments) = 0;
    // What TypeName answers.
    virtual std::u16string typeName() const { return u"Object"; }
    // The elements For Each walks; nothing when the object is no collection.
    virtual std::optional<std::vector<Value>> elements() { return std::nullopt; }
    // The identity `Is` compares: wrappers of one host object answer the same.
    virtual const void* identity() const { return this; }
};

// One row of a native object's member table: the name in lower case and the member's id.
struct NativeMember {
    std::u16string_view name;
    int32_t id;
};

// The id of `name` in a member table, compared without regard to case.
inline std::optional<int32_t> findNativeMember(std::span<const NativeMember> table, std::u16string_view name)
{
    for (const auto& entry : table) {
        if (equalsFolded(entry.name, name))
            return entry.id;
    }
    return std::nullopt;
}

// What a property of a native object answers when it is given arguments it does not take: the
// arguments go to the default member of the object it answers (m.SubMatches(0)), as dispatch
// objects do. Anything else is refused.
Value applyExtraArguments(const Value& value, std::span<Value> arguments);

} // namespace plat::script
