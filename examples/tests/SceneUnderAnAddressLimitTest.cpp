// The scene example played by kestrun under an address-space limit (`ulimit -v 409600`, 400 MB)
// that its real memory (some 50 MB) fits many times over: it plays as without the limit, with
// status 0, nothing in the fatal log and the same picture. The render workers' stacks and the
// allocator's heaps of their threads are held to a share of the limit.
#if defined(VN_KESTRUN) && defined(VN_SERVER_LIBRARIES)

#include "ExampleSupport.h"

#include "platform/draw/PngWriter.h"
#include "tests/support/ChildProcess.h"

#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace examples_test {
namespace {

class SceneUnderAnAddressLimit : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::istringstream servers(VN_SERVER_LIBRARIES);
        std::string server;
        while (servers >> server)
            ASSERT_EQ(runCommand(std::string(VN_REGSVR) + " -s " + server), 0) << server;
    }

    // kestrun on the scene, headless for a while, in a child process under that limit (none:
    // unlimited); its status, its picture in `picture`, standard error in `errors`.
    int play(std::optional<rlim_t> limit, const std::string& picture, const std::string& errors)
    {
        // Everything the child needs is made before it is forked: it only sets its limit and
        // starts kestrun.
        std::vector<std::string> texts = {"VN_DISPLAY=headless", "VN_EXIT_AFTER_MS=3000",
                                          "VN_DRIVE_C=" + m_registry.folder(), "VN_SCREENSHOT=" + picture};
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (text.rfind("VN_DISPLAY=", 0) != 0 && text.rfind("VN_EXIT_AFTER_MS=", 0) != 0
                && text.rfind("VN_DRIVE_C=", 0) != 0 && text.rfind("VN_SCREENSHOT=", 0) != 0)
                texts.push_back(text);
        }
        std::vector<char*> environment;
        for (std::string& text : texts)
            environment.push_back(text.data());
        environment.push_back(nullptr);
        std::string program = VN_KESTRUN;
        std::string document = documentPath("scene");
        char* arguments[] = {program.data(), document.data(), nullptr};
        vn::testing::ChildSetting setting;
        setting.errorsPath = errors;
        return vn::testing::runInChild(setting, [&] {
            if (limit) {
                const rlimit bound{*limit, *limit};
                if (::setrlimit(RLIMIT_AS, &bound) != 0)
                    return vn::testing::childCannotStart;
            }
            ::execve(program.c_str(), arguments, environment.data());
            return vn::testing::childCannotStart;
        });
    }

    TemporaryRegistry m_registry;
};

TEST_F(SceneUnderAnAddressLimit, PlaysAsWithoutTheLimit)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's shadow memory alone takes more address space than the limit";
#endif
    const std::string folder = m_registry.folder();
    ASSERT_EQ(play(std::nullopt, folder + "/free.png", folder + "/free.err"), 0) << vn::test::readFile(folder + "/free.err");
    ASSERT_EQ(play(rlim_t(409600) * 1024, folder + "/held.png", folder + "/held.err"), 0)
        << vn::test::readFile(folder + "/held.err");
    EXPECT_EQ(vn::test::readFile(folder + "/held.err"), vn::test::readFile(folder + "/free.err"));
    plat::Surface free, held;
    ASSERT_TRUE(plat::readPng(folder + "/free.png", free));
    ASSERT_TRUE(plat::readPng(folder + "/held.png", held)) << "no picture under the limit";
    ASSERT_EQ(held.width(), free.width());
    ASSERT_EQ(held.height(), free.height());
    EXPECT_TRUE(std::equal(held.data(), held.data() + size_t(held.width()) * size_t(held.height()), free.data()))
        << "the picture under the limit differs";
}

} // namespace
} // namespace examples_test

#endif
