/*
 * Builds a table's file names from its name. SplitTableName cuts the name at ";" into parts,
 * WithExtension gives a part its extension, and TableFileNames checks the length and then applies
 * both.
 */
#include "engine/TableNames.h"

#include "engine/EngineCodes.h"
#include "engine/EngineStatus.h"

namespace zeb::engine {

TableNameParts SplitTableName(const std::string& name)
{
    TableNameParts parts;
    // "a/t;b/u" gives data "a/t", index "b/u" and save "a/t".
    size_t first = name.find(';');
    if (first == std::string::npos) {
        parts.data = parts.index = parts.save = name;
        return parts;
    }
    parts.data = name.substr(0, first);
    size_t second = name.find(';', first + 1);
    parts.index = name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos) {
        size_t third = name.find(';', second + 1);
        parts.save = name.substr(second + 1, third == std::string::npos ? std::string::npos : third - second - 1);
    }
    // An empty part, as in "a;;s", falls back to the data part.
    if (parts.index.empty())
        parts.index = parts.data;
    if (parts.save.empty())
        parts.save = parts.data;
    return parts;
}

std::string WithExtension(const std::string& part, const std::string& extension)
{
    size_t slash = part.rfind('/');
    // The search starts after the last "/", so "d.v/t" becomes "d.v/t.DAT". From the first full
    // stop on, the rest is replaced, so "t.x.y" becomes "t.DAT".
    size_t dot = part.find('.', slash == std::string::npos ? 0 : slash + 1);
    if (dot == std::string::npos)
        return part + "." + extension;
    return part.substr(0, dot + 1) + extension;
}

bool TableFileNames(const std::string& name, TableFiles& files)
{
    if (name.empty() || name.size() > MaxTableNameLength)
        return status::Fail(Code::PathNotFound);
    TableNameParts parts = SplitTableName(name);
    files.data = WithExtension(parts.data, Extension::Data);
    files.index = WithExtension(parts.index, Extension::Index);
    files.coordination = WithExtension(parts.data, Extension::Coordination);
    return true;
}

} // namespace zeb::engine
