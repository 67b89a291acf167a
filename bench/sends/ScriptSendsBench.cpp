// A script sending N values into a script sink (10,000 and 40,000): a Starter's handler injects
// 1 .. N through an IntegerScriptSrc into an IntegerScriptSink whose handler counts and sums
// them, then asks for a report, which comes after every value sent before it. The page is played
// by kestrun headless (the servers the build registers); the time is the page's own, from the
// first send to the report (the program's start and end are not counted). Every value must
// arrive (count N, sum N (N + 1) / 2), else the run fails; the time should grow in step with N.
#include "tools/teskpack/ProjectSource.h"
#include "tools/teskpack/TeskDocumentWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

std::string sendsPage(int64_t n)
{
    std::ostringstream out;
    out << "document \"Sends\"\nwindow 640 480\nhandler OnLoadDocument()\nEnd Sub\nDim Got, Sum, Began\n"
        << "Sub TeskDocument_Globals()\nend handler\nmain \"Main\"\nend main\npage \"Sends\" start\n"
        << "  plugcompo Go 0 0 14 14\n    processor Starter\n    connect init -> Ready.sig\n  end plugcompo\n"
        << "  plugcompo Ready 16 0 14 14\n    processor SignalScriptSink\n    handler SendSignal()\n"
        << "      Began = Timer\n      For i = 1 To " << n << "\n        Src.InjectInteger i\n      Next\n"
        << "      Done.InjectSignal\n    end handler\n  end plugcompo\n"
        << "  plugcompo Src 32 0 14 14\n    processor IntegerScriptSrc\n    connect val -> Sink.val\n  end plugcompo\n"
        << "  plugcompo Sink 48 0 14 14\n    processor IntegerScriptSink\n    handler SendInteger(Val)\n"
        << "      Got = Got + 1 : Sum = Sum + Val\n    end handler\n  end plugcompo\n"
        << "  plugcompo Done 64 0 14 14\n    processor SignalScriptSrc\n    connect sig -> Report.sig\n  end plugcompo\n"
        << "  plugcompo Report 80 0 14 14\n    processor SignalScriptSink\n    handler SendSignal()\n"
        << "      d = Timer - Began\n      If d < 0 Then d = d + 86400\n"
        << "      MsgBox \"sends got \" & Got & \" sum \" & Sum & \" in \" & Int(d * 1000000) & \" us\"\n"
        << "    end handler\n  end plugcompo\nend page\n";
    return out.str();
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Report {
    bool came = false;
    double got = 0;
    double sum = 0;
    double seconds = 0;
};

// Plays the document with kestrun until its report line comes (two minutes at most), then ends it.
Report play(const std::string& folder, const std::string& document)
{
    const std::string errors = folder + "/stderr.txt";
    std::remove(errors.c_str());
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("VN_DISPLAY", "headless", 1);
        ::setenv("VN_DRIVE_C", folder.c_str(), 1);
        ::unsetenv("VN_EXIT_AFTER_MS");
        if (!std::getenv("VN_REGISTRY"))
            ::setenv("VN_REGISTRY", VN_BUILD_REGISTRY, 1);
        const std::string command = "cd '" + folder + "' && exec '" VN_KESTRUN "' '" + document + "' 2>'" + errors + "'";
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Report report;
    if (child < 0)
        return report;
    const std::regex line("\\| sends got ([0-9]+) sum ([0-9]+) in ([0-9]+) us");
    const Clock::time_point giveUp = Clock::now() + std::chrono::minutes(2);
    std::smatch found;
    while (Clock::now() < giveUp) {
        const std::string written = readFile(errors);
        if (std::regex_search(written, found, line)) {
            report.came = true;
            report.got = std::stod(found[1]);
            report.sum = std::stod(found[2]);
            report.seconds = std::stod(found[3]) / 1e6;
            break;
        }
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return report;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    return report;
}

void BM_ScriptSends(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vn-bench-sends-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string document = (folder / "sends.tsk").string();
    if (!vn::teskpack::TeskDocumentWriter::writeFiles(vn::teskpack::ProjectSource::parse(sendsPage(n), "sends.tesk"),
                                                      document)) {
        state.SkipWithError("the document cannot be written");
        return;
    }
    double delivered = 0;
    double seconds = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const Report report = play(folder.string(), document);
        if (!report.came) {
            state.SkipWithError(("no report: " + readFile(folder.string() + "/stderr.txt").substr(0, 500)).c_str());
            break;
        }
        if (report.got != double(n) || report.sum != double(n) * double(n + 1) / 2) {
            state.SkipWithError("values were lost");
            break;
        }
        delivered = report.got;
        seconds += report.seconds;
        ++runs;
        state.SetIterationTime(report.seconds);
    }
    state.counters["delivered"] = delivered;
    state.counters["us_per_value"] = runs ? seconds * 1e6 / (double(n) * double(runs)) : 0.0;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

} // namespace

BENCHMARK(BM_ScriptSends)->Arg(10000)->Arg(40000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
