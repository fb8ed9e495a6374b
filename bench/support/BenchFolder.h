#pragma once
// The folder a benchmark program keeps its files in: made under the system's temporary folder
// on first use and removed with everything in it when the program ends, whether main returns or
// std::exit ends it early. (Clean-up registered with atexit while the folder's name is still
// being made would run after the name is gone, and remove nothing.)

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zeb::bench {

class BenchFolder {
public:
    static const std::string& Path()
    {
        static const BenchFolder folder;
        return folder.m_path;
    }

    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    BenchFolder()
    {
        m_path = (std::filesystem::temp_directory_path() / "zebbench-XXXXXX").string();
        if (!mkdtemp(m_path.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }

    std::string m_path;
};

} // namespace zeb::bench
