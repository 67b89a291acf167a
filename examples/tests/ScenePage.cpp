#include "ScenePage.h"

#include <regex>
#include <sstream>

namespace examples_test {

void playHandler(PageBench& bench, const vn::TeskPageRecord& page, const std::string& object)
{
    const vn::TeskObjectRecord* record = nullptr;
    for (const vn::TeskObjectRecord& candidate : page.objects)
        if (candidate.name == object)
            record = &candidate;
    ASSERT_TRUE(record) << object;
    ASSERT_EQ(record->handlers.size(), 1u) << object;
    const std::regex injection(R"re(\s*(\w+)\.InjectText\s+"([^"]*)"\s*)re");
    std::istringstream body(record->handlers[0].body);
    std::string line;
    while (std::getline(body, line)) {
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        std::smatch statement;
        ASSERT_TRUE(std::regex_match(line, statement, injection)) << object << ": " << line;
        const std::string text = statement[2];
        bench.injectText(statement[1], std::u16string(text.begin(), text.end()));
    }
}

bool heardSignal(const PageBench& bench, const std::string& object)
{
    for (const HeardEvent& event : bench.events())
        if (event.object == object && event.event == "SendSignal")
            return true;
    return false;
}

void SceneExample::SetUp()
{
    RegisteredEngine::SetUp();
    m_folder = std::filesystem::current_path();
    std::filesystem::current_path(std::string(VN_EXAMPLES_SOURCE_DIR) + "/..");
}

void SceneExample::TearDown()
{
    std::filesystem::current_path(m_folder);
    RegisteredEngine::TearDown();
}

} // namespace examples_test
