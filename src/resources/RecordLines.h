#pragma once
// The line records of the updater's text files ("versions.txt": "name:version",
// "download.txt": "path=version"): one record per line, split on the separator. A line with
// fewer than two fields, and any empty line, is skipped; fields after the second are ignored;
// a carriage return ending a line is dropped.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

std::vector<std::pair<std::string, std::string>> ReadRecordLines(std::string_view text, char separator);
