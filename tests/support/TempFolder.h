#pragma once
#include <string>

namespace kelvane::test {

// A fresh, empty folder under the system's temporary folder, removed with everything in it when the
// object goes. Tests that touch files work only in one of these.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    // The path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

    // Whole-file helpers for setting up and checking a test's files directly.
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::string m_path;
};

} // namespace kelvane::test
