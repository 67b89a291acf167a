// What one parsed script text becomes: its top-level statements, the procedures it defines and
// the globals it declares, with the source kept for error reports.
#pragma once

#include "platform/script/AstStatements.h"
#include "platform/script/Lexer.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat::script {

struct SourceText {
    std::u16string text;
    int32_t startLine = 0; // the host's number of the text's first line

    // The characters of a 1-based line, without its line break.
    std::u16string lineText(int32_t line) const;
};

struct Parameter {
    std::u16string name;
    std::u16string key;
    bool byReference = true; // the language's default
};

struct Procedure {
    std::u16string name;
    std::u16string key;
    bool isFunction = false;
    std::vector<Parameter> parameters;
    StatementList body;
    // Slots: parameters first, then the result (Function), then declared locals, then the
    // implicit locals of undeclared names.
    int32_t slotCount = 0;
    int32_t resultSlot = -1;
    std::vector<uint8_t> constantSlots;
    std::unordered_map<std::u16string, int32_t> locals;
    std::shared_ptr<const SourceText> source;
    ErrorPosition position;
    bool optionExplicit = false;

    void dump(std::u16string& out) const;
};

struct Module {
    std::shared_ptr<const SourceText> source;
    StatementList statements;
    std::vector<std::shared_ptr<Procedure>> procedures;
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
