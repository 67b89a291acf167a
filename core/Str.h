// Str: the engine's own text. One owned pointer to a heap copy of a zero-terminated 8-bit
// text (Windows-1252 bytes, as stored files hold them). Never null: the empty text is a
// single zero byte. Value semantics; comparison is exact, byte by byte.
#pragma once

namespace vn {

class Str {
public:
    Str();
    Str(const char* text);                 // a null text reads as ""
    Str(const char* buffer, int length);   // the first length bytes (a zero byte ends the text early)
    Str(const Str& other);
    Str(Str&& other) noexcept;
    ~Str();

    Str& operator=(const Str& other);
    Str& operator=(Str&& other) noexcept;
    Str& operator=(const char* text);
    Str& operator+=(const Str& other);

    const char* c_str() const { return m_text; }
    bool isEmpty() const { return m_text[0] == 0; }
    int length() const;                    // bytes before the terminating zero

    // Character at 1-based position; 0 for position 0, negative or beyond the length.
    char at(int position) const;

    // Returns the text before the first separator (all of it when there is none) and keeps
    // the text after it; the string becomes "" when there was no separator.
    Str split(char separator);

    // Replaces every occurrence of from by to, left to right; an empty from changes nothing.
    void replace(const Str& from, const Str& to);

    // True for an ASCII letter followed by letters, digits or '_'; false for "".
    bool isIdentifier() const;

    // Number characters are digits, '+', '-', '.', 'e' and 'E'.
    Str takeNumber();       // cuts off and returns the leading run of number characters
    Str skipNonNumber();    // cuts off and returns the leading run of other characters

    static bool isNumberChar(char c);

private:
    friend Str operator+(const Str& left, const Str& right);
    friend Str toUpper(const Str& text);
    friend Str toLower(const Str& text);

    void assign(const char* text, int length);
    Str cutPrefix(int length);

    char* m_text;
};

Str operator+(const Str& left, const Str& right);
bool operator==(const Str& left, const Str& right);
bool operator!=(const Str& left, const Str& right);
bool operator<(const Str& left, const Str& right);   // byte order, for ordered containers
bool operator==(const Str& left, const char* right);
bool operator!=(const Str& left, const char* right);

// Copies in which only 'a'..'z' (toUpper) or 'A'..'Z' (toLower) change.
Str toUpper(const Str& text);
Str toLower(const Str& text);

// Appends "\" to a non-empty text that does not already end with one.
void ensureTrailingBackslash(Str& path);

} // namespace vn
