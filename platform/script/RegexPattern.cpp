#include "platform/script/RegexPattern.h"

#include "platform/script/ScriptError.h"
#include "platform/sys/NumberText.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace plat::script {

namespace {

// Backtracking budget of one match call: PCRE2's own default for short texts, and more for a
// long one, whose every start position counts too. A runaway pattern on a short text stops
// within a fraction of a second.
constexpr uint32_t baseMatchLimit = 10'000'000;
constexpr uint32_t matchLimitPerUnit = 64;
// Memory for the interpreter's backtracking frames (KiB), and the stack of the compiled matcher.
constexpr uint32_t heapLimitKiB = 64 * 1024;
constexpr size_t jitStackStart = 32 * 1024;
constexpr size_t jitStackMaximum = 4 * 1024 * 1024;

// The language's classes on ASCII, for use inside a class ([...]) or as one.
constexpr std::u16string_view s_digitRanges = u"0-9";
constexpr std::u16string_view s_notDigitRanges = u"\\u0000-\\u002F\\u003A-\\uFFFF";
constexpr std::u16string_view s_wordRanges = u"A-Za-z0-9_";
constexpr std::u16string_view s_notWordRanges = u"\\u0000-\\u002F\\u003A-\\u0040\\u005B-\\u005E\\u0060\\u007B-\\uFFFF";
constexpr std::u16string_view s_spaceRanges = u"\\t\\n\\x0B\\f\\r ";
constexpr std::u16string_view s_notSpaceRanges = u"\\u0000-\\u0008\\u000E-\\u001F\\u0021-\\uFFFF";
constexpr std::u16string_view s_wordBoundary
    = u"(?:(?<=[A-Za-z0-9_])(?![A-Za-z0-9_])|(?<![A-Za-z0-9_])(?=[A-Za-z0-9_]))";
constexpr std::u16string_view s_notWordBoundary
    = u"(?:(?<=[A-Za-z0-9_])(?=[A-Za-z0-9_])|(?<![A-Za-z0-9_])(?![A-Za-z0-9_]))";

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool hexDigitsAt(std::u16string_view text, size_t at, size_t count)
{
    if (at + count > text.size())
        return false;
    for (size_t index = at; index < at + count; ++index) {
        if (plat::hexDigitValue(text[index]) < 0)
            return false;
    }
    return true;
}

void appendUnit(std::u16string& out, uint32_t unit)
{
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    out += u"\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(digits[(unit >> shift) & 0xF]);
}

// Capturing groups: every '(' outside a class that is not "(?".
size_t countGroups(std::u16string_view pattern)
{
    size_t groups = 0;
    bool inClass = false;
    for (size_t index = 0; index < pattern.size(); ++index) {
        char16_t c = pattern[index];
        if (c == u'\\') {
            ++index;
        } else if (inClass) {
            inClass = c != u']';
        } else if (c == u'[') {
            inClass = true;
            if (index + 1 < pattern.size() && pattern[index + 1] == u'^')
                ++index;
            if (index + 1 < pattern.size() && pattern[index + 1] == u']') // "[]" or "[^]": an empty class
                inClass = false, ++index;
        } else if (c == u'(' && (index + 1 >= pattern.size() || pattern[index + 1] != u'?')) {
            ++groups;
        }
    }
    return groups;
}

class Translator {
public:
    Translator(std::u16string_view pattern, RegexOptions options)
        : m_pattern(pattern)
        , m_ascii(options.ignoreCase)
        , m_multiline(options.multiline)
        , m_groups(countGroups(pattern))
    {
    }

    std::u16string run()
    {
        m_out.reserve(m_pattern.size() + 8);
        while (m_index < m_pattern.size()) {
            char16_t c = m_pattern[m_index++];
            if (c == u'\\')
                escape();
            else if (m_inClass)
                classCharacter(c);
            else
                character(c);
        }
        return std::move(m_out);
    }

private:
    void character(char16_t c)
    {
        switch (c) {
        case u'[':
            m_out += c;
            m_inClass = true;
            if (peek() == u'^')
                m_out += m_pattern[m_index++];
            if (peek() == u']') { // "[]" matches nothing, "[^]" any unit
                m_out += m_pattern[m_index++];
                m_inClass = false;
            }
            return;
        case u'(':
            if (peek() == u'*')
                throw ScriptError(RegExpUnexpectedQuantifier);
            if (peek() == u'?') {
                char16_t kind = m_index + 1 < m_pattern.size() ? m_pattern[m_index + 1] : 0;
                if (kind != u':' && kind != u'=' && kind != u'!')
                    throw ScriptError(RegExpSyntaxError);
            }
            m_out += c;
            return;
        case u'^':
            m_out += m_multiline ? u"(?:^|(?<=\\r))" : u"^";
            return;
        case u'$':
            m_out += m_multiline ? u"(?:$|(?=\\r))" : u"$";
            return;
        default:
            m_out += c;
        }
    }

    void classCharacter(char16_t c)
    {
        if (c == u']')
            m_inClass = false;
        if (c == u'[')
            m_out += u'\\';
        m_out += c;
    }

    char16_t peek() const { return m_index < m_pattern.size() ? m_pattern[m_index] : 0; }

    // A class escape: spelled out on ASCII when case folding is Unicode's, else PCRE2's own.
    void classEscape(char16_t letter, std::u16string_view ranges)
    {
        if (!m_ascii) {
            m_out += u'\\';
            m_out += letter;
        } else if (m_inClass) {
            m_out += ranges;
        } else {
            m_out += u'[';
            m_out += ranges;
            m_out += u']';
        }
    }

    void escape()
    {
        if (m_index >= m_pattern.size()) {
            m_out += u'\\'; // a pattern ending in a backslash: PCRE2 refuses it too
            return;
        }
        char16_t c = m_pattern[m_index++];
        switch (c) {
        case u'd':
            return classEscape(c, s_digitRanges);
        case u'D':
            return classEscape(c, s_notDigitRanges);
        case u'w':
            return classEscape(c, s_wordRanges);
        case u'W':
            return classEscape(c, s_notWordRanges);
        case u's':
            return classEscape(c, s_spaceRanges);
        case u'S':
            return classEscape(c, s_notSpaceRanges);
        case u'b':
        case u'B':
            if (m_inClass) // [\b] is the backspace; \B there is the letter
                m_out += c == u'b' ? u"\\x08" : u"B";
            else if (m_ascii)
                m_out += c == u'b' ? s_wordBoundary : s_notWordBoundary;
            else
                m_out += c == u'b' ? u"\\b" : u"\\B";
            return;
        case u'f':
        case u'n':
        case u'r':
        case u't':
            m_out += u'\\';
            m_out += c;
            return;
        case u'v':
            m_out += u"\\x0B";
            return;
        case u'c':
            if (isAsciiLetter(peek())) {
                appendUnit(m_out, m_pattern[m_index++] % 32u);
                return;
            }
            m_out += u"\\\\c"; // not a control escape: the backslash and the letter
            return;
        case u'x':
            return hexEscape(c, 2);
        case u'u':
            return hexEscape(c, 4);
        default:
            break;
        }
        if (isDigit(c))
            return numberEscape(c);
        if (isAsciiLetter(c)) {
            m_out += c; // an escaped letter the language gives no meaning is the letter itself
            return;
        }
        m_out += u'\\';
        m_out += c;
    }

    // \xhh and \uhhhh; without their digits the letter itself.
    void hexEscape(char16_t letter, size_t digits)
    {
        if (!hexDigitsAt(m_pattern, m_index, digits)) {
            m_out += letter;
            return;
        }
        m_out += u'\\';
        m_out += letter;
        m_out += m_pattern.substr(m_index, digits);
        m_index += digits;
    }

    // \N: a back reference when a group N exists, else an octal escape of up to three digits
    // (\0 is the null character), else the digit itself.
    void numberEscape(char16_t first)
    {
        size_t start = m_index - 1;
        if (!m_inClass && first != u'0') {
            size_t end = start;
            uint64_t number = 0;
            while (end < m_pattern.size() && isDigit(m_pattern[end]) && number <= m_groups)
                number = number * 10 + (m_pattern[end++] - u'0');
            if (number >= 1 && number <= m_groups) {
                m_out += u"\\g{";
                m_out += m_pattern.substr(start, end - start);
                m_out += u'}';
                m_index = end;
                return;
            }
        }
        if (first >= u'8') {
            m_out += first;
            return;
        }
        uint32_t value = 0;
        size_t end = start;
        while (end < m_pattern.size() && end < start + 3 && m_pattern[end] >= u'0' && m_pattern[end] <= u'7'
            && value * 8 + (m_pattern[end] - u'0') <= 0377)
            value = value * 8 + (m_pattern[end++] - u'0');
        m_index = end;
        appendUnit(m_out, value);
    }

    std::u16string_view m_pattern;
    bool m_ascii;
    bool m_multiline;
    size_t m_groups;
    size_t m_index = 0;
    bool m_inClass = false;
    std::u16string m_out;
};

int32_t compileErrorNumber(int code)
{
    switch (code) {
    case PCRE2_ERROR_MISSING_SQUARE_BRACKET:
        return RegExpExpectedBracket;
    case PCRE2_ERROR_CLASS_RANGE_ORDER:
    case PCRE2_ERROR_CLASS_INVALID_RANGE:
        return RegExpInvalidRange;
    case PCRE2_ERROR_QUANTIFIER_INVALID:
        return RegExpUnexpectedQuantifier;
    case PCRE2_ERROR_MISSING_CLOSING_PARENTHESIS:
        return RegExpExpectedParen;
    case PCRE2_ERROR_HEAP_FAILED:
        return OutOfMemory;
    default:
        return RegExpSyntaxError;
    }
}

// The compiled matcher's stack, one per thread, made on first use.
pcre2_jit_stack* jitStack()
{
    struct Holder {
        pcre2_jit_stack* stack = pcre2_jit_stack_create(jitStackStart, jitStackMaximum, nullptr);
        ~Holder() { pcre2_jit_stack_free(stack); }
    };
    thread_local Holder holder;
    return holder.stack;
}

} // namespace

std::u16string translatePattern(std::u16string_view pattern, RegexOptions options) { return Translator(pattern, options).run(); }

RegexPattern::RegexPattern(std::u16string_view pattern, RegexOptions options)
{
    std::u16string translated = translatePattern(pattern, options);
    uint32_t flags = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF | PCRE2_NEVER_UTF
        | PCRE2_NEVER_BACKSLASH_C;
    flags |= options.multiline ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;
    if (options.ignoreCase)
        flags |= PCRE2_CASELESS | PCRE2_UCP;
    pcre2_compile_context* compileContext = pcre2_compile_context_create(nullptr);
    if (!compileContext)
        throw std::bad_alloc();
    pcre2_set_newline(compileContext, PCRE2_NEWLINE_LF);
    int error = 0;
    PCRE2_SIZE offset = 0;
    static constexpr char16_t empty[] = u"";
    m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.empty() ? empty : translated.data()), translated.size(),
        flags, &error, &offset, compileContext);
    pcre2_compile_context_free(compileContext);
    if (!m_code)
        throw ScriptError(compileErrorNumber(error));
    // Without the compiled matcher (no executable memory) PCRE2 interprets the pattern.
    pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE);
    uint32_t captures = 0;
    pcre2_pattern_info(m_code, PCRE2_INFO_CAPTURECOUNT, &captures);
    m_groups = captures;
    m_matchData = pcre2_match_data_create_from_pattern(m_code, nullptr);
    m_context = pcre2_match_context_create(nullptr);
    if (!m_matchData || !m_context) {
        release();
        throw std::bad_alloc();
    }
    pcre2_set_heap_limit(m_context, heapLimitKiB);
    if (pcre2_jit_stack* stack = jitStack())
        pcre2_jit_stack_assign(m_context, nullptr, stack);
}

RegexPattern::~RegexPattern() { release(); }

void RegexPattern::release()
{
    pcre2_match_context_free(m_context);
    pcre2_match_data_free(m_matchData);
    pcre2_code_free(m_code);
    m_context = nullptr;
    m_matchData = nullptr;
    m_code = nullptr;
}

bool RegexPattern::match(std::u16string_view subject, size_t start, Spans& spans) const
{
    static constexpr char16_t empty[] = u"";
    uint64_t limit = baseMatchLimit + uint64_t(matchLimitPerUnit) * subject.size();
    pcre2_set_match_limit(m_context, uint32_t(std::min<uint64_t>(limit, UINT32_MAX)));
    int result = pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(subject.empty() ? empty : subject.data()), subject.size(),
        start, 0, m_matchData, m_context);
    switch (result) {
    case PCRE2_ERROR_NOMATCH:
        return false;
    case PCRE2_ERROR_MATCHLIMIT:
    case PCRE2_ERROR_DEPTHLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
    case PCRE2_ERROR_JIT_STACKLIMIT:
        throw ScriptError(OutOfStackSpace);
    case PCRE2_ERROR_NOMEMORY:
        throw ScriptError(OutOfMemory);
    default:
        if (result < 0)
            throw ScriptError(InternalError);
    }
    const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(m_matchData);
    spans.bounds.resize(2 * (m_groups + 1));
    for (size_t index = 0; index < spans.bounds.size(); ++index)
        spans.bounds[index] = vector[index] == PCRE2_UNSET ? Spans::npos : size_t(vector[index]);
    return true;
}

} // namespace plat::script
