// The scene example's page in a page bench, played as the player plays it: from the project's
// top folder (the universe file's path is relative to it), each handler that runs (the Ready
// handler once the page is linked, a button's sink when the button is clicked) played statement
// by statement into the page's controls.
#pragma once

#include "ExampleSupport.h"

#include <filesystem>
#include <string>

namespace examples_test {

// Plays one handler of the page: every statement must be an `Object.InjectText "text"`.
void playHandler(PageBench& bench, const vn::TeskPageRecord& page, const std::string& object);
// Whether the named object's control fired SendSignal since the bench's events were cleared.
bool heardSignal(const PageBench& bench, const std::string& object);

// A registered engine with the current folder at the project's top folder while a test runs.
class SceneExample : public RegisteredEngine {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path m_folder;
};

} // namespace examples_test
