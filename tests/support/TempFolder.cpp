/*
 * Creates a uniquely named folder in the system's temporary directory, reads and writes files
 * inside it, and deletes the whole tree on destruction.
 */
#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace kelvane::test {
namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    std::random_device entropy;
    for (;;) {
        const fs::path candidate = fs::temp_directory_path() / ("kelvane-test-" + std::to_string(entropy()));
        std::error_code error;
        // True only when this call made the directory, so a folder that already has the name is
        // not taken over and another random name is tried.
        if (fs::create_directory(candidate, error)) {
            m_path = candidate.string();
            return;
        }
    }
}

TempFolder::~TempFolder()
{
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    fs::remove_all(m_path, error);
}

void TempFolder::WriteFile(const std::string& name, const std::string& bytes) const
{
    const fs::path path = fs::path(m_path) / name;
    // Lets a name such as "save/a.json" be written before its subfolder exists.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string TempFolder::ReadFile(const std::string& name) const
{
    std::ifstream in(fs::path(m_path) / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool TempFolder::Exists(const std::string& name) const { return fs::exists(fs::path(m_path) / name); }

} // namespace kelvane::test
