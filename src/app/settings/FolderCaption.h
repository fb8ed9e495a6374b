#pragma once
// Folder names shortened to fit a button: inner folder names are replaced by "...", from the
// outermost inwards, until the text fits; the last folder name always stays.
//   /home/ann/zeb/data -> /.../ann/zeb/data -> /.../zeb/data -> /.../data -> .../data -> data

#include <functional>
#include <string>

namespace zeb {

// `width` measures a text; the result is the first form that is at most `maxWidth` wide, or
// the last folder name alone when none is.
std::string ShortenFolder(const std::string& folder, const std::function<int(const std::string&)>& width,
                          int maxWidth);

} // namespace zeb
