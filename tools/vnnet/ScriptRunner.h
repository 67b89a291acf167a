// ScriptRunner: the interpreter of vnnet scripts, one command a line, '#' for comments:
//   new NAME TYPE [at X Y W H]
//                            a processor by registered type name, in a view of its own on one
//                            work screen, built as a loaded control (not yet linked); the view
//                            goes to that place of the page, else where ScriptPage lays it out
//   data NAME TEXT           its project data: "attribute=value" pairs joined by ';' (a value
//                            beyond the range its processor keeps is warned); a processor
//                            that emits from its data (a constant) emits at once, before the
//                            watches that come later (a data output keeps the token for the
//                            connections made later)
//   default NAME.PORT TEXT   an input's default token from the token type's text form; an
//                            integer or a real must be the whole text (tools/netcheck/ValueTexts.h)
//   connect A.OUT B.IN       a connection (refused ones are errors); a data input keeps one
//                            supplier, so one from another output replaces its connection (a
//                            warning names both lines)
//   watch NAME.PORT          print each token leaving that output: "NAME.PORT TEXT"
//   link                     the three link stages of the views not yet linked (stage 1 of every
//                            view, then 2, then 3, in creation order): stored connections (their
//                            first tokens after the defaults), default tokens of unconnected inputs
//                            (while no output is watched, what data outputs emit then is
//                            delivered once each, at the stage's end, as a page's opening does),
//                            tracking; an idle pass links them too. The program's end stops it
//   inject NAME.PORT [TEXT]  deliver a token to an input (no text: the type's default token)
//   idle [N]                 N idle passes of the engine manager (1 by default)
//   wait MS                  pump the thread's messages for that many milliseconds
// Words are separated by blanks; a word in double quotes is one word (tools/words). A TEXT is
// the rest of the line as it stands, or, when that is one quoted word, the word inside its quotes.
// The script is an engine text (Windows-1252); what is printed is converted to UTF-8.
//
// A value injected into a view not yet linked is handled at once; when the link then feeds that
// input its default token, which replaces the value, a warning names both lines. An event
// injected there that changes nothing of its processor (atoms, data outputs' tokens) while
// inputs the link feeds have no value yet (a counter's inc before its step) is named at its line. A script error
// (unknown command, type, processor or port, wrong arguments, an unreadable value, a connection
// refused; the checks teskpack shares, tools/netcheck) is reported on the error stream
// with its line number and answers 2; an engine exception while running answers 1; a script that
// ran to its end, or whose page was closed (also while a message box held it), answers 0; so does
// one that VN_EXIT_AFTER_MS ended (one line says so); a quit request (Ctrl+C) answers 1; so
// does an output that cannot be written (a closed standard output, a full disk): the script
// stops after the line whose output failed, and one line gives the system's reason.
#pragma once

#include "core/Processor.h"
#include "ide/ProcessorView.h"
#include "tools/vnnet/ScriptPage.h"

#include <chrono>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vnnet {

class ScriptRunner {
public:
    ScriptRunner(std::ostream& out, std::ostream& errors);
    ~ScriptRunner();

    // Runs the script (an engine text) line by line.
    int run(std::string_view script);

    // Whether the output could not be written (flushed now): the line that says so is written
    // on the error stream the first time (run() writes it for a failure while it runs).
    bool reportOutputFailure();
    // The descriptor the output goes to: a wait ends as soon as it is closed at its other end
    // (a pipe whose reader went), as it ends when a line printed during it fails.
    void watchOutputDescriptor(int descriptor) { m_outputDescriptor = descriptor; }

    // The page that shows the script's processors; null before the first new.
    ScriptPage* page() const { return m_page.get(); }

    // "CATEGORY | TYPE | DESCRIPTION" per registered processor type, in palette order.
    static void printPalette(std::ostream& out);
    // "input|output | NAME | TOKEN TYPE | data|event" per port of a processor of that type, in
    // port order; false (nothing printed) for a type the palette does not have.
    static bool printPorts(const std::string& type, std::ostream& out);
    // The name of every command a 3D view takes on its execCmd input, one a line, in the order
    // of the view's command table.
    static void printViewCommands(std::ostream& out);

private:
    struct ScriptError {
        std::string message;
    };
    class Watcher;
    struct Placed {
        vn::Ref<vn::Processor> processor;
        vn::Ref<vn::ProcessorView> view;
    };
    // A value injected into an input whose view was not linked yet.
    struct EarlyInjection {
        vn::WeakRef<vn::InputPort> input;
        vn::WeakRef<vn::ProcessorView> view;
        std::string path;
        int line;
    };

    void execute(std::string_view line, int lineNumber);
    // The link stages of the views. While no output is watched, what the outputs send at stage 2
    // is held and delivered once at the stage's end, each output's latest token
    // (core/HeldEmissions.h): a chain costs one delivery a view, in either order. False when the
    // program's end stopped it.
    bool linkViews();
    // Whether the program is ending: a quit request, or the exit time come a grace period ago
    // (a quit request for it is made then).
    bool ending();
    // Notes the system's reason when the output stream has just failed.
    void noteOutputState();
    // Whether the output failed or its descriptor was closed at the other end (noted then).
    bool outputEnded();
    void makeProcessor(const std::string& name, const std::string& type, std::string_view place);
    void warnOfReplacedSupplier(vn::OutputPort& output, vn::InputPort& input, const std::string& from,
                                const std::string& to, int lineNumber);
    void inject(const std::string& path, std::string_view text, bool hasText, int lineNumber);
    void wait(int milliseconds);
    void reportReplacedInjections(int lineNumber);
    bool pageClosed() const;
    const Placed& placedNamed(const std::string& name) const;
    vn::Ref<vn::InputPort> inputNamed(const std::string& path) const;
    vn::Ref<vn::OutputPort> outputNamed(const std::string& path) const;
    static vn::Ref<vn::Token> tokenOfText(const vn::Ref<vn::InputPort>& input, const std::string& path,
                                          const std::string& text);

    std::ostream& m_out;
    std::ostream& m_errors;
    std::map<std::string, Placed> m_placed;
    std::vector<vn::Ref<vn::ProcessorView>> m_views; // in creation order
    std::vector<std::unique_ptr<Watcher>> m_watchers;
    std::vector<EarlyInjection> m_earlyInjections;
    // The line of the connect command that last fed each input, and its output's path.
    std::map<const vn::InputPort*, std::pair<int, std::string>> m_connectLines;
    // The work screen and its views, made by the first new.
    std::unique_ptr<ScriptPage> m_page;
    std::unique_ptr<vn::IStateMan> m_stateMan;
    int m_outputError = 0;       // errno of the first failed write of the output; 0: none
    int m_outputDescriptor = -1; // watched during waits; -1: none
    bool m_outputFailed = false;
    bool m_outputFailureTold = false;
    std::optional<std::chrono::steady_clock::time_point> m_dueSeen; // when the exit time was first seen come
};

} // namespace vnnet
