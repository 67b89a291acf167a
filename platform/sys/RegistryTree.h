// The registry's keys and values in memory, and the bytes of the registry file.
//
// A key holds named values and named subkeys. Names keep the case they were created with and
// compare without case (upper-case folding of the 8-bit code page), so "CLSID" and "clsid" are
// one key. Subkeys are kept in folded-name order, which is also the order of enumeration;
// values keep their creation order.
//
// File layout (all integers uint32_t little-endian):
//   magic "VNRG", version, payload length, CRC-32 of the payload, payload.
//   payload: the stored roots in RegistryRoot order, each a key record;
//   key record: name (length, bytes), value count, values (name, type, data length, data),
//               subkey count, subkey records.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

// Limits that keep a damaged file or a careless caller from building something unbounded.
namespace registryLimits {
inline constexpr size_t maxKeyNameLength = 255;      // a key name fits the 256-byte buffers callers enumerate into
inline constexpr size_t maxValueNameLength = 16383;
inline constexpr size_t maxKeyDepth = 128;           // levels below a stored root
inline constexpr size_t maxValueSize = 1u << 20;     // bytes of one value's data
inline constexpr size_t maxFileSize = 64u << 20;     // bytes of the whole file
}

// Value types; the numbers are those stored in the file and answered by queries.
enum class RegistryValueType : uint32_t {
    none = 0,
    text = 1,            // 8-bit text with its terminating zero byte
    expandableText = 2,  // the same, holding environment references
    binary = 3,
    dword = 4,           // 32-bit little-endian integer
    multiText = 7,       // zero-terminated texts, ended by an empty one
};

struct RegistryValue {
    RegistryValueType type = RegistryValueType::none;  // numbers without a name are kept as they are
    std::vector<uint8_t> data;
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// The roots kept in the file. The classes root is not stored: it is a view of
// localMachine\SOFTWARE\Classes.
enum class RegistryRoot : uint32_t { localMachine = 0, currentUser = 1, users = 2 };
inline constexpr size_t registryRootCount = 3;

// Upper-case folding used for every name comparison.
std::string foldRegistryName(std::string_view name);

struct RegistryNode {
    std::string name;
    std::vector<std::pair<std::string, RegistryValue>> values;
    std::map<std::string, std::unique_ptr<RegistryNode>> children;  // by folded name

    RegistryNode* child(std::string_view name) const;
    // The existing child or a new one named `name`.
    RegistryNode& addChild(std::string_view name);
    bool removeChild(std::string_view name);

    const RegistryValue* value(std::string_view name) const;
    void setValue(std::string_view name, RegistryValue value);
    bool removeValue(std::string_view name);
};

class RegistryTree {
public:
    RegistryTree();
    RegistryTree(RegistryTree&&) noexcept = default;
    RegistryTree& operator=(RegistryTree&&) noexcept = default;

    RegistryNode& root(RegistryRoot which) { return *m_roots[static_cast<size_t>(which)]; }
    const RegistryNode& root(RegistryRoot which) const { return *m_roots[static_cast<size_t>(which)]; }

    std::vector<uint8_t> serialize() const;
    // Replaces this tree with the one in `bytes`; on failure the tree is left empty and
    // `error` says what is wrong.
    bool parse(const uint8_t* bytes, size_t size, std::string& error);

    static constexpr uint32_t formatVersion = 1;
    // CRC-32 (the common reflected polynomial 0xEDB88320) that the header carries.
    static uint32_t checksum(const uint8_t* bytes, size_t size);

private:
    std::unique_ptr<RegistryNode> m_roots[registryRootCount];
};

}  // namespace plat
