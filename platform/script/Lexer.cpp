#include "platform/script/Lexer.h"

#include "platform/script/DateTime.h"
#include "platform/script/ScriptText.h"
#include "platform/sys/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace plat::script {

namespace {

struct KeywordEntry {
    std::u16string_view name;
    TokenKind kind;
};

constexpr KeywordEntry s_keywords[] = {
    { u"and", TokenKind::And },
    { u"byref", TokenKind::ByRef },
    { u"byval", TokenKind::ByVal },
    { u"call", TokenKind::Call },
    { u"case", TokenKind::Case },
    { u"class", TokenKind::Class },
    { u"const", TokenKind::Const },
    { u"dim", TokenKind::Dim },
    { u"do", TokenKind::Do },
    { u"each", TokenKind::Each },
    { u"else", TokenKind::Else },
    { u"elseif", TokenKind::ElseIf },
    { u"empty", TokenKind::Empty },
    { u"end", TokenKind::End_ },
    { u"eqv", TokenKind::Eqv },
    { u"erase", TokenKind::Erase },
    { u"exit", TokenKind::Exit },
    { u"false", TokenKind::False },
    { u"for", TokenKind::For },
    { u"function", TokenKind::Function },
    { u"get", TokenKind::Get },
    { u"if", TokenKind::If },
    { u"imp", TokenKind::Imp },
    { u"in", TokenKind::In },
    { u"is", TokenKind::Is },
    { u"let", TokenKind::Let },
    { u"loop", TokenKind::Loop },
    { u"me", TokenKind::Me },
    { u"mod", TokenKind::Mod },
    { u"new", TokenKind::New },
    { u"next", TokenKind::Next },
    { u"not", TokenKind::Not },
    { u"nothing", TokenKind::Nothing },
    { u"null", TokenKind::Null },
    { u"on", TokenKind::On },
    { u"option", TokenKind::Option },
    { u"or", TokenKind::Or },
    { u"preserve", TokenKind::Preserve },
    { u"private", TokenKind::Private },
    { u"public", TokenKind::Public },
    { u"redim", TokenKind::ReDim },
    { u"select", TokenKind::Select },
    { u"set", TokenKind::Set },
    { u"sub", TokenKind::Sub },
    { u"then", TokenKind::Then },
    { u"to", TokenKind::To },
    { u"true", TokenKind::True },
    { u"until", TokenKind::Until },
    { u"wend", TokenKind::Wend },
    { u"while", TokenKind::While },
    { u"with", TokenKind::With },
    { u"xor", TokenKind::Xor },
};

const std::unordered_map<std::u16string_view, TokenKind>& keywordMap()
{
    static const auto* map = [] {
        auto* result = new std::unordered_map<std::u16string_view, TokenKind>;
        for (const auto& entry : s_keywords)
            result->emplace(entry.name, entry.kind);
        return result;
    }();
    return *map;
}

bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isNameCharacter(char16_t c) { return isLetter(c) || isDigit(c) || c == u'_'; }

// A name longer than this is refused (the language's own limit).
constexpr size_t maximumNameLength = 255;

} // namespace

bool isKeyword(TokenKind kind) { return kind >= TokenKind::And; }

bool isReservedWord(std::u16string_view name)
{
    const std::u16string folded = foldCase(name);
    return folded == u"rem" || keywordMap().contains(folded);
}

std::u16string_view tokenName(TokenKind kind)
{
    for (const auto& entry : s_keywords) {
        if (entry.kind == kind)
            return entry.name;
    }
    switch (kind) {
    case TokenKind::End:
        return u"end of text";
    case TokenKind::NewLine:
        return u"end of line";
    case TokenKind::Colon:
        return u":";
    case TokenKind::Comma:
        return u",";
    case TokenKind::Dot:
        return u".";
    case TokenKind::LeftParen:
        return u"(";
    case TokenKind::RightParen:
        return u")";
    case TokenKind::Plus:
        return u"+";
    case TokenKind::Minus:
        return u"-";
    case TokenKind::Star:
        return u"*";
    case TokenKind::Slash:
        return u"/";
    case TokenKind::Backslash:
        return u"\\";
    case TokenKind::Caret:
        return u"^";
    case TokenKind::Ampersand:
        return u"&";
    case TokenKind::Equal:
        return u"=";
    case TokenKind::NotEqual:
        return u"<>";
    case TokenKind::Less:
        return u"<";
    case TokenKind::Greater:
        return u">";
    case TokenKind::LessEqual:
        return u"<=";
    case TokenKind::GreaterEqual:
        return u">=";
    default:
        return u"literal";
    }
}

Lexer::Lexer(std::u16string_view source)
    : m_source(source)
{
}

char16_t Lexer::peek(size_t ahead) const
{
    size_t index = m_position + ahead;
    return index < m_source.size() ? m_source[index] : 0;
}

void Lexer::advance()
{
    if (m_position < m_source.size()) {
        ++m_position;
        ++m_column;
    }
}

void Lexer::addError(int32_t number, int32_t line, int32_t column) { m_errors.push_back({ number, { line, column } }); }

void Lexer::skipToLineEnd()
{
    while (m_position < m_source.size() && peek() != u'\n' && peek() != u'\r')
        advance();
}

bool Lexer::previousAllowsNumber(const std::vector<Token>& tokens) const
{
    if (tokens.empty())
        return true;
    TokenKind kind = tokens.back().kind;
    return kind != TokenKind::Identifier && kind != TokenKind::RightParen && kind != TokenKind::StringLiteral
        && kind != TokenKind::IntegerLiteral && kind != TokenKind::RealLiteral;
}

std::vector<Token> Lexer::tokenize()
{
    std::vector<Token> tokens;
    while (true) {
        char16_t c = peek();
        if (c == u' ' || c == u'\t' || c == 0xA0 || c == u'\f' || c == u'\v') {
            advance();
            continue;
        }
        Token token;
        token.line = m_line;
        token.column = m_column;
        token.spaceBefore = m_position > 0 && (m_source[m_position - 1] == u' ' || m_source[m_position - 1] == u'\t');
        if (m_position >= m_source.size()) {
            token.kind = TokenKind::End;
            tokens.push_back(std::move(token));
            return tokens;
        }
        if (c == u'\r' || c == u'\n') {
            advance();
            if (c == u'\r' && peek() == u'\n')
                advance();
            ++m_line;
            m_column = 1;
            token.kind = TokenKind::NewLine;
            tokens.push_back(std::move(token));
            continue;
        }
        if (c == u'\'') {
            skipToLineEnd();
            continue;
        }
        if (c == u'_') {
            // A line continuation: '_' then only blanks up to the end of the line.
            size_t ahead = 1;
            while (peek(ahead) == u' ' || peek(ahead) == u'\t')
                ++ahead;
            char16_t after = peek(ahead);
            if (after == u'\r' || after == u'\n') {
                for (size_t k = 0; k < ahead; ++k)
                    advance();
                advance();
                if (after == u'\r' && peek() == u'\n')
                    advance();
                ++m_line;
                m_column = 1;
                continue;
            }
            addError(InvalidCharacter, m_line, m_column);
            advance();
            continue;
        }
        if (isLetter(c) || c == u'[') {
            // After a dot a word is a member name, "Rem" too.
            lexWord(token, !tokens.empty() && tokens.back().kind == TokenKind::Dot);
            if (token.kind == TokenKind::End) // "Rem": a comment
                continue;
            tokens.push_back(std::move(token));
            continue;
        }
        if (isDigit(c) || (c == u'.' && isDigit(peek(1)) && previousAllowsNumber(tokens))) {
            lexNumber(token);
            tokens.push_back(std::move(token));
            continue;
        }
        if (c == u'&' && lexHexOrOctal(token)) {
            tokens.push_back(std::move(token));
            continue;
        }
        if (c == u'"') {
            lexString(token);
            tokens.push_back(std::move(token));
            continue;
        }
        if (c == u'#') {
            lexDate(token);
            tokens.push_back(std::move(token));
            continue;
        }
        advance();
        switch (c) {
        case u':':
            token.kind = TokenKind::Colon;
            break;
        case u',':
            token.kind = TokenKind::Comma;
            break;
        case u'.':
            token.kind = TokenKind::Dot;
            break;
        case u'(':
            token.kind = TokenKind::LeftParen;
            break;
        case u')':
            token.kind = TokenKind::RightParen;
            break;
        case u'+':
            token.kind = TokenKind::Plus;
            break;
        case u'-':
            token.kind = TokenKind::Minus;
            break;
        case u'*':
            token.kind = TokenKind::Star;
            break;
        case u'/':
            token.kind = TokenKind::Slash;
            break;
        case u'\\':
            token.kind = TokenKind::Backslash;
            break;
        case u'^':
            token.kind = TokenKind::Caret;
            break;
        case u'&':
            token.kind = TokenKind::Ampersand;
            break;
        case u'=':
            // "=>" and "=<" are the comparisons written the other way round.
            if (peek() == u'>') {
                advance();
                token.kind = TokenKind::GreaterEqual;
            } else if (peek() == u'<') {
                advance();
                token.kind = TokenKind::LessEqual;
            } else {
                token.kind = TokenKind::Equal;
            }
            break;
        case u'<':
            if (peek() == u'>') {
                advance();
                token.kind = TokenKind::NotEqual;
            } else if (peek() == u'=') {
                advance();
                token.kind = TokenKind::LessEqual;
            } else {
                token.kind = TokenKind::Less;
            }
            break;
        case u'>':
            if (peek() == u'=') {
                advance();
                token.kind = TokenKind::GreaterEqual;
            } else if (peek() == u'<') {
                advance();
                token.kind = TokenKind::NotEqual;
            } else {
                token.kind = TokenKind::Greater;
            }
            break;
        default:
            addError(InvalidCharacter, token.line, token.column);
            continue;
        }
        tokens.push_back(std::move(token));
    }
}

void Lexer::lexWord(Token& token, bool memberName)
{
    if (peek() == u'[') {
        // [any name]: a name that may hold spaces or be a keyword.
        advance();
        while (m_position < m_source.size() && peek() != u']' && peek() != u'\n' && peek() != u'\r') {
            token.text.push_back(peek());
            advance();
        }
        if (peek() == u']')
            advance();
        else
            addError(ExpectedIdentifier, token.line, token.column);
        token.kind = TokenKind::Identifier;
        return;
    }
    while (isNameCharacter(peek())) {
        token.text.push_back(peek());
        advance();
    }
    if (token.text.size() > maximumNameLength)
        addError(IdentifierTooLong, token.line, token.column);
    std::u16string folded = foldCase(token.text);
    if (folded == u"rem" && !memberName) {
        skipToLineEnd();
        token.kind = TokenKind::End;
        return;
    }
    auto found = keywordMap().find(folded);
    token.kind = found == keywordMap().end() ? TokenKind::Identifier : found->second;
}

void Lexer::lexNumber(Token& token)
{
    std::string digits;
    bool real = false;
    while (isDigit(peek())) {
        digits.push_back(static_cast<char>(peek()));
        advance();
    }
    if (peek() == u'.' && isDigit(peek(1))) {
        real = true;
        digits.push_back('.');
        advance();
        while (isDigit(peek())) {
            digits.push_back(static_cast<char>(peek()));
            advance();
        }
    } else if (peek() == u'.' && !isLetter(peek(1))) {
        real = true;
        advance();
    }
    if ((peek() == u'e' || peek() == u'E') && (isDigit(peek(1)) || ((peek(1) == u'+' || peek(1) == u'-') && isDigit(peek(2))))) {
        real = true;
        digits.push_back('e');
        advance();
        if (peek() == u'+' || peek() == u'-') {
            digits.push_back(static_cast<char>(peek()));
            advance();
        }
        while (isDigit(peek())) {
            digits.push_back(static_cast<char>(peek()));
            advance();
        }
    }
    if (isLetter(peek())) {
        addError(ExpectedEndOfStatement, m_line, m_column);
    }
    token.number = std::strtod(digits.c_str(), nullptr);
    if (!std::isfinite(token.number)) {
        addError(InvalidNumber, token.line, token.column);
        token.number = 0;
    }
    token.kind = !real && token.number <= 2147483647.0 ? TokenKind::IntegerLiteral : TokenKind::RealLiteral;
}

bool Lexer::keywordFollows() const
{
    std::u16string word;
    for (size_t ahead = 0; isNameCharacter(peek(ahead)); ++ahead)
        word.push_back(foldCase(peek(ahead)));
    return keywordMap().contains(word);
}

bool Lexer::lexHexOrOctal(Token& token)
{
    // "&H1F", "&O17" and "&17" are numbers only when a name does not go on after the digits:
    // "x" &Hour(Now) and "h=" &height are concatenations. A keyword may follow at once:
    // (&H01Or&H02) is an Or of two literals.
    const size_t start = m_position;
    const int32_t startColumn = m_column;
    advance(); // '&'
    int base = 8;
    if (peek() == u'H' || peek() == u'h') {
        base = 16;
        advance();
    } else if (peek() == u'O' || peek() == u'o') {
        advance();
    }
    uint64_t value = 0;
    size_t digits = 0;
    bool overflow = false;
    while (true) {
        const int digit = plat::hexDigitValue(peek());
        if (digit < 0 || digit >= base)
            break;
        value = value * base + digit;
        if (value > 0xFFFFFFFFull)
            overflow = true;
        ++digits;
        advance();
    }
    if (digits == 0 || (isNameCharacter(peek()) && !keywordFollows())) {
        m_position = start;
        m_column = startColumn;
        return false;
    }
    // Up to four digits make a 16-bit value (&HFFFF is -1); the '&' suffix keeps the digits'
    // 32-bit value (&HFFFF& is 65535). Either way the literal is an Integer when its value
    // fits 16 bits, else a Long: &H10& and &HFFFFFFFF& are Integers, &HFFFF& a Long.
    bool longSuffix = false;
    if (peek() == u'&') {
        longSuffix = true;
        advance();
    }
    if (overflow) {
        addError(InvalidNumber, token.line, token.column);
        value = 0;
    }
    token.kind = TokenKind::IntegerLiteral;
    int32_t number = !longSuffix && value <= 0xFFFF ? int32_t(int16_t(uint16_t(value))) : int32_t(uint32_t(value));
    token.number = number;
    token.text = number == int16_t(number) ? u"%" : u"&"; // the literal's type: 16-bit or 32-bit
    return true;
}

void Lexer::lexString(Token& token)
{
    advance(); // opening quote
    token.kind = TokenKind::StringLiteral;
    while (true) {
        char16_t c = peek();
        if (m_position >= m_source.size() || c == u'\r' || c == u'\n') {
            addError(UnterminatedString, token.line, token.column);
            return;
        }
        advance();
        if (c == u'"') {
            if (peek() == u'"') {
                token.text.push_back(u'"');
                advance();
                continue;
            }
            return;
        }
        token.text.push_back(c);
    }
}

void Lexer::lexDate(Token& token)
{
    advance(); // '#'
    std::u16string text;
    while (m_position < m_source.size() && peek() != u'#' && peek() != u'\r' && peek() != u'\n') {
        text.push_back(peek());
        advance();
    }
    token.kind = TokenKind::DateLiteral;
    if (peek() != u'#') {
        addError(SyntaxError, token.line, token.column);
        return;
    }
    advance();
    auto date = parseDate(text);
    if (!date)
        addError(SyntaxError, token.line, token.column);
    token.number = date.value_or(0);
}

} // namespace plat::script
