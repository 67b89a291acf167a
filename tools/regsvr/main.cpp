// regsvr: registers or unregisters an in-process server library by loading it and calling
// its DllRegisterServer or DllUnregisterServer entry. The registry used is the process
// registry (VN_REGISTRY).
//
//   regsvr [-u] [-s] LIBRARY
//     -u  unregister instead of register
//     -s  silent: no message on success
// Exit status: 0 success, 1 the library or its entry failed, 2 usage.
#include "platform/com/Activation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    bool unregister = false;
    bool silent = false;
    std::string library;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "-u" || argument == "/u")
            unregister = true;
        else if (argument == "-s" || argument == "/s")
            silent = true;
        else if (library.empty() && !argument.empty() && argument[0] != '-')
            library = argument;
        else {
            std::fprintf(stderr, "regsvr: unknown argument '%s'\nusage: regsvr [-u] [-s] LIBRARY\n", argv[i]);
            return 2;
        }
    }
    if (library.empty()) {
        std::fprintf(stderr, "usage: regsvr [-u] [-s] LIBRARY\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(library, error);
    std::string path = error ? library : absolute.lexically_normal().string();

    std::string loadError;
    void* handle = plat::loadServerLibrary(path, &loadError);
    if (!handle) {
        std::fprintf(stderr, "regsvr: cannot load %s: %s\n", path.c_str(), loadError.c_str());
        return 1;
    }
    const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    using Entry = plat::HRESULT (*)();
    auto entry = reinterpret_cast<Entry>(plat::serverEntry(handle, entryName));
    if (!entry) {
        std::fprintf(stderr, "regsvr: %s has no entry %s\n", path.c_str(), entryName);
        return 1;
    }
    plat::HRESULT status = entry();
    if (plat::failed(status)) {
        std::fprintf(stderr, "regsvr: %s in %s failed: 0x%08X\n", entryName, path.c_str(), unsigned(status));
        return 1;
    }
    if (!silent)
        std::printf("regsvr: %s in %s succeeded.\n", entryName, path.c_str());
    return 0;
}
