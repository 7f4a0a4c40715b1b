#pragma once
// How the dev server's stand-in of the maker's service is set up.

#include <filesystem>
#include <string>

namespace devserver {

struct ServiceOptions {
  // The database file (created when missing); ":memory:" for one that ends with the server.
  std::filesystem::path database = ":memory:";
  std::string key;  // "serviceKey"
  std::string iv;   // "serviceIv", 16 characters
  // The balance a withdrawal needs and pays out, hundredths of a yuan.
  int withdrawalAmount = 10000;

  // Key and IV from the deployment settings (engine::Settings), the database file
  // "service.sqlite3" in dataDir; in memory when dataDir is empty.
  static ServiceOptions FromSettings(const std::filesystem::path& dataDir);
};

}  // namespace devserver
