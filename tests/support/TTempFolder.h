#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A new empty folder under the system's temporary folder, removed with everything in it when
// the object goes, even where a test took permissions away.
class TTempFolder {
public:
    TTempFolder();
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    ~TTempFolder();

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    // The names in the folder, sorted.
    std::vector<std::string> Listing() const;

private:
    std::filesystem::path m_path;
};
