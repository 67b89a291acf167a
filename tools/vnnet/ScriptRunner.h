// ScriptRunner: the interpreter of vnnet scripts, one command a line, '#' for comments:
//   new NAME TYPE [at X Y W H]
//                            a processor by registered type name, in a view of its own on one
//                            work screen, built as a loaded control (not yet linked); the view
//                            goes to that place of the page, else where ScriptPage lays it out
//   data NAME TEXT           its project data: "attribute=value" pairs joined by ';'
//   default NAME.PORT TEXT   an input's default token from the token type's text form
//   connect A.OUT B.IN       a connection (refused ones are errors)
//   watch NAME.PORT          print each token leaving that output: "NAME.PORT TEXT"
//   link                     the three link stages of the views not yet linked (stage 1 of every
//                            view, then 2, then 3, in creation order): stored connections, default
//                            tokens of unconnected inputs, tracking; an idle pass links them too
//   inject NAME.PORT [TEXT]  deliver a token to an input (no text: the type's default token)
//   idle [N]                 N idle passes of the engine manager (1 by default)
//   wait MS                  pump the thread's messages for that many milliseconds
// A script error (unknown command, type, processor or port, wrong arguments) is reported on
// the error stream with its line number and answers 2; an engine exception while running
// answers 1; a script that ran to its end answers 0.
#pragma once

#include "core/Processor.h"
#include "ide/ProcessorView.h"
#include "tools/vnnet/ScriptPage.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vnnet {

class ScriptRunner {
public:
    ScriptRunner(std::ostream& out, std::ostream& errors);
    ~ScriptRunner();

    int run(std::istream& script);

    // The page that shows the script's processors; null before the first new.
    ScriptPage* page() const { return m_page.get(); }

    // "CATEGORY | TYPE | DESCRIPTION" per registered processor type, in palette order.
    static void printPalette(std::ostream& out);

private:
    struct ScriptError {
        std::string message;
    };
    class Watcher;

    void execute(const std::string& command, const std::string& arguments);
    vn::Ref<vn::Processor> processorNamed(const std::string& name) const;
    vn::Ref<vn::InputPort> inputNamed(const std::string& path) const;
    vn::Ref<vn::OutputPort> outputNamed(const std::string& path) const;

    std::ostream& m_out;
    std::ostream& m_errors;
    std::map<std::string, vn::Ref<vn::Processor>> m_processors;
    std::vector<std::string> m_creationOrder;
    std::vector<std::unique_ptr<Watcher>> m_watchers;
    // The work screen and its views, made by the first new.
    std::unique_ptr<ScriptPage> m_page;
    std::vector<vn::Ref<vn::ProcessorView>> m_views;
    std::unique_ptr<vn::IStateMan> m_stateMan;
};

} // namespace vnnet
