#include "tools/teskpack/ParameterCheck.h"

#include "tools/words/QuotedWords.h"
#include "tools/words/ScriptLineText.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace vn::teskpack {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The names of a parameter list ("ByVal a, b()" gives a and b).
std::vector<std::string> parameterNames(const std::string& parameters)
{
    std::vector<std::string> names;
    std::stringstream list(parameters);
    for (std::string item; std::getline(list, item, ',');) {
        std::string name = tools::trimBlanks(item);
        for (const char* mode : {"byval ", "byref "})
            if (name.size() > 6 && sameIgnoringCase(name.substr(0, 6), mode))
                name = tools::trimBlanks(name.substr(6));
        const size_t end = std::find_if(name.begin(), name.end(), [](char c) { return !isNameCharacter(c); }) - name.begin();
        if (end > 0)
            names.push_back(name.substr(0, end));
    }
    return names;
}

// Where the code's first "End Sub" starts (the words in any case, blanks between), or npos.
size_t endSubAt(const std::string& code)
{
    for (size_t i = 0; i + 3 <= code.size(); ++i) {
        if ((i > 0 && (isNameCharacter(code[i - 1]) || code[i - 1] == '.')) || !sameIgnoringCase(code.substr(i, 3), "end"))
            continue;
        size_t after = i + 3;
        if (after >= code.size() || (code[after] != ' ' && code[after] != '\t'))
            continue;
        while (after < code.size() && (code[after] == ' ' || code[after] == '\t'))
            ++after;
        if (after + 3 <= code.size() && sameIgnoringCase(code.substr(after, 3), "sub")
            && (after + 3 == code.size() || !isNameCharacter(code[after + 3])))
            return i;
    }
    return std::string::npos;
}

// Whether the code uses `name` as an object: the name (not itself a member) with a point after it.
bool usesAsObject(const std::string& code, const std::string& name)
{
    for (size_t i = 0; i + name.size() <= code.size(); ++i) {
        if ((i > 0 && (isNameCharacter(code[i - 1]) || code[i - 1] == '.')) || !sameIgnoringCase(code.substr(i, name.size()), name))
            continue;
        size_t after = i + name.size();
        if (after < code.size() && isNameCharacter(code[after]))
            continue;
        while (after < code.size() && (code[after] == ' ' || code[after] == '\t'))
            ++after;
        if (after < code.size() && code[after] == '.')
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> parameterHidingMistake(const std::string& handlerName, const std::string& event,
                                                  const std::string& parameters, const std::string& body,
                                                  int handlerLine, const std::vector<NamedLine>& objects,
                                                  const std::vector<std::string>& given)
{
    for (const std::string& parameter : parameterNames(parameters)) {
        auto object = std::find_if(objects.begin(), objects.end(),
                                   [&](const NamedLine& object) { return sameIgnoringCase(object.name, parameter); });
        if (object == objects.end())
            continue;
        int line = handlerLine;
        for (size_t start = 0;;) {
            ++line;
            const size_t end = body.find("\r\n", start);
            const std::string_view text = std::string_view(body).substr(start, end == std::string::npos ? std::string::npos : end - start);
            bool subEnded = false;
            for (const tools::ScriptPiece& piece : tools::scriptPieces(tools::scriptCode(text))) {
                if (piece.literal)
                    continue;
                // The handler's Sub ends at its first End Sub: the procedures a body defines
                // after it reach the object by its name.
                const size_t endSub = endSubAt(piece.text);
                subEnded = endSub != std::string::npos;
                if (usesAsObject(piece.text.substr(0, endSub), parameter)) {
                    std::string names;
                    for (const std::string& value : given)
                        names += (names.empty() ? "" : ", ") + value;
                    return "handler " + handlerName + ": its parameter " + parameter + " hides the object " + object->name
                        + " (line " + std::to_string(object->line) + "), which line " + std::to_string(line)
                        + " uses: within the handler " + parameter + " is the value " + event
                        + " gives, and the call fails at every run with \"Object required\"; name the parameter "
                          "otherwise (handler " + event + "(" + (names == parameter || names.empty() ? "Value" : names)
                        + "))";
                }
                if (subEnded)
                    break;
            }
            if (subEnded || end == std::string::npos)
                break;
            start = end + 2;
        }
    }
    return std::nullopt;
}

} // namespace vn::teskpack
