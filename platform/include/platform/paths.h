// Program-relative paths. Callers use relative paths with backslashes, as
// the installation data names them ("Dict\\hart.dct"); they resolve under
// the program folder with each component matched case-insensitively against
// what exists.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Folder of the running executable, with a trailing '/'. Tests may override it.
std::string ProgramDir();
void SetProgramDirForTesting(const std::string& dir);

// Turns '\\' into '/', and for every component that does not exist as
// written picks an existing entry whose name matches case-insensitively.
// Components that match nothing are kept as written (for files to create).
// A relative path is taken relative to ProgramDir().
std::string ResolvePath(const std::string& path);
// Whether path is absolute and spelt with '/' only, without empty, "." or
// ".." components: such a path that exists resolves to itself.
bool IsPlainAbsolutePath(std::string_view path);

// ProgramDir() + relative, resolved.
std::string AppPath(const std::string& relative);

bool FileExists(const std::string& path);
// Whether name names a file in one folder and nothing that could lead
// elsewhere: not empty, no path separator ('/' or '\\'), not "." or "..".
// Names read from installation files (libraries, dictionaries) are
// checked with it before they become a path.
bool IsPlainFileName(const std::string& name);

// Whole-file read; false when the file cannot be read (errno kept).
bool ReadFileBytes(const std::string& path, std::string& out);
// Replaces the file with bytes through a temporary file in the same folder
// that is flushed and renamed over it, so a crash never leaves a truncated
// file. Keeps the old file's permissions. False (old file untouched) on error.
bool WriteFileAtomic(const std::string& path, const std::string& bytes);

}  // namespace plat
