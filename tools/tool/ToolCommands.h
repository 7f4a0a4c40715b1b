#pragma once
// The commands of lumora-tool, for content authors and support: decode a configuration
// table, a text table, a rectangle file, a bundle or a save file and print it.
//
//   dump-config FILE        the table as JSON: every field of every record, zero values
//                           included, lists in table order
//   dump-lang FILE          language -> key -> text, as JSON
//   dump-rects FILE         the rectangles of a level, as JSON
//   ls-bundle FILE          the entries of a bundle with their sizes
//   cat-bundle FILE ASSET   the bytes of one asset of a bundle
//   dump-save FILE          the save file "prefsData.txt" as JSON (scrambled files are read
//                           with the codeword of the settings)
//
// Bad input gives a message naming the file and what is wrong on `err` and status 1.

#include <iosfwd>
#include <string>
#include <vector>

namespace lumoratool {

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lumoratool
