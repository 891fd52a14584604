// Program-relative paths. Callers use the original's relative paths with
// backslashes ("Dict\\hart.dct"); they resolve under the program folder with
// each component matched case-insensitively against what exists.
#pragma once

#include <string>

namespace plat {

// Folder of the running executable, with a trailing '/'. Tests may override it.
std::string ProgramDir();
void SetProgramDirForTesting(const std::string& dir);

// Turns '\\' into '/', and for every component that does not exist as
// written picks an existing entry whose name matches case-insensitively.
// Components that match nothing are kept as written (for files to create).
// A relative path is taken relative to ProgramDir().
std::string ResolvePath(const std::string& path);

// ProgramDir() + relative, resolved.
std::string AppPath(const std::string& relative);

bool FileExists(const std::string& path);

}  // namespace plat
