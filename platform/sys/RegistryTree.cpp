#include "platform/sys/RegistryTree.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_set>

namespace plat {

namespace {

constexpr uint8_t s_magic[4] = {'V', 'N', 'R', 'G'};
constexpr size_t headerSize = 16;

// Upper case of one byte of the 8-bit code page: ASCII and the accented Latin letters.
uint8_t foldByte(uint8_t c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<uint8_t>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<uint8_t>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

const std::array<uint32_t, 256>& crcTable()
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

uint32_t RegistryTree::checksum(const uint8_t* bytes, size_t size)
{
    const auto& table = crcTable();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putBytes(std::vector<uint8_t>& out, const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

void putNode(std::vector<uint8_t>& out, const RegistryNode& node)
{
    putU32(out, static_cast<uint32_t>(node.name.size()));
    putBytes(out, node.name.data(), node.name.size());
    putU32(out, static_cast<uint32_t>(node.values.size()));
    for (const auto& [name, value] : node.values) {
        putU32(out, static_cast<uint32_t>(name.size()));
        putBytes(out, name.data(), name.size());
        putU32(out, static_cast<uint32_t>(value.type));
        putU32(out, static_cast<uint32_t>(value.data.size()));
        putBytes(out, value.data.data(), value.data.size());
    }
    putU32(out, static_cast<uint32_t>(node.children.size()));
    for (const auto& [folded, child] : node.children)
        putNode(out, *child);
}

uint32_t getU32At(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Bounds-checked reading of the payload; every count is checked against the bytes left
// before anything is allocated for it.
class PayloadReader {
public:
    PayloadReader(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

    bool atEnd() const { return m_position == m_size; }

    bool u32(uint32_t& v)
    {
        if (m_size - m_position < 4)
            return fail("truncated");
        v = getU32At(m_bytes + m_position);
        m_position += 4;
        return true;
    }

    bool text(std::string& s, size_t limit)
    {
        uint32_t length;
        if (!u32(length))
            return false;
        if (length > limit)
            return fail("name too long");
        if (m_size - m_position < length)
            return fail("truncated");
        s.assign(reinterpret_cast<const char*>(m_bytes + m_position), length);
        m_position += length;
        return true;
    }

    bool node(RegistryNode& node, size_t depth)
    {
        if (depth > registryLimits::maxKeyDepth)
            return fail("keys nested too deeply");
        if (!text(node.name, registryLimits::maxKeyNameLength))
            return false;
        if (depth > 0 && (node.name.empty() || node.name.find('\\') != std::string::npos))
            return fail("bad key name");
        uint32_t valueCount;
        if (!u32(valueCount))
            return false;
        if (valueCount > (m_size - m_position) / 12)
            return fail("value count beyond the file");
        // The names met so far, folded: a duplicate is found in constant time, so a key of many
        // values reads in time linear in its size.
        std::unordered_set<std::string> names;
        names.reserve(valueCount);
        node.values.reserve(valueCount);
        for (uint32_t i = 0; i < valueCount; ++i) {
            std::string name;
            RegistryValue value;
            uint32_t type, length;
            if (!text(name, registryLimits::maxValueNameLength) || !u32(type) || !u32(length))
                return false;
            value.type = static_cast<RegistryValueType>(type);
            if (length > registryLimits::maxValueSize)
                return fail("value too large");
            if (m_size - m_position < length)
                return fail("truncated");
            value.data.assign(m_bytes + m_position, m_bytes + m_position + length);
            m_position += length;
            if (!names.insert(foldRegistryName(name)).second)
                return fail("duplicate value name");
            node.values.emplace_back(std::move(name), std::move(value));
        }
        uint32_t childCount;
        if (!u32(childCount))
            return false;
        if (childCount > (m_size - m_position) / 12)
            return fail("subkey count beyond the file");
        for (uint32_t i = 0; i < childCount; ++i) {
            auto child = std::make_unique<RegistryNode>();
            if (!this->node(*child, depth + 1))
                return false;
            std::string folded = foldRegistryName(child->name);
            if (!node.children.emplace(std::move(folded), std::move(child)).second)
                return fail("duplicate key name");
        }
        return true;
    }

    const std::string& error() const { return m_error; }

private:
    bool fail(const char* what)
    {
        if (m_error.empty())
            m_error = what;
        return false;
    }

    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_position = 0;
    std::string m_error;
};

}  // namespace

std::string foldRegistryName(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(foldByte(static_cast<uint8_t>(c)));
    return folded;
}

RegistryNode* RegistryNode::child(std::string_view name) const
{
    auto it = children.find(foldRegistryName(name));
    return it == children.end() ? nullptr : it->second.get();
}

RegistryNode& RegistryNode::addChild(std::string_view name)
{
    auto& slot = children[foldRegistryName(name)];
    if (!slot) {
        slot = std::make_unique<RegistryNode>();
        slot->name = std::string(name);
    }
    return *slot;
}

bool RegistryNode::removeChild(std::string_view name)
{
    return children.erase(foldRegistryName(name)) > 0;
}

namespace {

// Whether the name folds to `folded`, compared in place (nothing allocated for each name looked at).
bool foldsTo(std::string_view name, std::string_view folded)
{
    if (name.size() != folded.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (foldByte(static_cast<uint8_t>(name[i])) != static_cast<uint8_t>(folded[i]))
            return false;
    return true;
}

}  // namespace

const RegistryValue* RegistryNode::value(std::string_view name) const
{
    const std::string folded = foldRegistryName(name);
    for (const auto& [n, v] : values)
        if (foldsTo(n, folded))
            return &v;
    return nullptr;
}

void RegistryNode::setValue(std::string_view name, RegistryValue value)
{
    const std::string folded = foldRegistryName(name);
    for (auto& [n, v] : values) {
        if (foldsTo(n, folded)) {
            v = std::move(value);
            return;
        }
    }
    values.emplace_back(std::string(name), std::move(value));
}

bool RegistryNode::removeValue(std::string_view name)
{
    const std::string folded = foldRegistryName(name);
    auto it = std::find_if(values.begin(), values.end(), [&](const auto& entry) { return foldsTo(entry.first, folded); });
    if (it == values.end())
        return false;
    values.erase(it);
    return true;
}

RegistryTree::RegistryTree()
{
    for (auto& root : m_roots)
        root = std::make_unique<RegistryNode>();
}

std::vector<uint8_t> RegistryTree::serialize() const
{
    std::vector<uint8_t> out(headerSize);
    for (const auto& root : m_roots)
        putNode(out, *root);
    const uint32_t length = static_cast<uint32_t>(out.size() - headerSize);
    const uint32_t fields[3] = {formatVersion, length, checksum(out.data() + headerSize, length)};
    std::memcpy(out.data(), s_magic, sizeof s_magic);
    for (size_t f = 0; f < 3; ++f)
        for (size_t i = 0; i < 4; ++i)
            out[4 + 4 * f + i] = static_cast<uint8_t>(fields[f] >> (8 * i));
    return out;
}

bool RegistryTree::parse(const uint8_t* bytes, size_t size, std::string& error)
{
    *this = RegistryTree();
    if (size < headerSize || std::memcmp(bytes, s_magic, sizeof s_magic) != 0) {
        error = "not a registry file";
        return false;
    }
    uint32_t version = getU32At(bytes + 4);
    uint32_t length = getU32At(bytes + 8);
    uint32_t storedChecksum = getU32At(bytes + 12);
    if (version != formatVersion) {
        error = "unknown format version " + std::to_string(version);
        return false;
    }
    if (length != size - headerSize) {
        error = "length does not match the file size";
        return false;
    }
    if (checksum(bytes + headerSize, length) != storedChecksum) {
        error = "checksum mismatch";
        return false;
    }
    PayloadReader reader(bytes + headerSize, length);
    RegistryTree parsed;
    for (auto& root : parsed.m_roots) {
        if (!reader.node(*root, 0)) {
            error = reader.error();
            return false;
        }
    }
    if (!reader.atEnd()) {
        error = "bytes after the last key";
        return false;
    }
    *this = std::move(parsed);
    return true;
}

}  // namespace plat
