// Writes that wait on the disk once for many files: each file's content is synced before it is
// renamed into place, and their folder is synced once for all of them (a synced write of
// file_utils.h syncs its folder every time, which doubles the disk waits of a batch). Until the
// folder is synced, a new file may lose its name to a power cut: sync the folder before
// anything relies on the files (a version recorded for them, say).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class FileUtils;

// writeFileAtomically (file_utils.h) with the content synced before the rename and the folder
// left unsynced.
bool writeFileContentSynced(const std::string& path, std::string_view data, bool createParents);
// The same into the writable folder of `files` (a relative path, as FileUtils::writeText); the
// lookup cache is dropped, so the next lookup finds the new copy.
bool writeTextContentSynced(FileUtils& files, std::string_view path, std::string_view text);

// fsyncs the folder `dir`, so that the files renamed into it so far keep their names after a
// power loss; false when it cannot be opened or synced.
bool syncFolder(const std::string& dir);
// syncFolder of a folder of the writable folder of `files` ("" for the writable folder itself).
bool syncWritableFolder(const FileUtils& files, std::string_view folder);

// How many fsyncs the file functions made in this process (files and folders alike), for the
// tests and benchmarks that count the disk waits of a road.
std::uint64_t diskSyncCount();

}  // namespace engine
