// The scene example played as kestrun plays it (PlayedProject), from a working folder that holds
// nothing of the project: the page finds its universe file and the floor's picture beside the
// project document. Its 3D view's pane can be rendered and copied out as a picture.
#pragma once

#include "PlayedProject.h"

#if defined(VN_KESTRUN) && defined(VN_SERVER_LIBRARIES)

#include "components/scene3d/TovekView.h"
#include "platform/draw/Surface.h"

#include <filesystem>

namespace examples_test {

// A folder of its own made the current one while it lives; the one before comes back after.
class WorkingFolder {
public:
    // A new empty folder; or, given one, that folder.
    WorkingFolder();
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return m_folder; }

private:
    std::filesystem::path m_before;
    std::filesystem::path m_folder;
    bool m_made = false;
};

class PlayedScene : public PlayedProject {
protected:
    // Plays the scene's document from the current folder; the view shows the scene afterwards.
    void playScene(const std::string& documentPath);

    vn::TovekView& view() const { return *m_view; }
    // Renders what changed and copies the view's pane out of the page's window.
    plat::Surface shown();
    // Renders again although the view state is the same (after a change of the universe).
    plat::Surface shownAgain();

    vn::TovekView* m_view = nullptr;
};

// The scene played from a new empty working folder, its Ready handler run (the universe read,
// the realistic mode, the corner view).
class SceneFromAnEmptyFolder : public PlayedScene {
protected:
    void SetUp() override;

    WorkingFolder m_folder;
};

} // namespace examples_test

#endif
