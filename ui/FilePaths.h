#pragma once

#include <QString>

// The one spelling of a file's path that the program keeps: absolute, with "." and ".."
// resolved and no doubled separators, so that "a/../b.vtx" and "b.vtx" are the same file.
// Symbolic links are left as they are, except in the folders of a path that climbs with ".."
// through an existing folder: those are followed, so that the path still names the file that
// opening it would reach.
QString CleanAbsolutePath(const QString& path);

// What tells two spellings of one file apart from another file: the file's canonical path
// (symbolic links followed) once it exists, its clean absolute path before that.
QString FileIdentity(const QString& path);
