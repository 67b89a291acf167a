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

#include <memory>
#include <string_view>
#include <vector>

namespace plat::script {

class Parser {
public:
    Parser(std::u16string_view text, int32_t startLine = 0);
    std::unique_ptr<Module> parse();

private:
    struct Abort { }; // the current statement cannot be parsed further
    struct Fatal { }; // nesting too deep: parsing stops

    // Deeper nesting than this (of blocks or parentheses) is refused rather than risking the stack.
    static constexpr int maximumDepth = 200;
    class NestingGuard {
    public:
        explicit NestingGuard(Parser& parser);
        ~NestingGuard();

    private:
        Parser& m_parser;
    };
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
    StatementPointer parseConst();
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
    // procedure or class).
    bool definedAtTopLevel(const std::u16string& key) const;
    void finishProcedureScope();

    std::vector<Token> m_tokens;
    size_t m_index = 0;
    std::unique_ptr<Module> m_module;
    std::vector<CompileError> m_errors;
    ProcedureScope* m_scope = nullptr;
    ClassDefinition* m_class = nullptr; // the class whose members are being parsed
    std::vector<NameExpression*> m_classNames; // names in its accepted methods that may name its members
    int m_depth = 0;
    int m_chainDepth = 0;
    int m_loopForDepth = 0;
    int m_loopDoDepth = 0;
    int m_singleLineIf = 0;
};

} // namespace plat::script
