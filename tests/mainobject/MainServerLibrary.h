// The built main object server as the tests reach it: registered with regsvr into a registry
// of the test's own, and its entry points found in the library the component layer loads.
#pragma once

#include "platform/com/TemporaryRegistry.h"

#include "mainobject/VandroInterfaces.h"
#include "platform/com/Activation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace mainobject_test {

// regsvr's exit status for the server library ("-u" to unregister).
inline int runRegsvr(const std::string& arguments)
{
    std::string command = std::string(VN_REGSVR) + " -s " + arguments + " " + VNMAIN_LIBRARY;
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ServerEntries {
    using GetClassObject = plat::HRESULT (*)(const plat::Guid&, const plat::Guid&, void**);
    using Plain = plat::HRESULT (*)();
    GetClassObject getClassObject = nullptr;
    Plain canUnloadNow = nullptr;
    Plain registerServer = nullptr;
    Plain unregisterServer = nullptr;
};

// The library loaded once by the component layer, as activation loads it.
inline ServerEntries serverEntries()
{
    ServerEntries entries;
    void* library = plat::loadServerLibrary(VNMAIN_LIBRARY);
    EXPECT_NE(library, nullptr);
    entries.getClassObject = reinterpret_cast<ServerEntries::GetClassObject>(plat::serverEntry(library, "DllGetClassObject"));
    entries.canUnloadNow = reinterpret_cast<ServerEntries::Plain>(plat::serverEntry(library, "DllCanUnloadNow"));
    entries.registerServer = reinterpret_cast<ServerEntries::Plain>(plat::serverEntry(library, "DllRegisterServer"));
    entries.unregisterServer = reinterpret_cast<ServerEntries::Plain>(plat::serverEntry(library, "DllUnregisterServer"));
    return entries;
}

} // namespace mainobject_test
