// Builds a Module from script text by recursive descent. Operators bind as the language says:
// unary -, ^, * /, \, Mod, + -, &, comparisons and Is, Not, And, Or, Xor, Eqv, Imp (so -3^2 is
// 9). Constants with a literal value are gathered so that they hold from the start of their
// scope, wherever they stand. A class's methods are parsed as procedures; when the class is
// complete, the names in them that are neither locals nor parameters and name a member of the
// class are bound to that member. A statement
// with a syntax error is recorded with its position and skipped to the end of its line, and
// parsing goes on, so one run reports every error it can.
#pragma once

#include "platform/script/Lexer.h"
#include "platform/script/Program.h"
#include "platform/script/ScriptStack.h"

#include <memory>
#include <string_view>
#include <vector>

namespace plat::script {

class Parser {
public:
    Parser(std::u16string_view text, int32_t startLine = 0, uint64_t context = 0);
    std::unique_ptr<Module> parse();

private:
    struct Abort { }; // the current statement cannot be parsed further
    struct Fatal { }; // nesting too deep: parsing stops

    // How deep blocks may nest (If, loops, Select, With, procedures; a statement of a one-line
    // If lies in its block too) and expressions (parentheses, arguments, signs and Not). The
    // syntax tree is walked recursively when it is parsed, run and freed, each going on on a new
    // stack segment near the end of the stack it runs on (ScriptStack.h), so the thread's stack
    // does not limit them; these depths bound the memory those walks take. Beyond them the text
    // is refused with a compile error that names the nesting.
    static constexpr int maximumBlockDepth = 1000;
    static constexpr int maximumExpressionDepth = 1000;
    enum class Nesting : uint8_t { Blocks, Expression };
    // Runs `body` one level deeper in the nesting, with room on the stack.
    template <class Body>
    auto nested(Nesting nesting, Body&& body) -> decltype(body());
    [[noreturn]] void failNesting(Nesting nesting);
    // Operator and member chains build trees as deep as they are long, which evaluation walks
    // recursively: their total length along one path is limited too.
    static constexpr int maximumChainDepth = 2000;
    class ChainGuard {
    public:
        explicit ChainGuard(Parser& parser)
            : m_parser(parser)
        {
        }
        ~ChainGuard();
        void link();

    private:
        Parser& m_parser;
        int m_links = 0;
    };

    // Tokens.
    const Token& current() const { return m_tokens[m_index]; }
    const Token& peekToken(size_t ahead = 1) const;
    TokenKind kind() const { return current().kind; }
    bool at(TokenKind kind) const { return current().kind == kind; }
    bool accept(TokenKind kind);
    void expect(TokenKind kind, int32_t errorNumber);
    [[noreturn]] void fail(int32_t errorNumber);
    [[noreturn]] void failAt(int32_t errorNumber, const Token& token);
    // A statement ends at a line end, ':', the end of the text, or a block's closing words
    // on its line (X = 1 End Sub).
    bool atEndOfStatement() const;
    bool atBlockEnd() const;
    // Whether the current token can begin a statement (the words and names parseStatement takes).
    bool startsStatement() const;
    void skipToLineEnd();
    void skipSeparators();
    std::u16string expectName();
    std::u16string expectMemberName();
    // A word the language reserves in one place only (Step, Property, Default ...).
    bool atWord(std::u16string_view word) const;
    bool atEndWord(std::u16string_view word) const;
    bool atPropertyDefinition() const; // Property Get/Let/Set
    ErrorPosition here() const { return { current().line, current().column }; }

    // Statements.
    using Terminator = bool (Parser::*)() const;
    StatementList parseBlock(Terminator terminator);
    StatementPointer parseStatement();
    StatementPointer parseStatementHere();
    struct ProcedureHeader {
        ProcedureKind kind = ProcedureKind::Sub;
        bool isPublic = true;
        bool isDefault = false;
    };
    // `unresolved`, when given, receives the names in the body that are neither locals nor
    // parameters (they may name members of a class).
    std::shared_ptr<Procedure> parseProcedure(ProcedureHeader header, std::vector<NameExpression*>* unresolved = nullptr);
    void parseTopLevelProcedure();
    ProcedureHeader parseProcedureKind(ProcedureHeader header);
    void parseClass();
    void parseClassMember(ClassDefinition& definition);
    bool addClassMethod(ClassDefinition& definition, const ProcedureHeader& header, std::shared_ptr<Procedure> procedure,
        const Token& nameToken);
    void addClassField(ClassDefinition& definition, bool isPublic);
    StatementPointer parseDeclarations(DeclarationKind kind);
    // A fixed array bound (Dim a(3), a class's field): a number known as the text is read, else
    // "Expected integer constant" at its first token. Its value in `value`.
    ExpressionPointer parseIntegerConstant(int32_t& value);
    StatementPointer parseConst();
    // A constant's value: one literal, a number with an optional sign; else "Expected literal
    // constant" at the value's first token.
    ExpressionPointer parseLiteralConstant();
    StatementPointer parseIf();
    StatementList parseSingleLineStatements(bool stopAtElse);
    StatementPointer parseSelect();
    StatementPointer parseFor();
    StatementPointer parseDo();
    StatementPointer parseWhile();
    StatementPointer parseExit();
    StatementPointer parseWith();
    StatementPointer parseOnError();
    StatementPointer parseCallStatement(bool explicitCall);
    StatementPointer parseAssignment(bool isSet);

    bool endsIfBlock() const;
    bool endsSelectCase() const;
    bool endsFor() const;
    bool endsLoop() const;
    bool endsWend() const;
    bool endsWith() const;
    bool endsProcedure() const;
    bool endsNothing() const { return false; }
    // The blocks (If, loops, Select, With) open in the procedure being parsed, or at the top
    // level, innermost last. A procedure's end inside one of them ends it too: the block is
    // reported as not closed, at its first line, and the procedure is closed as written.
    struct OpenBlock {
        std::u16string_view opening; // "If", "For" ...
        std::u16string_view closing; // "End If", "Next" ...
        int32_t errorNumber;
        ErrorPosition position;
    };
    class BlockGuard {
    public:
        BlockGuard(Parser& parser, OpenBlock block);
        ~BlockGuard();

    private:
        Parser& m_parser;
    };
    bool endsEnclosingProcedure() const;
    // Records that the innermost open block is not closed where the parser stands (a procedure's
    // end or the end of the text).
    void reportUnclosedBlock();
    bool atEnd(TokenKind what) const;

    // Expressions.
    ExpressionPointer parseExpression();
    ExpressionPointer parseBinaryLevel(int level);
    ExpressionPointer parseNot();
    ExpressionPointer parsePower();
    ExpressionPointer parsePowerOperand();
    ExpressionPointer parsePostfix(ExpressionPointer primary);
    // The target of an argument list: a name in parentheses stands for the name.
    ExpressionPointer calledName(ExpressionPointer target);
    ExpressionPointer parsePrimary();
    ExpressionList parseParenArguments();
    ExpressionList parseArgumentList();
    std::unique_ptr<NameExpression> makeName(const std::u16string& name, ErrorPosition position);
    size_t matchingParen(size_t open) const;

    // Procedure scope: names used and declared inside the procedure being parsed.
    struct ProcedureScope {
        Procedure* procedure = nullptr;
        std::vector<NameExpression*> names;
        std::vector<std::pair<std::u16string, bool>> declared; // key, constant
        std::vector<std::pair<std::u16string, Value>> constants; // literal constants: key, value
        std::vector<NameExpression*> unresolved; // names found neither among locals nor parameters
    };
    // Declares a variable or constant of the scope; a name the scope has already (in this text)
    // is the compile error "Name redefined" at `position`.
    void declare(const std::u16string& name, bool constant, ErrorPosition position);
    // Whether the text defines that name at its top level already (variable, constant,
    // procedure or class; or any of them but a procedure).
    enum class Definitions : uint8_t { All, AllButProcedures };
    bool definedAtTopLevel(const std::u16string& key, Definitions which = Definitions::All) const;
    void finishProcedureScope();

    std::vector<Token> m_tokens;
    size_t m_index = 0;
    std::unique_ptr<Module> m_module;
    std::vector<CompileError> m_errors;
    ProcedureScope* m_scope = nullptr;
    ClassDefinition* m_class = nullptr; // the class whose members are being parsed
    std::vector<NameExpression*> m_classNames; // names in its accepted methods that may name its members
    const StackRegion* m_stackRegion = nullptr; // the parsing thread's
    int m_blockDepth = 0; // statements being parsed, one in another
    int m_expressionDepth = 0;
    int m_chainDepth = 0;
    int m_loopForDepth = 0;
    int m_loopDoDepth = 0;
    int m_singleLineIf = 0;
    std::vector<OpenBlock> m_openBlocks;
};

template <class Body>
auto Parser::nested(Nesting nesting, Body&& body) -> decltype(body())
{
    int& depth = nesting == Nesting::Blocks ? m_blockDepth : m_expressionDepth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave { ++depth };
    // A statement at depth d lies in d - 1 blocks.
    if (nesting == Nesting::Blocks ? depth - 1 > maximumBlockDepth : depth > maximumExpressionDepth)
        failNesting(nesting);
    return withStackRoom(*m_stackRegion, std::forward<Body>(body));
}

} // namespace plat::script
