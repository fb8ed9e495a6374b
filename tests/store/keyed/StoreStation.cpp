// A workstation in a process of its own for the store's process tests: its own engine, files,
// handles and locks, as another copy of the program would have.
//
//   store_station <database> <tag> <count> <ready> <go>
//       opens the database through the respondent store, creates the file <ready>, waits until
//       the file <go> exists, and adds <count> respondents named <tag>1, <tag>2, ...; after
//       every third add it deletes the oldest of its own respondents still there (found,
//       record locked, read, deleted, unlocked); after every tenth add it reads the whole list
//       under the table lock, as the database window refreshes its list, holding the lock a
//       millisecond longer. Every retry question is answered Yes. The waits between lock
//       attempts are cut to nothing, so that a lock the other station holds is refused at once
//       and the question comes often.
//       Prints "QUESTIONS <n>" and then "<identifier> <last name>" for each of its respondents
//       left, in the order added. Exit 0; 1 with the error on standard error.

#include "store/ZEBStore.h"

#include "engine/RegionLocks.h"
#include "platform/Interaction.h"
#include "platform/ZebError.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <exception>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace {

class AlwaysYes : public zeb::Interaction {
public:
    zeb::MessageResult ShowMessage(const zeb::MessageRequest& request) override
    {
        if (request.text.find("Try again?") == std::string::npos)
            std::fprintf(stderr, "unexpected message: %s\n", request.text.c_str());
        ++questions;
        return zeb::MessageResult::Yes;
    }
    std::optional<std::string> ChooseFile(const zeb::FileRequest&) override { return std::nullopt; }
    std::optional<std::string> ChooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
    int questions = 0;
};

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Reads every respondent under the table lock, as a list refresh does, and keeps the lock a
// millisecond longer, as a slow workstation would.
void RefreshList(zeb::TZEBStore& store)
{
    store.LockTable();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int32_t record = 0;
    std::string key;
    for (store.First(record, key); store.LastOk(); store.Next(record, key)) {
        zeb::TRespData respondent;
        store.ReadPastLock(respondent, record);
    }
    store.UnlockTable();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: store_station <database> <tag> <count> <ready> <go>\n");
        return 2;
    }
    const std::string database = argv[1];
    const std::string tag = argv[2];
    const int count = std::stoi(argv[3]);
    const std::string ready = argv[4];
    const std::string go = argv[5];

    AlwaysYes interaction;
    zeb::ScopedInteraction scoped(interaction);
    try {
        zeb::TZEBStore store;
        store.OpenDatabase(database);
        zeb::engine::SetLockSleeper([](int) {});
        if (std::FILE* file = std::fopen(ready.c_str(), "w"))
            std::fclose(file);
        while (!Exists(go))
            std::this_thread::sleep_for(std::chrono::microseconds(200));

        std::deque<std::pair<std::string, std::string>> mine; // identifier, last name
        for (int n = 1; n <= count; ++n) {
            zeb::TRespData respondent;
            respondent.LastName = tag + std::to_string(n);
            std::string id;
            store.Add(respondent, id);
            mine.emplace_back(id, respondent.LastName.Str());
            if (n % 3 == 0) {
                const auto [oldId, oldName] = mine.front();
                mine.pop_front();
                const int32_t record = store.Find(oldId);
                store.LockRec(record);
                zeb::TRespData read;
                store.Read(read, record);
                if (read.LastName.Str() != oldName) {
                    std::fprintf(stderr, "%s holds %s, not %s\n", oldId.c_str(), read.LastName.Str().c_str(), oldName.c_str());
                    return 1;
                }
                store.Delete(oldId, record);
                store.UnlockRec(record);
            }
            if (n % 10 == 0)
                RefreshList(store);
        }
        store.Close();
        std::printf("QUESTIONS %d\n", interaction.questions);
        for (const auto& [id, name] : mine)
            std::printf("%s %s\n", id.c_str(), name.c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
