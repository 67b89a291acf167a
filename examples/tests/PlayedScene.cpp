#include "PlayedScene.h"

#if defined(VN_KESTRUN) && defined(VN_SERVER_LIBRARIES)

#include "engine3d/SceneObject.h"
#include "platform/gui/Window.h"

#include <cstdlib>

namespace examples_test {

WorkingFolder::WorkingFolder()
    : m_before(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "example-play-XXXXXX").string();
    if (::mkdtemp(pattern.data())) {
        m_folder = pattern;
        m_made = true;
        std::filesystem::current_path(m_folder);
    }
    EXPECT_TRUE(m_made) << pattern;
}

WorkingFolder::WorkingFolder(const std::filesystem::path& folder)
    : m_before(std::filesystem::current_path())
    , m_folder(folder)
{
    std::filesystem::current_path(m_folder);
}

WorkingFolder::~WorkingFolder()
{
    std::filesystem::current_path(m_before);
    if (m_made) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

void PlayedScene::playScene(const std::string& documentPath)
{
    ASSERT_TRUE(play(documentPath)) << documentPath;
    m_view = processorOf<vn::TovekView>(u"View");
    ASSERT_TRUE(m_view);
    ASSERT_TRUE(m_view->getViewState().shownObject()) << "the universe file was not found from " << documentPath;
    EXPECT_STREQ(m_view->getViewState().shownObject()->getName(), "SCENE");
}

void SceneFromAnEmptyFolder::SetUp()
{
    PlayedScene::SetUp();
    if (!IsSkipped() && !HasFatalFailure())
        playScene(documentPath("scene"));
}

plat::Surface PlayedScene::shown()
{
    m_view->refresh();
    m_view->waitForPresentation();
    const plat::WindowHandle pane = m_view->getPane();
    plat::Rect client;
    EXPECT_TRUE(plat::clientRect(pane, client));
    plat::Point origin {0, 0};
    EXPECT_TRUE(plat::mapWindowPoints(pane, plat::topLevelOf(pane), origin));
    auto surface = plat::windowSurface(pane);
    plat::Surface picture(client.width(), client.height());
    std::lock_guard lock(surface->mutex);
    for (int32_t y = 0; y < picture.height(); ++y)
        for (int32_t x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, surface->surface.pixel(origin.x + x, origin.y + y));
    return picture;
}

plat::Surface PlayedScene::shownAgain()
{
    m_view->invalidate();
    return shown();
}

} // namespace examples_test

#endif
