// The application object of a server library: one static object of the library's own,
// stated through the export
//
//     extern "C" plat::ModuleApplication* DllModuleApplication() { return &s_application; }
//
// When the component layer loads the library (activation, type libraries, regsvr) it calls
// initInstance, after the library's static initialisation; it calls exitInstance before it
// unloads the library (freeUnusedLibraries) or, at the end of the process, before the
// library's static objects made while it loaded are destroyed (a function-local static first
// used later is destroyed before it). A library linked into a program directly, not loaded
// through the component layer, gets neither call.
#pragma once

namespace plat {

class ModuleApplication {
public:
    virtual ~ModuleApplication() = default;
    virtual bool initInstance() { return true; }
    virtual int exitInstance() { return 0; }
};

} // namespace plat
