// Networks for the system and project processor tests: processors made by registered type name
// (ComponentNetwork), and probes that record, in one log in arrival order, what leaves the
// outputs they watch: "LABEL TEXT" with the token's text form (LABEL alone for a signal), and
// the token itself.
#pragma once

#include "components/ComponentNetwork.h"
#include "core/Connection.h"
#include "core/StdProcessor.h"
#include "platform/gui/controls/Responder.h"
#include "platform/sys/PathMapping.h"
#include "tokens/BasicTokens.h"
#include "tokens/TokenText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace system_test {

using namespace vn;

struct Seen {
    std::string line;
    Ref<Token> token;
};

class SysLog {
public:
    void add(const std::string& label, const Ref<Token>& token)
    {
        const bool signal = dynamic_cast<StatelessToken*>(token.get()) != nullptr;
        m_seen.push_back({signal ? label : label + " " + tokenToText(token).c_str(), token});
    }
    // The lines so far; the log is emptied.
    std::vector<std::string> take()
    {
        std::vector<std::string> lines;
        for (const Seen& each : m_seen)
            lines.push_back(each.line);
        m_seen.clear();
        return lines;
    }
    const std::vector<Seen>& seen() const { return m_seen; }
    void clear() { m_seen.clear(); }

private:
    std::vector<Seen> m_seen;
};

// One input of the watched output's token type and flow kind.
class SysProbe : public StdProcessor {
    VN_OBJ(SysProbe)
    VN_DATA_INPUT(data);
    VN_EV_INPUT(event);

    SysProbe() = default;
    void watch(const Ref<OutputPort>& output, SysLog& into, std::string name)
    {
        log = &into;
        label = std::move(name);
        if (output->isDataFlow()) {
            declareInput<&SysProbe::onToken>(data, output->getTokenType());
            ASSERT_TRUE(connectPorts(output, Ref<InputPort>(data.get()), nullptr, nullptr)) << label;
        } else {
            declareInput<&SysProbe::onToken>(event, output->getTokenType());
            ASSERT_TRUE(connectPorts(output, Ref<InputPort>(event.get()), nullptr, nullptr)) << label;
        }
    }
    void onToken(Ref<Token> token) { log->add(label, token); }

    SysLog* log = nullptr;
    std::string label;
};

// A probe on that output, logged under its name (or the label given); the caller keeps it for
// the network's life and disconnects it at the end.
inline Ref<SysProbe> watchOutput(const Ref<Processor>& from, const char* output, SysLog& log, const char* label = nullptr)
{
    Ref<SysProbe> probe = makeObj<SysProbe>();
    Ref<OutputPort> port = from->findOutput(Str(output));
    EXPECT_TRUE(port) << output;
    if (port)
        probe->watch(port, log, label ? label : output);
    return probe;
}

// A network with probes: each watched output of each component, one log.
class SystemNetwork : public component_test::ComponentNetwork {
public:
    void watch(const Ref<Processor>& from, const char* output, const char* label = nullptr)
    {
        keep(watchOutput(from, output, log, label));
    }
    void watchAll(const Ref<Processor>& from)
    {
        for (OutputPort* output : from->outputs)
            watch(from, output->getName().c_str());
    }
    SysLog log;
};

inline Ref<Token> text(const char* value) { return makeObj<TextTk>(Str(value)); }
inline Ref<Token> boolean(bool value) { return makeObj<BoolTk>(value); }
inline Ref<Token> integer(int32_t value) { return makeObj<IntTk>(value); }
inline Ref<Token> signal() { return makeObj<StatelessToken>(); }

// A fresh temporary folder that drive C: maps to, the current directory kept; the environment
// and the current directory are put back at the end.
class DriveScope {
public:
    DriveScope()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vnsystem-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        const char* drive = std::getenv("VN_DRIVE_C");
        m_savedDrive = drive ? std::optional<std::string>(drive) : std::nullopt;
        ::setenv("VN_DRIVE_C", folder.c_str(), 1);
        m_savedDirectory = plat::currentDirectory();
    }
    ~DriveScope()
    {
        plat::setCurrentDirectory(m_savedDirectory);
        if (m_savedDrive)
            ::setenv("VN_DRIVE_C", m_savedDrive->c_str(), 1);
        else
            ::unsetenv("VN_DRIVE_C");
        std::filesystem::remove_all(folder);
    }
    DriveScope(const DriveScope&) = delete;
    DriveScope& operator=(const DriveScope&) = delete;

    // Writes a file (folders made as needed) below the drive's folder.
    std::filesystem::path file(const std::string& relative, const std::string& bytes = "x")
    {
        const std::filesystem::path path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path folder;

private:
    std::optional<std::string> m_savedDrive;
    std::string m_savedDirectory;
};

// Answers every request of the dialogs with what `answer` says and keeps the requests.
class ScriptedAnswers {
public:
    explicit ScriptedAnswers(std::function<plat::DialogAnswer(const plat::DialogRequest&)> answer)
        : m_scope([this, answer](const plat::DialogRequest& request) -> std::optional<plat::DialogAnswer> {
              requests.push_back(request);
              return answer(request);
          })
    {
    }
    std::vector<plat::DialogRequest> requests;

private:
    plat::ResponderScope m_scope;
};

} // namespace system_test
