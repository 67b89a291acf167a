#include "tools/teskpack/ProjectSource.h"

#include "control/PlugCompoIds.h"
#include "platform/com/Unknown.h"
#include "platform/script/Lexer.h"
#include "platform/sys/CodePage.h"
#include "platform/sys/NumberText.h"
#include "tools/netcheck/ProcessorCatalogue.h"
#include "tools/netcheck/ValueTexts.h"
#include "tools/teskpack/ClassCheck.h"
#include "tools/teskpack/HandlerCheck.h"
#include "tools/teskpack/LostCharacterNotes.h"
#include "tools/teskpack/NetworkCheck.h"
#include "tools/teskpack/ParameterCheck.h"
#include "tools/teskpack/PlugCompoState.h"
#include "tools/teskpack/ScriptNames.h"
#include "tools/teskpack/SourceFile.h"
#include "tools/teskpack/StatementWords.h"
#include "tools/teskpack/TimerPeriodCheck.h"
#include "tools/teskpack/WiringCheck.h"
#include "tools/words/LostCharacters.h"
#include "tools/words/QuotedWords.h"
#include "tools/words/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>
#include <unordered_map>

namespace vn::teskpack {

namespace {

struct Line {
    int number = 0;
    std::string text;
};

// A pending connection, resolved when its page is complete.
struct Connect {
    int line = 0;
    std::string output;
    std::string target;
    std::string input;
};

// A handler of a PlugCompo object, whose event is checked once the processor type is known.
struct HandlerEvent {
    int line = 0;
    std::string event;
    std::string parameters;
};

struct PendingObject {
    TeskObjectRecord record;
    bool plugCompo = false;
    int line = 0;
    int processorLine = 0;
    std::vector<int> inputLines; // one per plug.inputs
    std::map<std::string, int> inputLineByPort;
    std::vector<HandlerEvent> handlerEvents;
    std::map<std::string, int> handlerLines; // by event, in lower case
    int layerLine = 0;
    PlugCompoRecord plug;
    int dataLine = 0;
    std::optional<std::string> data; // the project data text
    std::optional<std::string> presentation; // verbatim texts
    std::optional<std::string> stored;
    std::vector<Connect> connects;
    std::map<std::tuple<std::string, std::string, std::string>, int> connectLines; // output, target, input
};

// The longest name the script engine takes (an object's, a handler Sub's).
constexpr size_t kScriptNameLimit = 255;

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// A name as a message shows it: a long one by its start.
std::string shortened(const std::string& name) { return name.size() <= 40 ? name : name.substr(0, 32) + "..."; }

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool isIdentifier(std::string_view name)
{
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

class Parser {
public:
    // The source is UTF-8; a text that is not is taken as Windows-1252.
    Parser(std::string_view bytes, std::string fileName)
        : m_fileName(std::move(fileName))
    {
        const std::string text = plat::utf8FromUserText(tools::withoutByteOrderMark(bytes));
        // A line ends with LF, CR LF or CR alone (as some editors still write).
        int number = 0;
        size_t start = 0;
        for (;;) {
            const size_t end = text.find_first_of("\r\n", start);
            m_lines.push_back({++number, text.substr(start, end == std::string::npos ? std::string::npos : end - start)});
            if (end == std::string::npos)
                break;
            start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
    }

    TeskDocument run()
    {
        m_document.version = 0.96;
        m_document.windowWidth = 640;
        m_document.windowHeight = 480;
        while (auto words = nextStatement()) {
            const std::string& keyword = (*words)[0];
            if (keyword == "document") {
                expectCount(*words, 2, "document \"NAME\"");
                if (once(m_documentLine, "document statement")) {
                    m_document.name = (*words)[1];
                    noteStoredName(m_document.name, "the document name");
                }
                m_documentStatement = true;
            } else if (keyword == "version") {
                expectCount(*words, 2, "version NUMBER");
                double version = number((*words)[1], "version");
                if (!(version > 0.0) || version > 100.0)
                    fail("version must be a positive number such as 0.96");
                if (once(m_versionLine, "version statement"))
                    m_document.version = version;
            } else if (keyword == "window") {
                expectCount(*words, 3, "window WIDTH HEIGHT");
                const int32_t width = integer((*words)[1], "window width", 1, 32767);
                const int32_t height = integer((*words)[2], "window height", 1, 32767);
                if (once(m_windowLine, "window statement")) {
                    m_document.windowWidth = width;
                    m_document.windowHeight = height;
                }
            } else if (keyword == "handler") {
                m_document.handlers.push_back(itemHandler(documentEvents(), "the document", m_documentHandlers));
            } else if (keyword == "main") {
                expectCount(*words, 2, "main \"NAME\"");
                if (m_mainLine)
                    fail("a second main page (the first is at line " + std::to_string(m_mainLine) + ")");
                m_mainLine = m_line;
                TeskPageRecord page;
                page.name = (*words)[1];
                noteStoredName(page.name, "the main page's name");
                pageBody(page, "main");
                m_document.mainPage = std::move(page);
            } else if (keyword == "page") {
                if (words->size() != 2 && !(words->size() == 3 && (*words)[2] == "start"))
                    fail("expected: page \"NAME\" [start]");
                TeskPageRecord page;
                page.name = (*words)[1];
                page.startFlag = words->size() == 3 ? 1 : 0;
                // The player takes the last start page; a second one is a slip.
                if (page.startFlag && !once(m_startLine, "start page"))
                    page.startFlag = 0;
                // GotoPage finds a page by its exact name: names that differ in case are two.
                auto [named, isFirst] = m_pageLines.emplace(page.name, m_line);
                if (!isFirst)
                    fail("a second page named \"" + page.name + "\" (the first is at line " + std::to_string(named->second) + ")");
                noteStoredName(page.name, "the page name");
                pageBody(page, "page");
                m_document.pages.push_back(std::move(page));
            } else {
                fail("unknown statement \"" + keyword + "\" (expected document, version, window, handler, main or page)");
            }
        }
        // An empty source, or one of comments only, is no document: most likely not the file meant.
        if (!m_documentStatement)
            fault(1, "no document statement (a source names its document: document \"NAME\")");
        // Documents of these versions always hold a main page; an empty one when none is given.
        if (m_document.version > 0.92 && !m_document.mainPage)
            m_document.mainPage = TeskPageRecord();
        else if (m_document.version <= 0.92)
            m_document.mainPage.reset();
        if (m_document.mainPage)
            checkNamesOfTheMainPage();
        checkNamesOfTheScripts();
        reportFaults();
        warnOfDeadWiring();
        warnOfLostCharacters();
        return std::move(m_document);
    }

    std::vector<std::string> warnings() const
    {
        std::vector<std::pair<int, std::string>> sorted = m_warnings;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> lines;
        for (const auto& [line, warning] : sorted)
            lines.push_back(m_fileName + ":" + std::to_string(line) + ": " + warning);
        return lines;
    }

private:
    // A mistake that stops the reading; it is reported with the ones found before it.
    [[noreturn]] void fail(const std::string& message, int line = 0) const
    {
        std::vector<std::pair<int, std::string>> faults = m_faults;
        faults.emplace_back(line ? line : m_line, message);
        throw ProjectSourceError(faultText(std::move(faults)));
    }

    // A mistake that does not stop the reading: every one is reported, in line order, once the
    // whole source has been read.
    void fault(int line, const std::string& message) { m_faults.emplace_back(line, message); }

    void reportFaults() const
    {
        if (!m_faults.empty())
            throw ProjectSourceError(faultText(m_faults));
    }

    // "FILE:LINE: message" lines in line order.
    std::string faultText(std::vector<std::pair<int, std::string>> faults) const
    {
        std::stable_sort(faults.begin(), faults.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string text;
        for (const auto& [line, message] : faults)
            text += (text.empty() ? "" : "\n") + m_fileName + ":" + std::to_string(line) + ": " + message;
        return text;
    }

    // A line whose words go into a control's records, which are engine texts: a character the
    // code page lacks becomes '?' there, and the line is named.
    void noteEngineText(const std::string& text, int line)
    {
        if (std::optional<std::string> warning = tools::lostCharacterWarning(text, "in the control's records"))
            m_warnings.emplace_back(line, *warning);
    }

    // A name the document stores, read by the player in the code page.
    void noteStoredName(const std::string& name, const std::string& what) { m_lost.name(m_line, name, what); }

    // Timers nothing starts, sinks nothing feeds, sources that feed nothing, on every page.
    void warnOfDeadWiring()
    {
        for (const WiredPage& page : m_wiredPages)
            for (WiringFinding& finding : deadWiringWarnings(page.objects, page.wires, m_network, m_mentions))
                m_warnings.emplace_back(finding.line, std::move(finding.message));
    }

    void warnOfLostCharacters()
    {
        for (auto& warning : m_lost.warnings())
            m_warnings.push_back(std::move(warning));
    }

    // A statement that may be written once (the last would win): true the first time, with
    // `first` set to its line; a mistake naming both lines after.
    bool once(int& first, const std::string& what)
    {
        if (!first) {
            first = m_line;
            return true;
        }
        fault(m_line, "a second " + what + " (the first is at line " + std::to_string(first) + ")");
        return false;
    }

    // The next line that is not blank nor a comment, split in words; none at the end.
    std::optional<std::vector<std::string>> nextStatement()
    {
        while (m_next < m_lines.size()) {
            const Line& line = m_lines[m_next++];
            m_line = line.number;
            std::string text = tools::trimBlanks(line.text);
            if (text.empty() || text[0] == '#')
                continue;
            if (std::optional<std::string> mistake = invisibleSpaceMistake(text))
                fail(*mistake);
            std::vector<std::string> words = split(text);
            if (std::optional<std::string> mistake = statementWordMistake(words))
                fail(*mistake);
            return words;
        }
        m_line = m_lines.empty() ? 1 : m_lines.back().number;
        return std::nullopt;
    }

    std::vector<std::string> split(const std::string& text) const
    {
        try {
            return tools::quotedWords(text);
        } catch (const tools::QuotedWordError& error) {
            fail(error.what());
        }
    }

    void expectCount(const std::vector<std::string>& words, size_t count, const char* form) const
    {
        if (words.size() > count)
            fail(std::string("expected: ") + form + "; " + extraWordsNote(wordsAfter(count), "after it"));
        if (words.size() != count)
            fail(std::string("expected: ") + form);
    }

    // The current line's text after its first `count` words, as written.
    std::string wordsAfter(size_t count) const
    {
        std::string_view rest = m_lines[m_next - 1].text;
        for (size_t i = 0; i < count; ++i)
            tools::takeWord(rest);
        return tools::trimBlanks(rest);
    }

    // A closing line "end KIND" of a page or an object; more words after it are named.
    void expectEnd(const std::vector<std::string>& words, const std::string& kind) const
    {
        if (words.size() > 2 && words[1] == kind)
            fail("expected: end " + kind + "; " + extraWordsNote(wordsAfter(2), "after it"));
        if (words.size() != 2 || words[1] != kind)
            fail("expected: end " + kind);
    }

    double number(const std::string& text, const char* what) const
    {
        errno = 0;
        char* end = nullptr;
        double value = std::strtod(text.c_str(), &end);
        if (text.empty() || *end || errno == ERANGE || !std::isfinite(value))
            fail(std::string("invalid ") + what + " \"" + text + "\"");
        return value;
    }

    int32_t integer(const std::string& text, const char* what, int64_t low, int64_t high) const
    {
        errno = 0;
        char* end = nullptr;
        long long value = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end || errno == ERANGE)
            fail(std::string("invalid ") + what + " \"" + text + "\"");
        if (value < low || value > high)
            fail(std::string(what) + " " + text + " is out of range " + std::to_string(low) + " to " + std::to_string(high));
        return int32_t(value);
    }

    // The lines up to the one that reads `terminator`, verbatim.
    std::vector<std::string> block(const std::string& terminator, const char* what)
    {
        int opened = m_line;
        std::vector<std::string> lines;
        while (m_next < m_lines.size()) {
            const Line& line = m_lines[m_next++];
            m_line = line.number;
            if (tools::trimBlanks(line.text) == terminator)
                return lines;
            if (std::optional<std::string> mistake = closingLineMistake(line.text, terminator, std::string("the ") + what))
                fail(*mistake);
            lines.push_back(line.text);
        }
        fail(std::string(what) + " opened here has no \"" + terminator + "\"", opened);
    }

    // Whether a line of a handler's body is a statement of the source rather than script: the
    // end of the object or page around it, or the start of another handler, object or page.
    // Such a line means the handler lacks its "end handler" (none of them is a script statement
    // an author writes: the words are the source's own, lower case).
    static bool isSourceStatement(const std::string& line)
    {
        const std::string text = tools::trimBlanks(line);
        for (const char* kind : {"plugcompo", "object", "page", "main", "text"})
            if (text == std::string("end ") + kind)
                return true;
        const std::string first = text.substr(0, text.find_first_of(" \t"));
        const std::string rest = tools::trimBlanks(text.substr(first.size()));
        if (first == "plugcompo" || first == "object")
            return !rest.empty();
        if (first == "page" || first == "main" || first == "document")
            return rest.rfind('"', 0) == 0;
        if (first == "handler") {
            const size_t open = rest.find('(');
            return open != std::string::npos && isIdentifier(tools::trimBlanks(rest.substr(0, open)))
                && tools::trimBlanks(rest).back() == ')';
        }
        return false;
    }

    // "handler EVENT(PARAMETERS)" on the current line, then the body up to "end handler"; its Sub
    // (OWNER_EVENT) is compiled as the player compiles it, and a fault is named at its line.
    TeskHandler handler(const std::string& owner, std::map<std::string, int>& handlerLines)
    {
        const int opened = m_line;
        const std::string& text = m_lines[m_next - 1].text;
        std::string rest = tools::trimBlanks(tools::trimBlanks(text).substr(std::string("handler").size()));
        size_t open = rest.find('(');
        size_t close = rest.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open || tools::trimBlanks(rest.substr(close + 1)) != "")
            fail("expected: handler EVENT(PARAMETERS)");
        TeskHandler result;
        result.eventName = tools::trimBlanks(rest.substr(0, open));
        result.parameters = tools::trimBlanks(rest.substr(open + 1, close - open - 1));
        if (!isIdentifier(result.eventName))
            fail("handler event \"" + result.eventName + "\" is not a script identifier");
        const std::string name = owner + "_" + result.eventName;
        // The script keeps the last Sub of a name, whatever its case: the first would never run.
        auto [first, isFirst] = handlerLines.emplace(lowerCase(result.eventName), opened);
        if (!isFirst)
            fault(opened, "a second handler " + name + " (the first is at line " + std::to_string(first->second) + ")");
        // A name too long for the script is named at its line: the owner's at the owner's.
        const bool nameFits = owner.size() <= kScriptNameLimit && name.size() <= kScriptNameLimit;
        if (owner.size() <= kScriptNameLimit && !nameFits)
            fault(opened, "handler " + shortened(name) + ": the name of its Sub has " + std::to_string(name.size())
                              + " characters; a script name has at most " + std::to_string(kScriptNameLimit));
        m_lost.text(opened, result.parameters, "the parameters of " + name);
        std::vector<std::string> lines;
        for (;;) {
            if (m_next == m_lines.size() || isSourceStatement(m_lines[m_next].text))
                fail("handler " + name + " has no \"end handler\"", opened);
            const Line& line = m_lines[m_next++];
            m_line = line.number;
            if (tools::trimBlanks(line.text) == "end handler")
                break;
            if (std::optional<std::string> mistake = closingLineMistake(line.text, "end handler", "handler " + name))
                fail(*mistake);
            m_lost.handlerLine(line.number, line.text, name);
            lines.push_back(line.text);
        }
        size_t indent = std::string::npos;
        for (const std::string& line : lines) {
            size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos)
                indent = std::min(indent, first);
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i)
                result.body += "\r\n";
            if (indent != std::string::npos && lines[i].size() >= indent)
                result.body += lines[i].substr(indent);
            else
                result.body += tools::trimBlanks(lines[i]);
        }
        m_mentions.addHandler(owner, result.body);
        if (!nameFits)
            return result;
        if (std::optional<HandlerCompiler::Fault> compiled = compiler().compile(owner, result, opened))
            fault(opened + int(compiled->line), "handler " + name + ": " + compiled->message);
        else
            m_scriptNames.addHandler(owner, result, opened);
        return result;
    }

    // A handler of the document or of a page, whose events the player's items list.
    TeskHandler itemHandler(const ItemEvents& item, const std::string& owner, std::map<std::string, int>& handlerLines)
    {
        const int opened = m_line;
        TeskHandler result = handler(item.itemName, handlerLines);
        const std::string name = item.itemName + "_" + result.eventName;
        if (std::find(item.events.begin(), item.events.end(), result.eventName) != item.events.end()) {
            // The player runs these handlers by their Sub's name alone: they take no value.
            checkParameters(opened, name, result.eventName, result.parameters, {});
            if (std::find(item.neverFired.begin(), item.neverFired.end(), result.eventName) != item.neverFired.end())
                m_warnings.emplace_back(opened, "warning: handler " + name + ": the player never fires "
                                                    + result.eventName + ", so this handler never runs");
            return result;
        }
        std::string message =
            "handler " + name + ": " + owner + " fires " + eitherOf(item.events) + ", not " + result.eventName;
        // The player finds these handlers by their exact names.
        if (std::any_of(item.events.begin(), item.events.end(),
                        [&](const std::string& event) { return sameIgnoringCase(event, result.eventName); }))
            message += " (the names count case here)";
        fault(opened, message);
        return result;
    }

    // A handler takes the values its event gives: the player calls its Sub with that many.
    void checkParameters(int line, const std::string& name, const std::string& event, const std::string& parameters,
                         const std::vector<std::string>& given)
    {
        const size_t taken = parameterCount(parameters);
        if (taken == given.size())
            return;
        std::string values = given.empty() ? "no value" : given.size() == 1 ? "one value" : std::to_string(given.size()) + " values";
        std::string names;
        for (size_t i = 0; i < given.size(); ++i)
            names += (i ? ", " : "") + given[i];
        if (!given.empty())
            values += " (" + names + ")";
        fault(line, "handler " + name + ": " + event + " gives its handler " + values + ", not "
                        + (taken ? std::to_string(taken) : std::string("none")) + "; write handler " + event + "(" + names + ")");
    }

    HandlerCompiler& compiler()
    {
        if (!m_compiler)
            m_compiler = std::make_unique<HandlerCompiler>();
        return *m_compiler;
    }

    plat::Rect rectangle(const std::vector<std::string>& words, size_t first)
    {
        int32_t x = integer(words[first], "x", -32768, 32767);
        int32_t y = integer(words[first + 1], "y", -32768, 32767);
        int32_t width = integer(words[first + 2], "width", 0, 32767);
        int32_t height = integer(words[first + 3], "height", 0, 32767);
        return plat::Rect{x, y, x + width, y + height};
    }

    void pageBody(TeskPageRecord& page, const std::string& kind)
    {
        int opened = m_line;
        std::vector<PendingObject> objects;
        std::unordered_map<std::string, size_t> byLowerName; // the page's objects, by name in lower case
        std::map<std::string, int> handlerLines;
        while (auto words = nextStatement()) {
            const std::string& keyword = (*words)[0];
            if (keyword == "end") {
                expectEnd(*words, kind);
                for (const PendingObject& object : objects)
                    (kind == "main" ? m_mainObjects : m_pageObjects).push_back({object.record.name, object.line});
                finishPage(page, objects);
                return;
            }
            if (keyword == "handler") {
                page.handlers.push_back(itemHandler(pageEvents(), "a page", handlerLines));
            } else if (keyword == "object") {
                expectCount(*words, 7, "object CLASS NAME X Y WIDTH HEIGHT");
                PendingObject object;
                object.line = m_line;
                object.record.classString = (*words)[1];
                if (object.record.classString.empty())
                    fail("empty class string");
                m_lost.text(m_line, object.record.classString, "the class string");
                object.record.name = (*words)[2];
                checkObjectName(object.record.name);
                if (std::optional<std::string> warning = unknownClassWarning(object.record.name, object.record.classString))
                    m_warnings.emplace_back(m_line, *warning);
                object.record.rectangle = rectangle(*words, 3);
                objectBody(object, "object");
                addObject(objects, byLowerName, std::move(object));
            } else if (keyword == "plugcompo") {
                expectCount(*words, 6, "plugcompo NAME X Y WIDTH HEIGHT");
                PendingObject object;
                object.line = m_line;
                object.plugCompo = true;
                object.record.classString = ProjectSource::plugCompoClassString();
                object.record.name = (*words)[1];
                checkObjectName(object.record.name);
                object.record.rectangle = rectangle(*words, 2);
                objectBody(object, "plugcompo");
                if (object.plug.processorType.empty() && !object.stored)
                    fail("plugcompo " + object.record.name + " names no processor", object.line);
                addObject(objects, byLowerName, std::move(object));
            } else {
                fail("unknown statement \"" + keyword + "\" in a " + kind + " (expected handler, object, plugcompo or end " + kind + ")");
            }
        }
        fail(kind + " opened here has no \"end " + kind + "\"", opened);
    }

    // An object's name, at its line: the scripts reach the object and name its handlers' Subs by it.
    void checkObjectName(const std::string& name)
    {
        if (!isIdentifier(name))
            fail("object name \"" + name + "\" is not a script identifier");
        // Rem.Text would be a comment, If.Text an error: the script language reserves them.
        if (plat::script::isReservedWord(plat::utf16FromUtf8(name)))
            fail("object name \"" + name + "\" is not a script identifier: the script language reserves the word " + name);
        if (name.size() > kScriptNameLimit)
            fault(m_line, "object name " + shortened(name) + " has " + std::to_string(name.size())
                              + " characters; a script name has at most " + std::to_string(kScriptNameLimit));
    }

    // A script finds a name among the current page's objects first, then the main page's: an
    // object of a page named as one of the main page hides it there (whatever the case).
    void checkNamesOfTheMainPage()
    {
        // The main page's names differ in more than case (addObject), so one at most matches.
        std::unordered_map<std::string, const NamedObject*> mainByLowerName;
        for (const NamedObject& main : m_mainObjects)
            mainByLowerName.emplace(lowerCase(main.name), &main);
        for (const NamedObject& object : m_pageObjects) {
            auto found = mainByLowerName.find(lowerCase(object.name));
            if (found == mainByLowerName.end())
                continue;
            const NamedObject& main = *found->second;
            fault(object.line, "a second object named " + object.name + ": the main page has " + main.name
                                   + " at line " + std::to_string(main.line)
                                   + ", and on this page the scripts reach only this one by that name");
        }
    }

    // A script finds its own names, the language's and the script items' before the objects'.
    void checkNamesOfTheScripts()
    {
        for (const std::vector<NamedObject>* objects : {&m_mainObjects, &m_pageObjects})
            for (const NamedObject& object : *objects)
                if (std::optional<std::string> hiding = m_scriptNames.hiding(object.name))
                    fault(object.line, "object name " + object.name + ": by it the scripts reach " + *hiding
                                           + ", never this object");
    }

    // Scripts reach an object by its name whatever its case, the first of the page that has it.
    // `byLowerName` holds the page's objects so far: their names differ in more than case.
    void addObject(std::vector<PendingObject>& objects, std::unordered_map<std::string, size_t>& byLowerName,
                   PendingObject object)
    {
        auto [found, isFirst] = byLowerName.emplace(lowerCase(object.record.name), objects.size());
        if (!isFirst) {
            const PendingObject& other = objects[found->second];
            if (other.record.name == object.record.name)
                fail("a second object named " + object.record.name + " on this page (the first is at line "
                         + std::to_string(other.line) + ")",
                     object.line);
            fail("a second object named " + object.record.name + " on this page: " + other.record.name + " at line "
                     + std::to_string(other.line) + " differs only in case, and scripts reach both by either name",
                 object.line);
        }
        objects.push_back(std::move(object));
    }

    void objectBody(PendingObject& object, const std::string& kind)
    {
        int opened = m_line;
        while (auto words = nextStatement()) {
            const std::string& keyword = (*words)[0];
            if (keyword == "end") {
                expectEnd(*words, kind);
                checkHandlerEvents(object);
                return;
            }
            if (keyword == "handler") {
                const int line = m_line;
                object.record.handlers.push_back(handler(object.record.name, object.handlerLines));
                object.handlerEvents.push_back(
                    {line, object.record.handlers.back().eventName, object.record.handlers.back().parameters});
                continue;
            }
            if (kind == "plugcompo")
                noteEngineText(m_lines[m_next - 1].text, m_line);
            if (kind == "object" && keyword == "state") {
                for (size_t i = 1; i < words->size(); ++i)
                    appendHex(object.record.state, (*words)[i]);
            } else if (kind == "plugcompo" && keyword == "processor") {
                expectCount(*words, 2, "processor TYPE");
                if (once(object.processorLine, "processor line in plugcompo " + object.record.name))
                    object.plug.processorType = (*words)[1];
            } else if (kind == "plugcompo" && keyword == "data") {
                expectCount(*words, 2, "data ATTRIBUTE=VALUE[;ATTRIBUTE=VALUE...]");
                if (once(object.dataLine, "data statement in plugcompo " + object.record.name))
                    object.data = (*words)[1];
            } else if (kind == "plugcompo" && keyword == "layer") {
                expectCount(*words, 2, "layer NAME");
                if (once(object.layerLine, "layer line in plugcompo " + object.record.name))
                    object.plug.layer = (*words)[1];
            } else if (kind == "plugcompo" && keyword == "input") {
                expectCount(*words, 4, "input PORT integer|boolean|real|text|sequence|signal VALUE");
                StoredInput value = input(*words);
                auto [first, isFirst] = object.inputLineByPort.emplace(value.port, m_line);
                if (!isFirst) {
                    fault(m_line, "a second input value for " + object.record.name + "." + value.port + " (the first is at line "
                                      + std::to_string(first->second) + ")");
                    continue;
                }
                object.plug.inputs.push_back(std::move(value));
                object.inputLines.push_back(m_line);
            } else if (kind == "plugcompo" && keyword == "connect") {
                if (words->size() != 4 || (*words)[2] != "->")
                    fail("expected: connect OUTPUT -> OBJECT.INPUT");
                const std::string& target = (*words)[3];
                size_t point = target.find('.');
                if (point == std::string::npos || point == 0 || point + 1 == target.size())
                    fail("expected OBJECT.INPUT, found \"" + target + "\"");
                Connect connect{m_line, (*words)[1], target.substr(0, point), target.substr(point + 1)};
                auto [same, isFirst] =
                    object.connectLines.emplace(std::make_tuple(connect.output, connect.target, connect.input), m_line);
                if (!isFirst) {
                    fault(m_line, "connect: " + object.record.name + "." + connect.output + " -> " + target
                                      + " is written twice (the first at line " + std::to_string(same->second) + ")");
                    continue;
                }
                object.connects.push_back(std::move(connect));
            } else if (kind == "plugcompo" && keyword == "text") {
                if (words->size() != 2 || ((*words)[1] != "presentation" && (*words)[1] != "stored"))
                    fail("expected: text presentation|stored");
                std::string text;
                const int first = m_line + 1;
                const std::vector<std::string> lines = block("end text", "text");
                for (size_t i = 0; i < lines.size(); ++i) {
                    noteEngineText(lines[i], first + int(i));
                    text += lines[i] + "\r\n";
                }
                ((*words)[1] == "presentation" ? object.presentation : object.stored) = std::move(text);
            } else {
                fail("unknown statement \"" + keyword + "\" in " + kind + " " + object.record.name);
            }
        }
        fail(kind + " opened here has no \"end " + kind + "\"", opened);
    }

    StoredInput input(const std::vector<std::string>& words) const
    {
        StoredInput result;
        result.port = words[1];
        const std::string& kind = words[2];
        const std::string& value = words[3];
        if (kind == "integer") {
            result.tokenClass = "IntVarTk";
            int32_t number = 0;
            if (std::optional<std::string> problem = tools::integerTextProblem(value, &number))
                fail(*problem);
            result.value = std::to_string(number);
        } else if (kind == "boolean") {
            result.tokenClass = "BoolVarTk";
            bool truth = false;
            if (std::optional<std::string> problem = tools::booleanTextProblem(value, &truth))
                fail(*problem);
            result.value = truth ? "1" : "0";
        } else if (kind == "real") {
            result.tokenClass = "RealVarTk";
            if (std::optional<std::string> problem = tools::realTextProblem(value))
                fail(*problem);
            // Stored in the engine's own form, with an 'e' exponent.
            result.value = value;
            std::replace_if(result.value.begin(), result.value.end(), [](char c) { return c == 'd' || c == 'D'; }, 'e');
        } else if (kind == "text") {
            result.tokenClass = "TextVarTk";
            if (value.find_first_of("<>\r\n") != std::string::npos)
                fail("an input text cannot hold '<', '>' or a line break");
            result.value = value;
        } else if (kind == "sequence") {
            // Read in the input's token type's text form once the type is known (NetworkCheck).
            result.tokenClass = kSequenceKind;
            if (value.find_first_of("<>\r\n") != std::string::npos)
                fail("a sequence cannot hold '<', '>' or a line break");
            result.value = value;
        } else if (kind == "signal") {
            result.tokenClass = "StatelessToken";
            if (value != "-")
                fail("a signal input takes no value: write \"input " + result.port + " signal -\"");
        } else {
            fail("input kind \"" + kind + "\" is not integer, boolean, real, text, sequence or signal");
        }
        return result;
    }

    void appendHex(std::vector<uint8_t>& bytes, const std::string& word) const
    {
        if (word.size() % 2)
            fail("state bytes are pairs of hexadecimal digits");
        for (size_t i = 0; i < word.size(); i += 2) {
            auto digit = [&](char c) -> int {
                const int value = plat::hexDigitValue(static_cast<unsigned char>(c));
                if (value < 0)
                    fail(std::string("'") + c + "' is not a hexadecimal digit");
                return value;
            };
            bytes.push_back(uint8_t(digit(word[i]) * 16 + digit(word[i + 1])));
        }
    }

    // The processor type of a PlugCompo object whose stored record teskpack writes; "" for one
    // whose stored text is given verbatim, or whose type is not registered (named at its line).
    std::string checkedType(const PendingObject& object)
    {
        if (!object.plugCompo || object.stored || object.plug.processorType.empty())
            return std::string();
        if (!m_network.isKnown(object.plug.processorType)) {
            fault(object.processorLine, NetworkCheck::unknownTypeMessage(object.plug.processorType));
            return std::string();
        }
        return object.plug.processorType;
    }

    // At the end of a PlugCompo object: each of its handlers is for an event its processor fires
    // (as the control calls the Subs, the names do not count case).
    void checkHandlerEvents(const PendingObject& object)
    {
        if (!object.plugCompo || object.handlerEvents.empty() || object.stored || object.plug.processorType.empty()
            || !m_network.isKnown(object.plug.processorType))
            return;
        const std::vector<std::string> fired = eventsFiredBy(object.plug.processorType);
        for (const HandlerEvent& handler : object.handlerEvents) {
            const std::string name = object.record.name + "_" + handler.event;
            auto event = std::find_if(fired.begin(), fired.end(),
                                      [&](const std::string& event) { return sameIgnoringCase(event, handler.event); });
            if (event != fired.end()) {
                if (std::optional<std::vector<std::string>> given = plugCompoEventParameters(*event))
                    checkParameters(handler.line, name, *event, handler.parameters, *given);
                continue;
            }
            const std::string fires = fired.empty() ? std::string("no events, so it never runs")
                                                    : eitherOf(fired) + ", not " + handler.event;
            fault(handler.line, "handler " + name + ": " + object.record.name + " ("
                                    + object.plug.processorType + ") fires " + fires);
        }
    }

    // An input that a connection of the page feeds, by its object's index and port: the line of
    // the first connection that feeds it and that connection's output ("Holder.val").
    struct FedInput {
        int line = 0;
        std::string output;
    };
    using FedInputs = std::map<std::pair<size_t, std::string>, FedInput>;

    // "; did you mean Ticker?" when names of the page's objects are close to `name`.
    static std::string nearestObjectNote(const std::string& name, const std::vector<PendingObject>& objects)
    {
        std::vector<std::string> names;
        for (const PendingObject& object : objects)
            names.push_back(object.record.name);
        const std::vector<std::string> near = tools::nearestNames(name, names);
        return near.empty() ? std::string() : "; did you mean " + eitherOf(near) + "?";
    }

    // An input value found right, of the object `index` of the known type `type`, is warned
    // about when it is never sent: an event input gets no value from the link, nor does a data
    // input a connection feeds (it sends input values only to data inputs no connection feeds);
    // nor does a timer's period it can never tick at make it tick.
    void checkInputValue(const PendingObject& object, const std::string& type, size_t input,
                         const FedInputs& fed, size_t index)
    {
        const StoredInput& value = object.plug.inputs[input];
        const int line = object.inputLines[input];
        const std::string port = object.record.name + "." + value.port;
        if (!m_network.isDataInput(type, value.port)) {
            m_warnings.emplace_back(line, "warning: " + port + " is an event input, and this value is never sent: the link "
                                              "sends input values only to data inputs; an event input takes what a "
                                              "connection or a script sends it");
            return;
        }
        if (auto found = fed.find({index, value.port}); found != fed.end()) {
            const FedInput& feed = found->second;
            m_warnings.emplace_back(
                line, "warning: " + port + " is also fed by the connection at line " + std::to_string(feed.line)
                          + " from " + feed.output + ": what " + feed.output
                          + " sends wins, and this value is never sent, as the link sends input values only to "
                            "inputs no connection feeds (until " + feed.output + " sends a value, " + port
                          + " has its processor's own starting value)");
            return;
        }
        if (std::optional<std::string> warning = timerPeriodWarning(object.record.name, type, value))
            m_warnings.emplace_back(line, *warning);
        else if (std::optional<std::string> clamped = clockPeriodWarning(object.record.name, type, value))
            m_warnings.emplace_back(line, *clamped);
    }

    // A handler's parameter named as an object of the page (or of the main page) that its body
    // uses as an object.
    void checkParametersHidingObjects(const std::vector<PendingObject>& objects)
    {
        std::vector<NamedLine> named;
        for (const PendingObject& object : objects)
            named.push_back({object.record.name, object.line});
        for (const NamedObject& main : m_mainObjects)
            named.push_back({main.name, main.line});
        for (const PendingObject& object : objects)
            for (size_t i = 0; i < object.record.handlers.size() && i < object.handlerEvents.size(); ++i) {
                const TeskHandler& handler = object.record.handlers[i];
                if (tools::trimBlanks(handler.parameters).empty())
                    continue;
                const std::vector<std::string> given =
                    plugCompoEventParameters(handler.eventName).value_or(std::vector<std::string>());
                if (std::optional<std::string> mistake = parameterHidingMistake(
                        object.record.name + "_" + handler.eventName, handler.eventName, handler.parameters,
                        handler.body, object.handlerEvents[i].line, named, given))
                    fault(object.handlerEvents[i].line, *mistake);
            }
    }

    // Resolves the page's connections, then gives each PlugCompo object its state.
    void finishPage(TeskPageRecord& page, std::vector<PendingObject>& objects)
    {
        std::vector<std::string> types;
        std::vector<std::vector<bool>> inputFine; // per object, per input value: no problem found
        for (PendingObject& object : objects) {
            inputFine.emplace_back(object.plug.inputs.size(), false);
            if (object.data && object.stored)
                fail("data: an object whose stored text is given verbatim keeps its own project data", object.dataLine);
            types.push_back(checkedType(object));
            if (types.back().empty())
                continue;
            if (object.data) {
                std::vector<std::string> taken;
                if (std::optional<std::string> problem = m_network.projectData(
                        object.record.name, types.back(), *object.data, object.plug.projectData, taken))
                    fault(object.dataLine, *problem);
                for (std::string& warning : taken)
                    m_warnings.emplace_back(object.dataLine, std::move(warning));
            }
            for (size_t i = 0; i < object.plug.inputs.size(); ++i) {
                if (std::optional<std::string> problem =
                        m_network.inputProblem(object.record.name, types.back(), object.plug.inputs[i]))
                    fault(object.inputLines[i], *problem);
                else
                    inputFine.back()[i] = true;
            }
        }
        checkParametersHidingObjects(objects);
        std::map<std::string, size_t> byName;
        for (size_t i = 0; i < objects.size(); ++i) {
            byName.emplace(objects[i].record.name, i); // the first of a name, as the player finds it
            if (objects[i].plugCompo)
                objects[i].plug.id = stableViewId(m_document.name + "\n" + page.name + "\n" + objects[i].record.name);
        }
        FedInputs fed; // by the connections found right
        WiredPage wired;
        for (size_t i = 0; i < objects.size(); ++i)
            wired.objects.push_back({objects[i].record.name, types[i], objects[i].line});
        for (PendingObject& source : objects) {
            for (const Connect& connect : source.connects) {
                auto found = byName.find(connect.target);
                if (found == byName.end())
                    fail("connect: no object " + connect.target + " on this page" + nearestObjectNote(connect.target, objects),
                         connect.line);
                PendingObject& target = objects[found->second];
                if (!target.plugCompo)
                    fail("connect: " + connect.target + " is no plugcompo object", connect.line);
                if (&target == &source)
                    fail("connect: " + connect.target + " is the object itself", connect.line);
                if (source.stored || target.stored || source.presentation || target.presentation)
                    fail("connect: an object whose texts are given verbatim keeps its own connections", connect.line);
                const std::string& sourceType = types[size_t(&source - objects.data())];
                const std::string& targetType = types[found->second];
                if (!sourceType.empty() && !targetType.empty()) {
                    if (std::optional<std::string> problem = m_network.connectionProblem(
                            source.record.name, sourceType, connect.output, target.record.name, targetType, connect.input))
                        fault(connect.line, *problem);
                    else {
                        fed.emplace(std::make_pair(found->second, connect.input),
                                    FedInput{connect.line, source.record.name + "." + connect.output});
                        wired.wires.push_back({connect.line, size_t(&source - objects.data()), connect.output,
                                               found->second, connect.input});
                    }
                }
                source.plug.outputNets.push_back({target.plug.id, connect.output, connect.input});
                target.plug.inputNets.push_back({source.plug.id, connect.output, connect.input});
            }
        }
        for (const WiringFinding& finding : secondSupplierMistakes(wired.objects, wired.wires, m_network))
            fault(finding.line, finding.message);
        m_wiredPages.push_back(std::move(wired));
        for (size_t i = 0; i < objects.size(); ++i)
            for (size_t j = 0; j < objects[i].plug.inputs.size(); ++j)
                if (inputFine[i][j])
                    checkInputValue(objects[i], types[i], j, fed, i);
        for (PendingObject& object : objects) {
            if (object.plugCompo) {
                object.plug.width = object.record.rectangle.right - object.record.rectangle.left;
                object.plug.height = object.record.rectangle.bottom - object.record.rectangle.top;
                std::string presentation = object.presentation ? *object.presentation : presentationText(object.plug);
                std::string stored = object.stored ? *object.stored : storedText(object.plug);
                object.record.state = plugCompoState(object.plug.width, object.plug.height, plat::ansiFromUtf8(presentation),
                                                     plat::ansiFromUtf8(stored));
            }
            page.objects.push_back(std::move(object.record));
        }
    }

    std::string m_fileName;
    std::vector<Line> m_lines;
    bool m_documentStatement = false;
    size_t m_next = 0;
    int m_line = 0;
    TeskDocument m_document;
    std::vector<std::pair<int, std::string>> m_warnings; // by line
    LostCharacterNotes m_lost;
    // The lines of the statements a source gives once.
    int m_documentLine = 0;
    int m_versionLine = 0;
    int m_windowLine = 0;
    int m_mainLine = 0; // a second main page stops the reading
    int m_startLine = 0;
    std::map<std::string, int> m_pageLines; // by name
    // The objects of the main page and of the other pages, by name and line.
    struct NamedObject {
        std::string name;
        int line = 0;
    };
    std::vector<NamedObject> m_mainObjects;
    std::vector<NamedObject> m_pageObjects;
    std::map<std::string, int> m_documentHandlers; // by event, in lower case
    std::vector<std::pair<int, std::string>> m_faults;
    NetworkCheck m_network;
    // Each page's wiring, whose dead ends are named once every handler is known.
    struct WiredPage {
        std::vector<WiredObject> objects;
        std::vector<Wire> wires;
    };
    std::vector<WiredPage> m_wiredPages;
    ScriptMentions m_mentions;
    std::unique_ptr<HandlerCompiler> m_compiler; // made with the first handler
    ScriptNames m_scriptNames;
};

} // namespace

TeskDocument ProjectSource::parse(std::string_view text, const std::string& fileName, std::vector<std::string>* warnings)
{
    Parser parser(text, fileName);
    TeskDocument document = parser.run();
    if (warnings)
        *warnings = parser.warnings();
    return document;
}

std::string ProjectSource::readFile(const std::string& path)
{
    std::string problem;
    std::optional<std::string> text = sourceFileText(path, problem);
    if (!text)
        throw ProjectSourceError(problem);
    return std::move(*text);
}

TeskDocument ProjectSource::parseFile(const std::string& path, std::vector<std::string>* warnings)
{
    return parse(readFile(path), path, warnings);
}

std::string ProjectSource::plugCompoClassString() { return plugcompo::classId.text(); }

} // namespace vn::teskpack
