// Errors of the script language: compile errors found by the parser and run-time errors
// raised while statements run. Every number the language knows has one description in the
// table of ScriptError.cpp; an error reported to the host carries the HRESULT 0x800A0000 | number.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plat::script {

// Numbers of the errors the interpreter raises itself.
enum ErrorNumber : int32_t {
    InvalidProcedureCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    ArrayFixedOrLocked = 10,
    DivisionByZero = 11,
    TypeMismatch = 13,
    OutOfStringSpace = 14,
    OutOfStackSpace = 28,
    InternalError = 51,
    ObjectVariableNotSet = 91,
    ForLoopNotInitialized = 92,
    InvalidUseOfNull = 94,
    ObjectRequired = 424,
    CannotCreateObject = 429,
    ObjectDoesNotSupportMember = 438,
    ObjectDoesNotSupportAction = 445,
    WrongNumberOfArguments = 450,
    ObjectNotACollection = 451,
    VariableIsUndefined = 500,
    IllegalAssignment = 501,
    ClassNotDefined = 506,
    SyntaxError = 1002,
    ExpectedColon = 1003,
    ExpectedOpenParen = 1005,
    ExpectedCloseParen = 1006,
    ExpectedIdentifier = 1010,
    ExpectedEquals = 1011,
    ExpectedIf = 1012,
    ExpectedTo = 1013,
    ExpectedEnd = 1014,
    ExpectedFunction = 1015,
    ExpectedSub = 1016,
    ExpectedThen = 1017,
    ExpectedWend = 1018,
    ExpectedLoop = 1019,
    ExpectedNext = 1020,
    ExpectedCase = 1021,
    ExpectedSelect = 1022,
    ExpectedExpression = 1023,
    ExpectedStatement = 1024,
    ExpectedEndOfStatement = 1025,
    ExpectedIntegerConstant = 1026,
    ExpectedWhileOrUntil = 1027,
    ExpectedWhileUntilOrEnd = 1028,
    ExpectedWith = 1029,
    IdentifierTooLong = 1030,
    InvalidNumber = 1031,
    InvalidCharacter = 1032,
    UnterminatedString = 1033,
    LoopWithoutDo = 1038,
    InvalidExit = 1039,
    InvalidForVariable = 1040,
    NameRedefined = 1041,
    CannotUseParentheses = 1044,
    ExpectedLiteralConstant = 1045,
    ExpectedIn = 1046,
    ExpectedClass = 1047,
    MustBeInsideClass = 1048,
    ExpectedPropertyKind = 1049,
    ExpectedProperty = 1050,
    InconsistentPropertyArguments = 1051,
    MultipleDefaults = 1052,
    InitializeOrTerminateArguments = 1053,
    PropertyLetNeedsArgument = 1054,
    DefaultNeedsPublic = 1057,
    DefaultOnlyOnPropertyGet = 1058,
    RegExpObjectExpected = 5016,
    RegExpSyntaxError = 5017,
    RegExpUnexpectedQuantifier = 5018,
    RegExpExpectedBracket = 5019,
    RegExpExpectedParen = 5020,
    RegExpInvalidRange = 5021,
    // A run stopped by the host's loop guard or interrupted (not catchable by On Error Resume Next).
    ScriptInterrupted = 0x7FFE,
    ScriptStopped = 0x7FFF,
};

// The description of a known number; "Unknown runtime error" for any other.
std::u16string_view errorDescription(int32_t number);
// The language's number for a failure status of the component layer (E_OUTOFMEMORY is 7,
// 0x800A0000 | n is n ...); the status itself when the language has none for it.
int32_t errorNumberOfStatus(int32_t status);
// The HRESULT a script error with this number is reported as.
int32_t errorHresult(int32_t number);

struct ErrorPosition {
    int32_t line = 0; // 1-based line in the parsed text; 0 when unknown
    int32_t column = 0; // 1-based column
};

// A place in one of the host's texts: the position, the host's number of the text's first line
// and its mark of the text (the source context it was parsed with).
struct TextPosition {
    ErrorPosition position;
    int32_t startLine = 0;
    uint64_t context = 0;
};

// A run-time or compile error travelling up to the nearest On Error Resume Next or the host.
class ScriptError : public std::exception {
public:
    ScriptError(int32_t number, std::u16string detail = {});
    ScriptError(int32_t number, std::u16string description, std::u16string source);

    const char* what() const noexcept override { return "script error"; }

    int32_t number() const { return m_number; }
    // The text Err.Description shows.
    const std::u16string& description() const { return m_description; }
    // The description with the offending name, as the host is shown it.
    std::u16string reportText() const;
    const std::u16string& source() const { return m_source; }
    void setSource(std::u16string source) { m_source = std::move(source); }
    // Err.HelpFile and Err.HelpContext: only Err.Raise gives them; other errors clear them.
    const std::u16string& helpFile() const { return m_helpFile; }
    int32_t helpContext() const { return m_helpContext; }
    void setHelp(std::u16string file, int32_t context)
    {
        m_helpFile = std::move(file);
        m_helpContext = context;
    }
    // The HRESULT to report: an error raised with a full HRESULT keeps it.
    int32_t hresult() const;

    bool hasPosition() const { return m_place.position.line > 0; }
    const ErrorPosition& position() const { return m_place.position; }
    // Where the error happened: the position, the host's number of the text's first line, the
    // text of the line and the host's mark of the text.
    void setPosition(ErrorPosition position, int32_t startLine, std::u16string lineText, uint64_t context = 0)
    {
        m_place = { position, startLine, context };
        m_lineText = std::move(lineText);
    }
    const TextPosition& place() const { return m_place; }
    int32_t startLine() const { return m_place.startLine; }
    const std::u16string& lineText() const { return m_lineText; }
    uint64_t sourceContext() const { return m_place.context; }
    // The calls the error came out of, innermost first: as it leaves a procedure
    // (leaveProcedure), the next statement it passes is the call and is kept (passStatement).
    void leaveProcedure() { m_leftProcedure = true; }
    void passStatement(const TextPosition& statement)
    {
        if (m_leftProcedure)
            m_callers.push_back(statement);
        m_leftProcedure = false;
    }
    const std::vector<TextPosition>& callers() const { return m_callers; }
    bool isCompileError() const { return m_number >= 1000 && m_number < 1100; }
    // The loop guard's error: On Error Resume Next does not catch it.
    static ScriptError stop();
    bool isStop() const { return m_stop; }
    // The stop of a run interrupted from outside (the host, or the program ending): a stop too.
    static ScriptError interrupted();
    bool isInterruption() const { return m_stop && m_number == ScriptInterrupted; }

private:
    int32_t m_number;
    std::u16string m_description;
    std::u16string m_detail;
    std::u16string m_source;
    std::u16string m_helpFile;
    int32_t m_helpContext = 0;
    TextPosition m_place;
    std::u16string m_lineText;
    std::vector<TextPosition> m_callers;
    bool m_leftProcedure = false;
    bool m_stop = false;
};

// The Err.Source of errors raised by the interpreter.
inline constexpr std::u16string_view runtimeErrorSource = u"VBScript runtime error";
inline constexpr std::u16string_view compileErrorSource = u"VBScript compilation error";

} // namespace plat::script
