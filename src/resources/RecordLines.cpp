#include "resources/RecordLines.h"

std::vector<std::pair<std::string, std::string>> ReadRecordLines(std::string_view text, char separator) {
  std::vector<std::pair<std::string, std::string>> records;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t first = line.find(separator);
    if (first == std::string_view::npos) continue;
    std::string_view key = line.substr(0, first);
    std::string_view value = line.substr(first + 1);
    value = value.substr(0, value.find(separator));
    records.emplace_back(std::string(key), std::string(value));
  }
  return records;
}
