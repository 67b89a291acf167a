// The class keys of the registry (under the classes root) as the component layer reads and
// writes them: the class key CLSID\{id} with its InprocServer32, ProgID, TypeLib and Version
// keys, and ProgID keys with their CLSID key. Values are the keys' default texts.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

namespace classRegistry {

// The default text of `key` below the classes root; empty when the key or value is missing.
std::optional<std::string> readText(std::string_view key);
// Creates the key (and any missing key above it) and sets its default text, or the named value.
HRESULT writeText(std::string_view key, std::string_view text, std::string_view valueName = {});
// Creates the key without a value.
HRESULT createKey(std::string_view key);
// Deletes the key with everything below it; a missing key is no failure.
HRESULT deleteTree(std::string_view key);
// The names of the key's subkeys; empty when it has none or does not exist.
std::vector<std::string> subkeys(std::string_view key);

} // namespace classRegistry

// "CLSID\{...}" of a class id.
std::string classKey(const Guid& classId);

// The class id a class string names: a braced class id text (any case), or a ProgID looked up
// under its key's CLSID. CO_E_CLASSSTRING when it names none.
HRESULT classIdFromString(std::string_view text, Guid& classId);
HRESULT classIdFromString(std::u16string_view text, Guid& classId);
HRESULT classIdFromProgId(std::string_view progId, Guid& classId);
// The ProgID registered for a class; REGDB_E_CLASSNOTREG without one.
HRESULT progIdFromClassId(const Guid& classId, std::string& progId);

} // namespace plat
