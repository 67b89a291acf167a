#include "platform/com/ClassRegistry.h"

#include "platform/com/Activation.h"
#include "platform/com/Bstr.h"
#include "platform/sys/Registry.h"

namespace plat {

namespace {

// Keys are opened one at a time and closed at once; the store re-reads a file changed by
// another process before each read, so nothing is cached here.
class OpenKey {
public:
    OpenKey(std::string_view path, bool create)
    {
        Registry& registry = Registry::process();
        RegistryResult result = create ? registry.createKey(RegistryKey::classesRoot, path, RegistryAccess::all, m_key)
                                       : registry.openKey(RegistryKey::classesRoot, path, RegistryAccess::read, m_key);
        if (result != RegistryResult::success)
            m_key = RegistryKey::none;
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    ~OpenKey()
    {
        if (m_key != RegistryKey::none)
            Registry::process().closeKey(m_key);
    }
    explicit operator bool() const { return m_key != RegistryKey::none; }
    RegistryKey key() const { return m_key; }

private:
    RegistryKey m_key = RegistryKey::none;
};

} // namespace

namespace classRegistry {

std::optional<std::string> readText(std::string_view path)
{
    OpenKey key(path, false);
    if (!key)
        return std::nullopt;
    RegistryValue value;
    if (Registry::process().queryValue(key.key(), "", value) != RegistryResult::success)
        return std::nullopt;
    if (value.type != RegistryValueType::text && value.type != RegistryValueType::expandableText)
        return std::nullopt;
    std::string text(value.data.begin(), value.data.end());
    // Texts are stored with their terminating zero.
    size_t end = text.find('\0');
    if (end != std::string::npos)
        text.resize(end);
    return text;
}

HRESULT writeText(std::string_view path, std::string_view text, std::string_view valueName)
{
    OpenKey key(path, true);
    if (!key)
        return REGDB_E_WRITEREGDB;
    if (Registry::process().setText(key.key(), valueName, text) != RegistryResult::success)
        return REGDB_E_WRITEREGDB;
    return S_OK;
}

HRESULT createKey(std::string_view path)
{
    OpenKey key(path, true);
    return key ? S_OK : REGDB_E_WRITEREGDB;
}

HRESULT deleteTree(std::string_view path)
{
    // An empty path would name the classes root itself.
    if (path.find_first_not_of('\\') == std::string_view::npos)
        return E_INVALIDARG;
    RegistryResult result = Registry::process().deleteTree(RegistryKey::classesRoot, path);
    if (result == RegistryResult::success || result == RegistryResult::fileNotFound)
        return S_OK;
    return REGDB_E_WRITEREGDB;
}

std::vector<std::string> subkeys(std::string_view path)
{
    std::vector<std::string> names;
    OpenKey key(path, false);
    if (!key)
        return names;
    std::string name;
    for (uint32_t index = 0; Registry::process().enumerateKey(key.key(), index, name) == RegistryResult::success; ++index)
        names.push_back(name);
    return names;
}

} // namespace classRegistry

std::string classKey(const Guid& classId)
{
    return "CLSID\\" + classId.text();
}

HRESULT classIdFromProgId(std::string_view progId, Guid& classId)
{
    if (progId.empty() || progId.find('\\') != std::string_view::npos)
        return CO_E_CLASSSTRING;
    if (findLocalProgId(progId, classId))
        return S_OK;
    std::optional<std::string> text = classRegistry::readText(std::string(progId) + "\\CLSID");
    if (!text)
        return CO_E_CLASSSTRING;
    std::optional<Guid> guid = Guid::fromText(*text);
    if (!guid)
        return CO_E_CLASSSTRING;
    classId = *guid;
    return S_OK;
}

HRESULT classIdFromString(std::string_view text, Guid& classId)
{
    if (!text.empty() && text.front() == '{') {
        std::optional<Guid> guid = Guid::fromText(text);
        if (!guid || text.size() != 38)
            return CO_E_CLASSSTRING;
        classId = *guid;
        return S_OK;
    }
    return classIdFromProgId(text, classId);
}

HRESULT classIdFromString(std::u16string_view text, Guid& classId)
{
    return classIdFromString(utf16ToUtf8(text), classId);
}

HRESULT progIdFromClassId(const Guid& classId, std::string& progId)
{
    std::optional<std::string> text = classRegistry::readText(classKey(classId) + "\\ProgID");
    if (!text || text->empty())
        return REGDB_E_CLASSNOTREG;
    progId = *text;
    return S_OK;
}

} // namespace plat
