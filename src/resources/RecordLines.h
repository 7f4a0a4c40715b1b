#pragma once
// The record files of the updater ("versions.txt", "download.txt", "group.json").
//
// Reading: the line records of the text files ("versions.txt": "name:version",
// "download.txt": "path=version"): one record per line, split on the separator. A line with
// fewer than two fields, and any empty line, is skipped; fields after the second are ignored;
// a carriage return ending a line is dropped.
//
// Writing: WriteRecordFile replaces a record file atomically (synced, so it survives the end
// of the process) on a worker thread, so that the main thread never waits for the disk. The
// writes run one at a time in the order they were asked for, whatever the file, so a later
// text of a file never loses to an earlier one. The text is taken when the write is asked
// for; `done` hears the result on the main thread, after every earlier write has finished.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Owner.h"
#include "platform/io/Files.h"

std::vector<std::pair<std::string, std::string>> ReadRecordLines(std::string_view text, char separator);
// The text of a record file; nothing when there is none (no regular file there) or when it
// cannot be read, which is logged as a warning of `who`.
std::optional<std::string> ReadRecordFile(const std::string& path, const std::string& who);

// Creates the file's folder when missing, then writes. `done` (optional) runs while `owner`
// is alive; the queue moves on either way.
void WriteRecordFile(std::filesystem::path path, std::string text, engine::OwnerHandle owner,
                     std::function<void(const engine::IoResult&)> done);
// Whether a record write is queued or running (its result not yet delivered).
bool RecordWritesPending();
