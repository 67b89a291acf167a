// Regular expressions of the script language, compiled and matched by PCRE2's 16-bit library,
// so that positions count the engine's UTF-16 units and no text is converted.
//
// The pattern language is the script's own, that of ECMAScript of its time: classes \d \w \s \b
// on ASCII, lazy quantifiers, look-ahead, back references, \xhh and \uhhhh, '.' any unit but a
// line feed. The compile options bring PCRE2 most of the way (the \u escape, empty classes, an
// unset group's back reference matching nothing, '$' only at the very end); a translation pass
// rewrites the rest before PCRE2 reads the pattern:
// - an escaped letter the language does not know stands for the letter itself (PCRE2 gives \K,
//   \Q, \h ... meanings of its own), \v is the vertical tab, and \N past the last group is an
//   octal escape or the digit;
// - '[' inside a class is a plain character (PCRE2 would read "[:" as a named class);
// - group forms other than (?: (?= (?!, and PCRE2's (* verbs, are refused as the language does;
// - in multiline mode ^ and $ also meet a carriage return, not only a line feed;
// - when case is ignored, case folding is Unicode's (PCRE2's UCP), and \d \w \s \b, which UCP
//   would widen, are spelled out as their ASCII classes.
//
// Every match runs under limits on PCRE2's backtracking: a pattern that runs past them (nested
// quantifiers over a long text) raises "Out of stack space" instead of spinning, as the
// language's own engine does when its backtracking overflows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_16;
struct pcre2_real_match_data_16;
struct pcre2_real_match_context_16;

namespace plat::script {

struct RegexOptions {
    bool ignoreCase = false;
    bool multiline = false;
};

// The pattern as PCRE2 must read it (see above). Throws ScriptError for what the language refuses.
std::u16string translatePattern(std::u16string_view pattern, RegexOptions options);

class RegexPattern {
public:
    // Throws ScriptError 5017 to 5021 for a pattern that does not compile.
    RegexPattern(std::u16string_view pattern, RegexOptions options);
    ~RegexPattern();
    RegexPattern(const RegexPattern&) = delete;
    RegexPattern& operator=(const RegexPattern&) = delete;

    // Capturing groups in the pattern.
    size_t groupCount() const { return m_groups; }

    // Where a match and its groups begin and end; `npos` for a group that took no part.
    struct Spans {
        static constexpr size_t npos = size_t(-1);
        std::vector<size_t> bounds; // begin, end of the whole match, then of each group
        size_t begin(size_t group = 0) const { return bounds[2 * group]; }
        size_t end(size_t group = 0) const { return bounds[2 * group + 1]; }
        bool took(size_t group) const { return bounds[2 * group] != npos; }
    };

    // The first match at or after `start`. Throws ScriptError (Out of stack space) when the
    // match runs past the backtracking limits.
    bool match(std::u16string_view subject, size_t start, Spans& spans) const;

private:
    void release();

    pcre2_real_code_16* m_code = nullptr;
    pcre2_real_match_data_16* m_matchData = nullptr;
    pcre2_real_match_context_16* m_context = nullptr;
    size_t m_groups = 0;
};

} // namespace plat::script
