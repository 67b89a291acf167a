// Turns script text into tokens: case-insensitive keywords and names, numbers (16-bit integer
// literals where they fit, then 32-bit, then doubles), texts with doubled quotes, #date#
// literals, comments (' and Rem), " _" line continuations and ':' separators. Bad characters
// and unterminated texts are recorded as errors with their position; lexing goes on. Words the
// language reserves only in one place (Step, Property, Default, Stop) are names: the parser
// knows them by their text where they have their meaning, so scripts may use them as names.
#pragma once

#include "platform/script/ScriptError.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::script {

enum class TokenKind : uint8_t {
    End,
    NewLine,
    Colon,
    Comma,
    Dot,
    LeftParen,
    RightParen,
    Identifier,
    IntegerLiteral, // value in `number`, fits 16 or 32 bits
    RealLiteral,
    StringLiteral,
    DateLiteral,
    // Operators.
    Plus,
    Minus,
    Star,
    Slash,
    Backslash,
    Caret,
    Ampersand,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    // Keywords.
    And,
    ByRef,
    ByVal,
    Call,
    Case,
    Class,
    Const,
    Dim,
    Do,
    Each,
    Else,
    ElseIf,
    Empty,
    End_, // the keyword End
    Eqv,
    Erase,
    Exit,
    False,
    For,
    Function,
    Get,
    If,
    Imp,
    In,
    Is,
    Let,
    Loop,
    Me,
    Mod,
    New,
    Next,
    Not,
    Nothing,
    Null,
    On,
    Option,
    Or,
    Preserve,
    Private,
    Public,
    ReDim,
    Select,
    Set,
    Sub,
    Then,
    To,
    True,
    Until,
    Wend,
    While,
    With,
    Xor,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::u16string text; // a name or keyword as written, a text literal's characters
    double number = 0; // a numeric or date literal's value
    int32_t line = 1;
    int32_t column = 1;
    bool spaceBefore = false; // blanks before it: " .Member" inside With starts a new member access
};

struct CompileError {
    int32_t number;
    ErrorPosition position;
    std::u16string description = {}; // when set, what the error says instead of its number's text
};

// True for keyword kinds (which may still name members after a '.').
bool isKeyword(TokenKind kind);
// A token kind's name for dumps and messages.
std::u16string_view tokenName(TokenKind kind);
// Whether a name is a word the language reserves (a keyword, or Rem, which starts a comment), in
// any letter case: a script cannot use it as a name (Rem.Text is a comment, If.Text an error).
bool isReservedWord(std::u16string_view name);

class Lexer {
public:
    explicit Lexer(std::u16string_view source);

    // The whole text as tokens, ending with End.
    std::vector<Token> tokenize();
    const std::vector<CompileError>& errors() const { return m_errors; }

private:
    char16_t peek(size_t ahead = 0) const;
    void advance();
    void addError(int32_t number, int32_t line, int32_t column);
    void skipToLineEnd();
    bool previousAllowsNumber(const std::vector<Token>& tokens) const;
    void lexNumber(Token& token);
    bool lexHexOrOctal(Token& token);
    // The word that starts at the current position is a keyword.
    bool keywordFollows() const;
    void lexString(Token& token);
    void lexDate(Token& token);
    void lexWord(Token& token, bool memberName);

    std::u16string_view m_source;
    size_t m_position = 0;
    int32_t m_line = 1;
    int32_t m_column = 1;
    std::vector<CompileError> m_errors;
};

} // namespace plat::script
