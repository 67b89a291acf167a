// Helpers of the example tests: where the sources and generated documents are, the engine's
// server registered into a registry of the test's own, and a page bench that hosts one page's
// PlugCompo objects as real controls with their saved states and records their events.
#pragma once

#include "tests/support/ProgramRun.h"
#include "platform/com/TemporaryRegistry.h"

#include "player/TeskDocument.h"

#include "platform/com/ConnectionPoint.h"
#include "platform/com/ControlSite.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vn {
class Processor;
}

namespace examples_test {

// The examples' names: every <name>/<name>.tesk of the examples folder.
std::vector<std::string> exampleNames();
std::string sourcePath(const std::string& name);
std::string documentPath(const std::string& name);

// True when a control of that class string (ProgID or class id) can be made.
bool canCreate(const std::string& classString);
// The generated document of the example, opened by the player's loader.
vn::TeskDocument openExample(const std::string& name);
// The document's page of that name (throws when none).
const vn::TeskPageRecord& pageNamed(const vn::TeskDocument& document, const std::string& name);

// Runs a command; answers its exit status (-1 when it did not exit normally).
using vn::test::runCommand;

// One event a hosted control fired: the object's name, the event's name and its arguments.
struct HeardEvent {
    std::string object;
    std::string event;
    std::vector<plat::Variant> arguments;
};

// A registry of the test's own with the engine's server registered, a headless display.
class RegisteredEngine : public ::testing::Test {
protected:
    void SetUp() override;

    TemporaryRegistry m_registry;
};

// One page of a document hosted as the player hosts it: a visible window, each PlugCompo
// object created by its class string at its rectangle, loaded from its saved state, and its
// events recorded.
class PageBench {
public:
    explicit PageBench(const vn::TeskPageRecord& page);
    ~PageBench();
    PageBench(const PageBench&) = delete;
    PageBench& operator=(const PageBench&) = delete;

    // Idle passes of the engine manager: linking, Starter signals, queued Send events.
    void idle(int passes = 3);
    // Calls an Inject method of the named object's control.
    void injectSignal(const std::string& object);
    void injectInteger(const std::string& object, int32_t value);
    void injectText(const std::string& object, const std::u16string& value);

    // The processor type that the named object's control carries ("" when none).
    std::string processorType(const std::string& object) const;
    // The processor the named object's control carries; null when none.
    vn::Processor* processor(const std::string& object) const;
    // The value an IntegerDisplay object shows; nullopt for another processor.
    std::optional<int32_t> integerShown(const std::string& object) const;
    // The text a TextDisplay object shows; nullopt for another processor.
    std::optional<std::string> textShown(const std::string& object) const;
    plat::WindowHandle controlWindow(const std::string& object) const;
    // The two texts the named object's view would store now (presentation, stored record).
    std::pair<std::string, std::string> viewTexts(const std::string& object) const;

    const std::vector<HeardEvent>& events() const;
    void clearEvents();
    size_t controlCount() const { return m_sites.size(); }

private:
    plat::IDispatch* dispatchOf(const std::string& object) const;

    plat::WindowHandle m_window;
    std::map<std::string, plat::InterfacePtr<plat::ControlSite>> m_sites;
    std::shared_ptr<std::vector<HeardEvent>> m_events;
    std::vector<plat::InterfacePtr<plat::IDispatch>> m_sinks;
    std::vector<std::pair<plat::InterfacePtr<plat::IConnectionPoint>, uint32_t>> m_advised;
};

} // namespace examples_test
