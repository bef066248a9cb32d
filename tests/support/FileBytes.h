#pragma once

#include <filesystem>
#include <string>

// The whole content of a file, byte for byte; throws when the file cannot be read, which
// fails the test that asked.
std::string ReadBytes(const std::filesystem::path& path);
// Puts exactly these bytes in the file, replacing what it held; throws when it cannot.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
