// Points the process registry (and that of programs the test starts) at a file in a folder
// of its own, removed at the end.
#pragma once

#include "platform/sys/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class TemporaryRegistry {
public:
    TemporaryRegistry()
    {
        char pattern[] = "/tmp/platcom-test-XXXXXX";
        if (mkdtemp(pattern))
            m_folder = pattern;
        std::string file = m_folder + "/registry.vnreg";
        setenv("VN_REGISTRY", file.c_str(), 1);
        plat::Registry::useProcessFile(file);
    }
    ~TemporaryRegistry()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    TemporaryRegistry(const TemporaryRegistry&) = delete;
    TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;
    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
};
