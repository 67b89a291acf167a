#include "tools/vnnet/ScriptRunner.h"

#include "components/scene3d/TovekInterfaces.h"
#include "components/scene3d/commands/ViewCommandTable.h"
#include "core/Attribute.h"
#include "core/Connection.h"
#include "core/Exceptions.h"
#include "core/HandOff.h"
#include "core/HeldEmissions.h"
#include "core/HeldFirstTokens.h"
#include "core/Vandrel.h"
#include "ide/LabelView.h"
#include "ide/WorkScreenContainer.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/QuitCause.h"
#include "platform/gui/QuitRequest.h"
#include "platform/gui/Window.h"
#include "platform/sys/EndingWaits.h"
#include "platform/sys/CodePage.h"
#include "tokens/TokenText.h"
#include "tools/netcheck/ConnectionCheck.h"
#include "tools/netcheck/ProcessorCatalogue.h"
#include "tools/netcheck/ProjectDataText.h"
#include "tools/netcheck/ValueTexts.h"
#include "tools/vnnet/LineDiagnostic.h"
#include "tools/words/QuotedWords.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <ostream>
#include <poll.h>
#include <sstream>
#include <thread>
#include <utility>

namespace vnnet {

using namespace vn;

namespace {

std::string trim(std::string_view text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// The next word of the line ("" when none is left); a broken quote throws QuotedWordError.
std::string nextWord(std::string_view& rest)
{
    std::optional<tools::Word> word = tools::takeWord(rest);
    return word ? word->text : std::string();
}

// A TEXT argument: the rest of the line as it stands, or the one quoted word it is.
std::string textArgument(std::string_view rest)
{
    std::string_view after = rest;
    if (!rest.empty() && rest.front() == '"') {
        std::string word = nextWord(after);
        if (after.empty())
            return word;
    }
    return trim(rest);
}

// The largest coordinate or side of a place on the page.
constexpr int maximumPlace = 4096;
const std::string placeUsage = "usage: new NAME TYPE [at X Y W H], X and Y from 0 to " + std::to_string(maximumPlace)
    + ", W and H from 1 to " + std::to_string(maximumPlace);

bool parseCount(const std::string& text, int& value)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return true;
}

// "at X Y W H": a place on the page, in its client coordinates; nothing for other words.
std::optional<plat::Rect> parsePlace(std::string_view text)
{
    if (nextWord(text) != "at")
        return std::nullopt;
    int value[4];
    for (int i = 0; i < 4; ++i)
        if (!parseCount(nextWord(text), value[i]) || value[i] > maximumPlace)
            return std::nullopt;
    if (!text.empty() || value[2] == 0 || value[3] == 0)
        return std::nullopt;
    return plat::Rect{value[0], value[1], value[0] + value[2], value[1] + value[3]};
}

// The controls of a script have nobody who saves them.
class UntrackedState : public IStateMan {
public:
    void startTracking() override {}
    void setModified() override {}
};

std::string printable(const Str& text) { return plat::utf8FromAnsi(text.c_str()); }

// The inputs of a processor that the link will give their values (its unconnected data inputs
// with a default token), but `except`, joined by ", ".
std::string inputsTheLinkFeeds(Processor& processor, const InputPort* except)
{
    std::string names;
    for (InputPort* port : processor.inputs)
        if (port != except && port->isDataInput() && !port->isConnected() && port->getDefaultToken())
            names += (names.empty() ? "" : ", ") + printable(port->getName());
    return names;
}

// What can be seen of a processor's state: its atoms and its data outputs' tokens, as texts.
std::string stateText(Processor& processor)
{
    std::string text;
    forEachAttribute<AtomicAttribute>(processor.atomicAttributes(), [&](AtomicAttribute* atom) {
        text += std::string(atom->name()) + "=" + atom->toText().c_str() + "\n";
    });
    for (OutputPort* port : processor.outputs)
        if (Ref<Token> token = port->getCurrentToken())
            text += std::string(port->getName().c_str()) + ":" + tokenToText(token).c_str() + "\n";
    return text;
}

} // namespace

// Prints every token an output emits.
class ScriptRunner::Watcher : public IOutputTap {
public:
    Watcher(std::string label, ScriptRunner& runner, const Ref<OutputPort>& port)
        : m_label(std::move(label)), m_runner(runner), m_port(port.get())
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
        // Out at once: a reader of a pipe sees each line while the page stays open.
        m_runner.m_out << m_label << ' ' << printable(tokenToText(token)) << std::endl;
        m_runner.noteOutputState();
    }

private:
    std::string m_label; // UTF-8
    ScriptRunner& m_runner;
    WeakRef<OutputPort> m_port;
};

ScriptRunner::ScriptRunner(std::ostream& out, std::ostream& errors) : m_out(out), m_errors(errors) {}

// A closed page took its processors with it: their references are empty then.
ScriptRunner::~ScriptRunner()
{
    m_watchers.clear();
    for (auto& [name, placed] : m_placed)
        if (placed.processor)
            placed.processor->disconnectAll();
    m_earlyInjections.clear();
    m_placed.clear();
    m_views.clear();
    m_page.reset();
}

bool ScriptRunner::pageClosed() const { return m_page && !m_page->isOpen(); }

int ScriptRunner::run(std::string_view script)
{
    std::istringstream lines{std::string(script)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::string text = trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        try {
            execute(text, lineNumber);
        } catch (const ScriptError& error) {
            tellAtLine(m_errors, lineNumber, plat::utf8FromAnsi(error.message));
            return 2;
        } catch (const tools::QuotedWordError& error) {
            tellAtLine(m_errors, lineNumber, error.what());
            return 2;
        } catch (const ConcreteUndefinedExcep& failure) {
            tellAtLine(m_errors, lineNumber, std::string(failure.description()) + " (" + printable(failure.detail()) + ")");
            return 1;
        } catch (const Exception& failure) {
            tellAtLine(m_errors, lineNumber, failure.description());
            return 1;
        }
        // Whether the program's end came during the line, taken before its output goes out: a
        // quit that comes once the output is seen (the last line's, a script run whole) stops
        // nothing of this line.
        const bool quitDuringTheLine = ending();
        m_out.flush();
        noteOutputState();
        if (m_outputFailed) {
            reportOutputFailure();
            return 1;
        }
        // The page's window closed: the script ends there, as the user asked.
        if (pageClosed())
            return 0;
        // Ctrl+C or kill in a window, the window closed while a box held it, or the exit time:
        // the rest of the script is not run.
        if (quitDuringTheLine) {
            if (plat::quitCause() == plat::QuitCause::MainWindowClosed)
                return 0;
            if (plat::quitCause() == plat::QuitCause::ExitTime) {
                tellAtLine(m_errors, lineNumber, "ended by VN_EXIT_AFTER_MS");
                return 0;
            }
            tellAtLine(m_errors, lineNumber, "stopped by a quit request");
            return 1;
        }
    }
    return 0;
}

void ScriptRunner::noteOutputState()
{
    if (m_outputFailed || m_out)
        return;
    m_outputFailed = true;
    m_outputError = errno;
}

bool ScriptRunner::reportOutputFailure()
{
    m_out.flush();
    noteOutputState();
    if (!m_outputFailed)
        return false;
    if (!std::exchange(m_outputFailureTold, true))
        tools::writeWholeLine(m_errors, std::string("vnnet: cannot write the output: ") +
                                            (m_outputError ? std::strerror(m_outputError) : "the stream failed"));
    return true;
}

void ScriptRunner::execute(std::string_view line, int lineNumber)
{
    std::string_view rest = line;
    const std::string command = nextWord(rest);
    if (command == "new") {
        std::string name = nextWord(rest);
        std::string type = nextWord(rest);
        makeProcessor(name, type, rest);
    } else if (command == "data") {
        std::string name = nextWord(rest);
        Ref<Processor> processor = placedNamed(name).processor;
        Ref<Obj> data = processor->getProjectData();
        if (!data)
            throw ScriptError{"processor '" + name + "' has no project data"};
        const std::string text = textArgument(rest);
        if (std::optional<std::string> problem = tools::applyProjectData(*data, text))
            throw ScriptError{*problem};
        for (const std::string& note : tools::valuesOutOfRange(*data, text))
            tellAtLine(m_errors, lineNumber, "warning: " + plat::utf8FromAnsi(name) + ": " + plat::utf8FromAnsi(note));
        processor->setProjectData(data);
    } else if (command == "default") {
        const std::string path = nextWord(rest);
        Ref<InputPort> input = inputNamed(path);
        input->setDefaultToken(tokenOfText(input, path, textArgument(rest)));
        // The link gives default tokens to data inputs only: an event input's is never sent.
        if (!input->isDataInput())
            tellAtLine(m_errors, lineNumber,
                       "warning: " + plat::utf8FromAnsi(path) +
                           " is an event input, and its default token is never sent: the link gives default tokens "
                           "only to data inputs; inject sends an event");
    } else if (command == "connect") {
        std::string from = nextWord(rest);
        std::string to = nextWord(rest);
        if (from.empty() || to.empty() || !rest.empty())
            throw ScriptError{"usage: connect A.OUT B.IN"};
        Ref<OutputPort> output = outputNamed(from);
        Ref<InputPort> input = inputNamed(to);
        if (std::optional<std::string> problem = tools::connectionProblem(*output, *input, from, to))
            throw ScriptError{"cannot connect " + from + " to " + to + ": " + *problem};
        warnOfReplacedSupplier(*output, *input, from, to, lineNumber);
        bool made = true;
        for (Connection* existing : input->supplierConnections)
            if (existing && existing->output() == output.get())
                made = false;
        if (!connectPorts(output, input))
            throw ScriptError{"cannot connect " + from + " to " + to};
        if (made)
            m_connectLines[input.get()] = {lineNumber, from};
    } else if (command == "watch") {
        std::string path = nextWord(rest);
        if (path.empty() || !rest.empty())
            throw ScriptError{"usage: watch NAME.PORT"};
        Ref<OutputPort> output = outputNamed(path);
        m_watchers.push_back(std::make_unique<Watcher>(plat::utf8FromAnsi(path), *this, output));
    } else if (command == "link") {
        if (!rest.empty())
            throw ScriptError{"usage: link"};
        if (!linkViews())
            return;   // the program's end stopped it: run() tells
        if (m_page)
            if (Ref<ProViewContainer> screen = getVandrel()->findContainerOfParent(m_page->screen()))
                screen->clearNeedsLinking();
        reportReplacedInjections(lineNumber);
    } else if (command == "inject") {
        std::string path = nextWord(rest);
        inject(path, rest, !rest.empty(), lineNumber);
    } else if (command == "idle") {
        int passes = 1;
        std::string count = nextWord(rest);
        if ((!count.empty() && !parseCount(count, passes)) || !rest.empty())
            throw ScriptError{"usage: idle [N]"};
        for (int i = 0; i < passes; ++i)
            getVandrel()->onIdle();
        reportReplacedInjections(lineNumber);
    } else if (command == "wait") {
        int milliseconds = 0;
        if (!parseCount(nextWord(rest), milliseconds) || !rest.empty())
            throw ScriptError{"usage: wait MS"};
        wait(milliseconds);
        reportReplacedInjections(lineNumber);
    } else {
        throw ScriptError{"unknown command '" + command + "'"};
    }
}

// A data input keeps one supplier: a connection from another output replaces the one it has
// (a script may rewire on purpose, so it is a warning naming both lines).
void ScriptRunner::warnOfReplacedSupplier(OutputPort& output, InputPort& input, const std::string& from,
                                          const std::string& to, int lineNumber)
{
    if (!input.isDataInput() || !input.isConnected())
        return;
    Ref<Connection> supplier = input.supplierConnections.first();
    if (!supplier || supplier->output() == &output)
        return;
    std::string earlier = "its supplier";
    if (auto found = m_connectLines.find(&input); found != m_connectLines.end())
        earlier = "the connection from " + found->second.second + " at line " + std::to_string(found->second.first);
    tellAtLine(m_errors, lineNumber,
               "warning: " + plat::utf8FromAnsi(to) + " is a data input, which keeps one supplier: this connection from "
                   + plat::utf8FromAnsi(from) + " replaces " + plat::utf8FromAnsi(earlier)
                   + ", which feeds it no more (connect " + plat::utf8FromAnsi(from)
                   + " to another input when both were meant)");
}

bool ScriptRunner::ending()
{
    if (plat::quitRequested())
        return true;
    // The exit time ends the waits the moment it comes (ExitDeadline.h); what the script does
    // then (a link, many lines) is ended once it has lasted a grace period past it, as a run that
    // lasts is: a script that ends sooner is not cut.
    if (!plat::waitsEnded())
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (!m_dueSeen)
        m_dueSeen = now;
    if (now - *m_dueSeen < plat::endingGrace)
        return false;
    plat::requestQuitFor(plat::QuitCause::ExitTime);
    return true;
}

bool ScriptRunner::linkViews()
{
    // What the link sends is held and delivered once at stage 2's end while no output is watched;
    // a watched network shows every token as the link sends it, one default after the other.
    HeldEmissions held;
    const bool holds = m_watchers.empty();
    // As a page's opening links: the first tokens of the stored connections once all are made and
    // the defaults are in.
    HeldFirstTokens firstTokens;
    for (int stage = 1; stage <= 3; ++stage) {
        for (const Ref<ProcessorView>& view : m_views) {
            if (ending())
                return false;
            if (stage == 2 && holds) {
                HeldEmissions::Holding holding(held);
                view->relink(2);
            } else if (stage == 1) {
                HeldFirstTokens::Holding holding(firstTokens);
                view->relink(1);
            } else {
                view->relink(stage);
            }
        }

        if (stage == 2) {
            for (;;) {
                std::optional<HeldEmissions::Holding> holding;
                if (holds)
                    holding.emplace(held);
                if (firstTokens.deliver(std::chrono::steady_clock::now() + HandOff::slice))
                    break;
                if (ending())
                    return false;
            }
            while (!held.deliver(std::chrono::steady_clock::now() + HandOff::slice))
                if (ending())
                    return false;
        }
    }
    return true;
}

void ScriptRunner::makeProcessor(const std::string& name, const std::string& type, std::string_view place)
{
    std::optional<plat::Rect> where;
    if (!place.empty())
        where = parsePlace(place);
    if (name.empty() || type.empty() || (!place.empty() && !where))
        throw ScriptError{placeUsage};
    if (name.find('.') != std::string::npos)
        throw ScriptError{"a processor name holds no '.': '" + name + "'"};
    if (m_placed.count(name))
        throw ScriptError{"processor '" + name + "' exists already"};
    if (!tools::isProcessorType(type))
        throw ScriptError{tools::unknownProcessorTypeMessage(type)};
    if (!m_page) {
        installWorkScreens();
        installHoverHints();
        m_page = std::make_unique<ScriptPage>();
        m_stateMan = std::make_unique<UntrackedState>();
    }
    const std::string stored = "PlugObjSD#1 *\r\n{\r\n  typeName<" + type + ">\r\n}\r\n\r\n";
    // The fatal log names the control as the script does.
    const ControlPlace named{Str(), Str(name.c_str())};
    Ref<ProcessorView> view =
        makeObj<ProcessorView>(m_page->addHost(), m_stateMan.get(), nullptr, Str(), Str(stored.c_str()), named);
    m_page->place(view, where);
    m_views.push_back(view);
    m_placed[name] = {refCast<Processor>(view->getProcessor()), view};
}

void ScriptRunner::inject(const std::string& path, std::string_view text, bool hasText, int lineNumber)
{
    Ref<InputPort> input = inputNamed(path);
    Ref<Token> token;
    if (!hasText) {
        TypeRef* type = input->tokenType.get();
        Ref<Obj> made(type && type->propertyType() ? type->propertyType()->create() : nullptr);
        token = refCast<Token>(made);
        if (!token)
            throw ScriptError{"no default token of the input's type for " + path};
    } else {
        token = tokenOfText(input, path, textArgument(text));
    }
    const std::string name = path.substr(0, path.find('.'));
    const Placed& placed = placedNamed(name);
    const bool early = !placed.view->isLinked();
    if (early)
        m_earlyInjections.push_back({WeakRef<InputPort>(input), WeakRef<ProcessorView>(placed.view), path, lineNumber});
    // An event handled before the link, while inputs the link feeds have no value yet, may find
    // nothing to do (a counter's inc, whose step the link gives): that is named.
    const std::string waiting = early && !input->isDataInput() ? inputsTheLinkFeeds(*placed.processor, input.get()) : "";
    const std::string before = waiting.empty() ? std::string() : stateText(*placed.processor);
    input->receive(token);
    if (!waiting.empty() && placed.processor && stateText(*placed.processor) == before)
        tellAtLine(m_errors, lineNumber,
                   "warning: " + plat::utf8FromAnsi(path) + " changed nothing: " + plat::utf8FromAnsi(name) +
                       " is not linked yet, so " +
                       (waiting.find(',') == std::string::npos
                            ? "its input " + waiting + " has no value (the link gives it)"
                            : "its inputs " + waiting + " have no values (the link gives them)") +
                       ": inject after link");
}

// Pumps messages until the time is over, the page was closed or a quit was requested.
void ScriptRunner::wait(int milliseconds)
{
    if (m_page)
        m_page->fit();
    plat::MessageLoop loop;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // A quit request (a signal, the exit time) ends the pump between two messages: a page of
    // thousands of views waiting to be painted is not painted first.
    const plat::MessageLoop::StopCheck quitting = [] { return plat::quitRequested(); };
    do {
        loop.pumpUntilIdle(1, quitting);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < end && !plat::quitRequested() && !pageClosed() && !outputEnded());
}

bool ScriptRunner::outputEnded()
{
    if (m_outputFailed || m_outputDescriptor < 0)
        return m_outputFailed;
    pollfd output{m_outputDescriptor, 0, 0};
    if (::poll(&output, 1, 0) == 1 && (output.revents & (POLLERR | POLLHUP))) {
        m_outputFailed = true;
        m_outputError = EPIPE;
    }
    return m_outputFailed;
}

// After a command that may have linked views: each value injected before its view was linked
// that the link's default token has replaced since.
void ScriptRunner::reportReplacedInjections(int lineNumber)
{
    std::vector<EarlyInjection> waiting;
    for (EarlyInjection& early : m_earlyInjections) {
        Ref<ProcessorView> view(early.view.get());
        Ref<InputPort> input(early.input.get());
        if (!view || !input)
            continue;
        if (!view->isLinked()) {
            waiting.push_back(early);
            continue;
        }
        if (input->isDataInput() && !input->isConnected() && input->getDefaultToken())
            tellAtLine(m_errors, lineNumber,
                       "warning: the link gave " + plat::utf8FromAnsi(early.path) +
                           " its default token, which replaces the value injected at line " + std::to_string(early.line));
    }
    m_earlyInjections = std::move(waiting);
}

const ScriptRunner::Placed& ScriptRunner::placedNamed(const std::string& name) const
{
    auto found = m_placed.find(name);
    if (found == m_placed.end())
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
    std::string name, port;
    splitPath(path, name, port);
    const Ref<Processor>& processor = placedNamed(name).processor;
    Ref<InputPort> input = processor->findInput(Str(port.c_str()));
    if (!input)
        throw ScriptError{"unknown input port '" + path + "' (" + tools::portNames(*processor, true) + ")"};
    return input;
}

Ref<OutputPort> ScriptRunner::outputNamed(const std::string& path) const
{
    std::string name, port;
    splitPath(path, name, port);
    const Ref<Processor>& processor = placedNamed(name).processor;
    Ref<OutputPort> output = processor->findOutput(Str(port.c_str()));
    if (!output)
        throw ScriptError{"unknown output port '" + path + "' (" + tools::portNames(*processor, false) + ")"};
    return output;
}

// A token of the input's type from the text; a number text that is not all number, or a text
// the type's own form refuses, stops the script.
Ref<Token> ScriptRunner::tokenOfText(const Ref<InputPort>& input, const std::string& path, const std::string& text)
{
    TypeRef* type = input->tokenType.get();
    if (std::optional<std::string> problem = tools::valueTextProblem(type, text))
        throw ScriptError{*problem + " for " + path};
    Ref<Token> token = tokenFromText(type, Str(text.c_str()));
    if (!token)
        throw ScriptError{"no token of " + path + "'s type (" + (type ? std::string(type->typeName().c_str()) : "none")
                          + ") from '" + text + "'"};
    return token;
}

void ScriptRunner::printPalette(std::ostream& out)
{
    Ref<TypeSequence> types = getVandrel()->plugObjTypes();
    for (TypeRef* entry : types->elts)
        out << printable(entry->category()) << " | " << printable(entry->typeName()) << " | "
            << printable(entry->description()) << '\n';
}

bool ScriptRunner::printPorts(const std::string& type, std::ostream& out)
{
    Ref<Processor> processor = tools::makeProcessorOfType(plat::ansiFromUserText(type));
    if (!processor)
        return false;
    auto print = [&](const char* kind, Port* port) {
        TypeRef* tokenType = port->tokenType.get();
        out << kind << " | " << printable(port->getName()) << " | "
            << printable(tokenType ? tokenType->typeName() : Str()) << " | " << (port->isDataFlow() ? "data" : "event")
            << '\n';
    };
    for (InputPort* input : processor->inputs)
        print("input", input);
    for (OutputPort* output : processor->outputs)
        print("output", output);
    return true;
}

void ScriptRunner::printViewCommands(std::ostream& out)
{
    size_t count = 0;
    const ViewCommandRow* rows = viewCommandRows(count);
    for (size_t i = 0; i < count; ++i) {
        // The table also holds the step objects that Set... commands install: not commands.
        Ref<Obj> made(rows[i].record->create());
        if (dynamic_cast<TovekCmd*>(made.get()))
            out << rows[i].name << '\n';
    }
}

} // namespace vnnet
