#include "tools/vnnet/ScriptRunner.h"

#include "core/Exceptions.h"
#include "core/Vandrel.h"
#include "ide/WorkScreenContainer.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/Window.h"
#include "tokens/TokenText.h"

#include <chrono>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <thread>

namespace vnnet {

using namespace vn;

namespace {

std::string trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Splits off the first word; the rest is trimmed.
std::string firstWord(std::string text, std::string& rest)
{
    size_t end = text.find_first_of(" \t");
    if (end == std::string::npos) {
        rest.clear();
        return text;
    }
    rest = trim(text.substr(end));
    return text.substr(0, end);
}

// The largest coordinate or side of a place on the page.
constexpr int maximumPlace = 4096;

bool parseCount(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

// "at X Y W H": a place on the page, in its client coordinates; nothing for other words.
std::optional<plat::Rect> parsePlace(const std::string& text)
{
    std::istringstream words(text);
    std::string at;
    std::string numbers[4];
    std::string extra;
    if (!(words >> at >> numbers[0] >> numbers[1] >> numbers[2] >> numbers[3]) || at != "at" || (words >> extra))
        return std::nullopt;
    int value[4];
    for (int i = 0; i < 4; ++i)
        if (!parseCount(numbers[i], value[i]) || value[i] > maximumPlace)
            return std::nullopt;
    if (value[2] == 0 || value[3] == 0)
        return std::nullopt;
    return plat::Rect{value[0], value[1], value[0] + value[2], value[1] + value[3]};
}

// The controls of a script have nobody who saves them.
class UntrackedState : public IStateMan {
public:
    void startTracking() override {}
    void setModified() override {}
};

} // namespace

// Prints every token an output emits.
class ScriptRunner::Watcher : public IOutputTap {
public:
    Watcher(std::string label, std::ostream& out, const Ref<OutputPort>& port)
        : m_label(std::move(label)), m_out(out), m_port(port.get())
    {
        port->setTap(this);
    }
    ~Watcher() override
    {
        if (OutputPort* port = m_port.get())
            port->setTap(nullptr);
    }
    void tokenEmitted(OutputPort*, const Ref<Token>& token) override
    {
        m_out << m_label << ' ' << tokenToText(token).c_str() << '\n';
    }

private:
    std::string m_label;
    std::ostream& m_out;
    WeakRef<OutputPort> m_port;
};

ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& errors) : m_out(out), m_errors(errors) {}

ScriptRunner::~ScriptRunner()
{
    m_watchers.clear();
    for (auto& [name, processor] : m_processors)
        processor->disconnectAll();
    m_views.clear();
    m_page.reset();
}

int ScriptRunner::run(std::istream& script)
{
    std::string line;
    int lineNumber = 0;
    while (std::getline(script, line)) {
        ++lineNumber;
        std::string text = trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        std::string arguments;
        std::string command = firstWord(text, arguments);
        try {
            execute(command, arguments);
        } catch (const ScriptError& error) {
            m_errors << "vnnet: line " << lineNumber << ": " << error.message << '\n';
            return 2;
        } catch (const ConcreteUndefinedExcep& failure) {
            m_errors << "vnnet: line " << lineNumber << ": " << failure.description() << " ("
                     << failure.detail().c_str() << ")\n";
            return 1;
        } catch (const Exception& failure) {
            m_errors << "vnnet: line " << lineNumber << ": " << failure.description() << '\n';
            return 1;
        }
        m_out.flush();
        // Ctrl+C or kill in a window: the rest of the script is not run.
        if (plat::quitRequested()) {
            m_errors << "vnnet: line " << lineNumber << ": stopped by a quit request\n";
            return 1;
        }
    }
    return 0;
}

void ScriptRunner::execute(const std::string& command, const std::string& arguments)
{
    std::string rest;
    std::string first = firstWord(arguments, rest);
    if (command == "new") {
        std::string type = firstWord(rest, rest);
        std::optional<plat::Rect> place;
        if (!rest.empty())
            place = parsePlace(rest);
        if (first.empty() || type.empty() || (!rest.empty() && !place))
            throw ScriptError{"usage: new NAME TYPE [at X Y W H]"};
        if (first.find('.') != std::string::npos)
            throw ScriptError{"a processor name holds no '.': '" + first + "'"};
        if (m_processors.count(first))
            throw ScriptError{"processor '" + first + "' exists already"};
        Ref<TypeSequence> types = getVandrel()->plugObjTypes();
        if (!types || !types->find(Str(type.c_str())))
            throw ScriptError{"unknown processor type '" + type + "'"};
        if (!m_page) {
            installWorkScreens();
            m_page = std::make_unique<ScriptPage>();
            m_stateMan = std::make_unique<UntrackedState>();
        }
        const std::string stored = "PlugObjSD#1 *\r\n{\r\n  typeName<" + type + ">\r\n}\r\n\r\n";
        Ref<ProcessorView> view =
            makeObj<ProcessorView>(m_page->addHost(), m_stateMan.get(), nullptr, Str(), Str(stored.c_str()));
        m_page->place(view, place);
        m_views.push_back(view);
        Ref<Processor> processor = refCast<Processor>(view->getProcessor());
        m_processors[first] = processor;
        m_creationOrder.push_back(first);
    } else if (command == "data") {
        Ref<Processor> processor = processorNamed(first);
        Ref<Obj> data = processor->getProjectData();
        if (!data)
            throw ScriptError{"processor '" + first + "' has no project data"};
        std::stringstream pairs(rest);
        for (std::string pair; std::getline(pairs, pair, ';');) {
            pair = trim(pair);
            if (pair.empty())
                continue;
            size_t equals = pair.find('=');
            if (equals == std::string::npos)
                throw ScriptError{"project data wants attribute=value: '" + pair + "'"};
            std::string attribute = trim(pair.substr(0, equals));
            AtomicAttribute* atom = data->findAtomicAttribute(attribute.c_str());
            if (!atom)
                throw ScriptError{"unknown project data attribute '" + attribute + "'"};
            atom->setFromText(Str(trim(pair.substr(equals + 1)).c_str()));
        }
        processor->setProjectData(data);
    } else if (command == "default") {
        Ref<InputPort> input = inputNamed(first);
        Ref<Token> token = tokenFromText(input->tokenType.get(), Str(rest.c_str()));
        if (!token)
            throw ScriptError{"no token of the input's type from '" + rest + "'"};
        input->setDefaultToken(token);
    } else if (command == "connect") {
        std::string to = firstWord(rest, rest);
        if (first.empty() || to.empty() || !rest.empty())
            throw ScriptError{"usage: connect A.OUT B.IN"};
        Ref<OutputPort> output = outputNamed(first);
        Ref<InputPort> input = inputNamed(to);
        if (!connectPorts(output, input))
            throw ScriptError{"cannot connect " + first + " to " + to + " (token type or flow kind differ)"};
    } else if (command == "watch") {
        if (first.empty() || !rest.empty())
            throw ScriptError{"usage: watch NAME.PORT"};
        Ref<OutputPort> output = outputNamed(first);
        m_watchers.push_back(std::make_unique<Watcher>(first, m_out, output));
    } else if (command == "link") {
        if (!arguments.empty())
            throw ScriptError{"usage: link"};
        for (int stage = 1; stage <= 3; ++stage)
            for (const Ref<ProcessorView>& view : m_views)
                view->relink(stage);
        if (m_page)
            if (Ref<ProViewContainer> screen = getVandrel()->findContainerOfParent(m_page->screen()))
                screen->clearNeedsLinking();
    } else if (command == "inject") {
        Ref<InputPort> input = inputNamed(first);
        Ref<Token> token;
        if (arguments.find_first_of(" \t") == std::string::npos) {
            TypeRef* type = input->tokenType.get();
            Ref<Obj> made(type && type->propertyType() ? type->propertyType()->create() : nullptr);
            token = refCast<Token>(made);
        } else {
            token = tokenFromText(input->tokenType.get(), Str(rest.c_str()));
        }
        if (!token)
            throw ScriptError{"no token of the input's type from '" + rest + "'"};
        input->receive(token);
    } else if (command == "idle") {
        int passes = 1;
        if ((!first.empty() && !parseCount(first, passes)) || !rest.empty())
            throw ScriptError{"usage: idle [N]"};
        for (int i = 0; i < passes; ++i)
            getVandrel()->onIdle();
    } else if (command == "wait") {
        int milliseconds = 0;
        if (!parseCount(first, milliseconds) || !rest.empty())
            throw ScriptError{"usage: wait MS"};
        plat::MessageLoop loop;
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        do {
            loop.pumpUntilIdle(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (std::chrono::steady_clock::now() < end && !plat::quitRequested());
    } else {
        throw ScriptError{"unknown command '" + command + "'"};
    }
}

Ref<Processor> ScriptRunner::processorNamed(const std::string& name) const
{
    auto found = m_processors.find(name);
    if (found == m_processors.end())
        throw ScriptError{"unknown processor '" + name + "'"};
    return found->second;
}

namespace {

void splitPath(const std::string& path, std::string& processor, std::string& port)
{
    size_t dot = path.find('.');
    processor = dot == std::string::npos ? path : path.substr(0, dot);
    port = dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

} // namespace

Ref<InputPort> ScriptRunner::inputNamed(const std::string& path) const
{
    std::string processor, port;
    splitPath(path, processor, port);
    Ref<InputPort> input = processorNamed(processor)->findInput(Str(port.c_str()));
    if (!input)
        throw ScriptError{"unknown input port '" + path + "'"};
    return input;
}

Ref<OutputPort> ScriptRunner::outputNamed(const std::string& path) const
{
    std::string processor, port;
    splitPath(path, processor, port);
    Ref<OutputPort> output = processorNamed(processor)->findOutput(Str(port.c_str()));
    if (!output)
        throw ScriptError{"unknown output port '" + path + "'"};
    return output;
}

void ScriptRunner::printPalette(std::ostream& out)
{
    Ref<TypeSequence> types = getVandrel()->plugObjTypes();
    for (TypeRef* entry : types->elts)
        out << entry->category().c_str() << " | " << entry->typeName().c_str() << " | "
            << entry->description().c_str() << '\n';
}

} // namespace vnnet
