/*
 * Splits a path at its last '/' into the folder part and the final name. While the joined text is
 * wider than allowed, it turns one more outer folder into '...', until only the name is left.
 */
#include "FolderCaption.h"

namespace zeb {

namespace {

constexpr char Separator = '/';
const std::string Ellipsis = "...";

// Replaces the outermost folder name still shown by "...": "/a/b/" -> "/.../b/",
// "/.../b/" -> "/.../", ".../" -> "".
void CutFirstFolder(std::string& folders)
{
    if (folders == std::string(1, Separator)) {
        folders.clear();
        return;
    }
    const bool root = !folders.empty() && folders[0] == Separator;
    if (root)
        folders.erase(0, 1);
    // A leading '.../' from the previous cut is dropped first, so the ellipsis never doubles:
    // '/.../b/c/' becomes '.../b/c/', then 'b/c/', then '/.../c/'.
    if (folders.compare(0, Ellipsis.size() + 1, Ellipsis + Separator) == 0)
        folders.erase(0, Ellipsis.size() + 1);
    const std::size_t at = folders.find(Separator);
    folders = at == std::string::npos ? std::string() : Ellipsis + Separator + folders.substr(at + 1);
    if (root)
        folders.insert(0, 1, Separator);
}

} // namespace

std::string ShortenFolder(const std::string& folder, const std::function<int(const std::string&)>& width,
                          int maxWidth)
{
    const std::size_t last = folder.find_last_of(Separator);
    // A text without '/' has no folder part, so the loop never runs and the name comes back even
    // when too wide.
    std::string folders = last == std::string::npos ? std::string() : folder.substr(0, last + 1);
    const std::string name = last == std::string::npos ? folder : folder.substr(last + 1);
    std::string result = folder;
    const std::string rootEllipsis = Separator + Ellipsis + Separator;
    while (!folders.empty() && width(result) > maxWidth) {
        // '/.../' loses its root slash first, giving '.../data' before the bare name.
        if (folders == rootEllipsis)
            folders = Ellipsis + Separator;
        else
            CutFirstFolder(folders);
        result = folders + name;
    }
    return result;
}

} // namespace zeb
