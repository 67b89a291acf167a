#include "host/CPlayerHostApp.h"

#include "host/CommandLine.h"
#include "host/OpenFailure.h"

#include "platform/gui/controls/MessageBox.h"
#include "platform/gui/MessageLoop.h"
#include "platform/gui/MessageQueue.h"
#include "platform/gui/Paint.h"
#include "platform/gui/Window.h"
#include "platform/sys/PathMapping.h"
#include "platform/sys/Registry.h"
#include "platform/sys/StandardError.h"

#include <cctype>
#include <cstdio>

namespace vn {

namespace {

bool isWhiteSpace(char character) { return std::isspace(static_cast<unsigned char>(character)) != 0; }

} // namespace

std::string CPlayerHostApp::getProjectPath() const
{
    std::string path = commandLine();
    while (!path.empty() && isWhiteSpace(path.back()))
        path.pop_back();
    size_t first = 0;
    while (first < path.size() && isWhiteSpace(path[first]))
        ++first;
    return path.substr(first);
}

bool CPlayerHostApp::initInstance()
{
    std::string path = getProjectPath();
    if (path.empty()) {
        // A person at a terminal reads there what the box says only in a window.
        plat::writeStandardError(hostUsageLine());
        plat::messageBox({}, "No project specified in command line", applicationName, plat::mb::ok);
        return false;
    }

    if (const std::string refusal = documentRefusal(path); !refusal.empty()) {
        plat::writeStandardError("kestrun: cannot open " + path + ": " + refusal + "\n");
        return false;
    }

    m_frame = std::make_unique<CPlayerFrame>();
    if (!m_frame->createFrame()) {
        m_frame.reset();
        return false;
    }
    // Without the player control there is nothing to show and nobody to open the project.
    if (!m_frame->control()) {
        char text[96];
        std::snprintf(text, sizeof text, "Unable to create the player control (error 0x%08X)",
            unsigned(m_frame->controlStatus()));
        const plat::HRESULT status = m_frame->controlStatus();
        m_frame->destroy();
        m_frame.reset();
        plat::messageBox({}, text, applicationName, plat::mb::ok);
        // A registry file that cannot be read has said why ("registry: cannot read ..."); the
        // control may be registered in it all the same.
        if (status == plat::REGDB_E_CLASSNOTREG && plat::Registry::process().readProblem().empty())
            plat::writeStandardError(unregisteredPlayerLine(plat::Registry::process().filePath()));
        return false;
    }
    setMainWindow(m_frame.get());

    // The command line is a host path; the player takes paths in the platform's form. A project
    // the player cannot open ends the program before its window shows: the player itself stays
    // silent, so the host says why on standard error.
    const std::string platformPath = plat::platformPathFromHost(path);
    // A long opening (a page of thousands of controls) goes on in slices, the messages handled
    // between them: at its first turn the frame shows, sized for the project, and the opening
    // goes on behind it.
    const uintptr_t showTimer = plat::setTimer({}, 0, 10, [this](plat::WindowHandle, uintptr_t, uint32_t) { showWhileOpening(); });
    const bool opened = m_frame->openProject(platformPath);
    plat::killTimer({}, showTimer);
    if (!opened) {
        setMainWindow(nullptr);
        m_frame->destroy();
        m_frame.reset();
        plat::writeStandardError("kestrun: cannot open " + path + ": " + openFailureReason(platformPath) + "\n");
        return false;
    }

    plat::showWindow(m_frame->handle(), plat::sw::showNormal);
    plat::updateWindow(m_frame->handle());
    m_started = true;
    return true;
}

void CPlayerHostApp::showWhileOpening()
{
    // Messages are handled while the project opens only by an opening's turns, which pump
    // them, and by modal loops (a message box's), which run a loop: the frame does not show
    // under a box.
    if (!m_frame || plat::MessageLoop::depth() > 0 || plat::isWindowVisible(m_frame->handle()))
        return;
    m_frame->fitToProject();
    plat::showWindow(m_frame->handle(), plat::sw::showNormal);
    plat::updateWindow(m_frame->handle());
}

int32_t CPlayerHostApp::exitInstance()
{
    // The project closes here, while the exit time still watches what its close runs (a
    // Class_Terminate that never ends is interrupted as a handler is).
    setMainWindow(nullptr);
    m_frame.reset();
    int32_t code = Application::exitInstance();
    return m_started ? code : 1;
}

} // namespace vn
