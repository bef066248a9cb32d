#pragma once

#include <string>
#include <string_view>

struct TFileError;

// The bytes of a regular file. 1 when read, 0 otherwise (`error` names the path and why).
int ReadWholeFile(const std::string& path, std::string& bytes, TFileError* error);

// Puts the bytes in place of the file at the path, or creates it: they go to a new file in
// the same folder first, which replaces the target only once it is completely on disk, so
// a failure leaves the old file as it was. An existing file keeps its permission bits; a
// symbolic link keeps pointing at the file it names, which is the one replaced. 1 when
// done, 0 otherwise (`error` names the path and why).
int ReplaceFile(const std::string& path, std::string_view bytes, TFileError* error);
