// What one parsed script text becomes: its top-level statements, the procedures and classes it
// defines and the globals it declares, with the source kept for error reports. A class is a
// table of members (fields, methods, property procedures) found by id; its methods are
// Procedures like any other, run with the instance as `Me`.
#pragma once

#include "platform/script/AstStatements.h"
#include "platform/script/Lexer.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat::script {

struct SourceText {
    std::u16string text;
    int32_t startLine = 0; // the host's number of the text's first line
    uint64_t context = 0; // the host's mark of the text (the source context it was parsed with)

    // The characters of a 1-based line, without its line break.
    std::u16string lineText(int32_t line) const;
};

struct Parameter {
    std::u16string name;
    std::u16string key;
    bool byReference = true; // the language's default
};

struct ClassDefinition;

enum class ProcedureKind : uint8_t { Sub, Function, PropertyGet, PropertyLet, PropertySet };

struct Procedure {
    std::u16string name;
    std::u16string key;
    bool isFunction = false; // has a result: a Function or a Property Get
    ProcedureKind kind = ProcedureKind::Sub;
    const ClassDefinition* owner = nullptr; // the class of a method
    bool isPublic = true; // a method others may call
    std::vector<Parameter> parameters;
    StatementList body;
    // Slots: parameters first, then the result (Function), then declared locals, then the
    // implicit locals of undeclared names.
    int32_t slotCount = 0;
    int32_t resultSlot = -1;
    std::vector<uint8_t> constantSlots;
    // Constants with a literal value hold it from the procedure's start, wherever they stand.
    std::vector<std::pair<int32_t, Value>> constants;
    std::unordered_map<std::u16string, int32_t> locals;
    std::shared_ptr<const SourceText> source;
    ErrorPosition position;
    bool optionExplicit = false;

    void dump(std::u16string& out) const;
};

// One member of a class: a field, a Sub or Function, or a property's Get/Let/Set procedures.
struct ClassMember {
    std::u16string name;
    bool isPublic = true;
    int32_t field = -1; // the field's index for a variable member
    std::shared_ptr<Procedure> method;
    std::shared_ptr<Procedure> getter;
    std::shared_ptr<Procedure> letter;
    std::shared_ptr<Procedure> setter;
};

struct ClassField {
    std::vector<int32_t> bounds; // upper bounds of an array field
    bool isArray = false; // `Dim a()` is a dynamic array
};

struct ClassDefinition {
    std::u16string name;
    std::u16string key;
    std::vector<ClassField> fields;
    // Member ids are the index plus one: id 0 stands for the default member.
    std::vector<ClassMember> members;
    std::unordered_map<std::u16string, int32_t> memberIds;
    int32_t defaultMember = -1;
    std::shared_ptr<Procedure> initialize; // Class_Initialize
    std::shared_ptr<Procedure> terminate; // Class_Terminate

    const ClassMember* member(int32_t id) const
    {
        if (id == 0)
            id = defaultMember;
        return id >= 1 && size_t(id) <= members.size() ? &members[size_t(id) - 1] : nullptr;
    }
    std::optional<int32_t> findMember(const std::u16string& key) const
    {
        auto found = memberIds.find(key);
        return found == memberIds.end() ? std::nullopt : std::optional<int32_t>(found->second);
    }
    void dump(std::u16string& out) const;
};

struct Module {
    std::shared_ptr<const SourceText> source;
    StatementList statements;
    std::vector<std::shared_ptr<Procedure>> procedures;
    std::vector<std::shared_ptr<ClassDefinition>> classes;
    // Top-level constants with a literal value: defined before the first statement runs.
    std::vector<std::pair<std::u16string, Value>> constants;
    // Globals the text declares with Dim/Public/Private/Const at top level: (key, name, constant).
    struct GlobalDeclaration {
        std::u16string key;
        std::u16string name;
        bool constant = false;
    };
    std::vector<GlobalDeclaration> globals;
    bool optionExplicit = false;
    std::vector<CompileError> errors; // in text order; a module with errors is not run

    std::u16string dump() const;
};

} // namespace plat::script
