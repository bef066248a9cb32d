/*
 * Creates a uniquely named directory on construction and removes its whole tree on destruction,
 * ignoring removal errors because a destructor must not throw.
 */
#include "TTempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

TTempDir::TTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "voltrix-cli-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so pattern must be writable.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory");
    }
    m_path = pattern;
}

TTempDir::~TTempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}
