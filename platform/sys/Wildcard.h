#pragma once
// File-name patterns with '*' and '?', matched as the platform's directory search matches them:
// letter case is ignored, '*' takes any run of characters, '?' one character. Three rules of the
// platform's file names come with it: '?' takes no '.' and may match nothing before a '.' or at
// the end of the name ("a??.txt" matches "a.txt"); '*' before a '.' cannot take the name's last
// '.'; a '.' before '*' or '?' or ending the pattern may also match the end of the name. So "*."
// matches exactly the names without a dot, and "*.*" every name.
#include <string_view>

namespace plat {

bool matchesWildcard(std::u32string_view pattern, std::u32string_view name);
// Both in the 1252 code page.
bool matchesWildcardAnsi(std::string_view pattern, std::string_view name);
// Whether the text holds '*' or '?'.
bool hasWildcards(std::string_view pattern);

} // namespace plat
