// Alphabetical order of Windows-1252 texts, as a person reading a sorted list expects it.
//
// Texts compare in levels, each deciding only where the ones before it tie:
//   1. base letters: case and accents ignored (é and É sort as e); a ligature counts as its
//      letters (æ as ae, œ as oe, ß as ss); thorn and micro follow z as letters of their own;
//      every other character (digits, punctuation, symbols) comes before all letters, in
//      byte order, a superscript digit as its digit;
//   2. accents: the unaccented letter first, then acute, grave, circumflex, caron, ring,
//      diaeresis, tilde, cedilla, stroke, hook, the ordinal and superscript forms, ligatures;
//   3. case: lower case before upper case;
//   4. the bytes themselves, so that only equal texts compare equal.
// At every level a text that is the beginning of the other comes first ("b" before "Banana").
#pragma once

#include <cstdint>
#include <string_view>

namespace plat {

// Negative, zero or positive as `a` sorts before, with or after `b`; zero only for equal texts.
int32_t compareAlphabetically(std::string_view a, std::string_view b);
// Whether the texts differ at most in case, of accented letters too ("émile" and "ÉMILE").
bool equalIgnoringCase(std::string_view a, std::string_view b);
// Whether `text` begins with `prefix` at the first level: case and accents ignored, a ligature
// as its letters ("\xc9mile" and "\xe6on" begin with "e" and "a"); every text begins with "".
bool beginsAlphabeticallyWith(std::string_view text, std::string_view prefix);
// UTF-16 texts in the same order, case ignored (the first two levels alone): zero for texts that
// differ at most in case. A character outside the code page follows every letter, by its code,
// so that its case counts: fold such characters first where it must not.
int32_t compareIgnoringCase(std::u16string_view a, std::u16string_view b);

} // namespace plat
