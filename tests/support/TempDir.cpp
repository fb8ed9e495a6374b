/*
 * Creates a uniquely named folder under the system temporary folder and deletes it, with its
 * contents, on destruction. The file helpers read or write whole files in binary mode and throw
 * std::runtime_error when the file cannot be opened.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zeb::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zebtest-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer with a unique suffix and creates the folder with
    // access for its owner only.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Errors are ignored, so the destructor never throws.
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempDir::File(const std::string& name) const { return m_path + "/" + name; }

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace zeb::test
