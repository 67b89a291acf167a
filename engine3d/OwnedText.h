// OwnedText: the one owner of a zero-terminated copy of a text, or of none. Node names, picture
// file names, proxy paths and per-language messages are kept in it. It moves and never copies;
// c_str() is null while it holds none, which the name lookups and the universe writer tell
// apart from an empty text.
#pragma once

#include <cstring>
#include <memory>
#include <new>

namespace vn::e3d {

class OwnedText {
public:
    OwnedText() = default;
    // A copy of the text; none for null, or when memory runs out.
    explicit OwnedText(const char* text) { assign(text); }

    // Drops the held text, then keeps a copy of `text` (none for null); false when memory runs
    // out, and then it holds none.
    bool assign(const char* text)
    {
        m_text.reset();
        if (!text)
            return true;
        std::size_t size = std::strlen(text) + 1;
        m_text.reset(new (std::nothrow) char[size]);
        if (!m_text)
            return false;
        std::memcpy(m_text.get(), text, size);
        return true;
    }
    void reset() { m_text.reset(); }

    const char* c_str() const { return m_text.get(); }
    explicit operator bool() const { return m_text != nullptr; }

private:
    std::unique_ptr<char[]> m_text;
};

} // namespace vn::e3d
