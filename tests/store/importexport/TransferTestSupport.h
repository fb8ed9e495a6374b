/*
 * Respondent fills only the identity and response fields of a default TRespData. ExportAll and
 * ImportAll each pick their class from TImportExport::FileType of the file name, then call Open,
 * one write or read per respondent, and Close, in that order.
 */
#pragma once
// Helpers shared by the import and export tests: building respondents and writing and reading
// whole files through the classes under test.

#include "model/RespData.h"
#include "store/Export.h"
#include "store/Import.h"
#include "store/ImportExport.h"

#include <memory>
#include <string>
#include <vector>

namespace zeb::test {

inline TRespData Respondent(const std::string& last, const std::string& first, const std::string& middle,
                            const std::string& id, int age, const std::string& gender, const std::string& responses)
{
    TRespData r;
    r.LastName = last;
    r.FirstName = first;
    r.MiddleName = middle;
    r.IDNumber = id;
    // Narrowed to std::int16_t, the type of Age.
    r.Age = static_cast<std::int16_t>(age);
    r.Gender = gender;
    r.Responses = responses;
    return r;
}

inline void ExportAll(const std::string& fileName, const std::vector<TRespData>& respondents)
{
    auto exporter = NewExport(TImportExport::FileType(fileName));
    exporter->Open(fileName);
    for (const TRespData& r : respondents)
        exporter->WriteRespondent(r);
    exporter->Close();
}

inline std::vector<TRespData> ImportAll(const std::string& fileName)
{
    auto importer = NewImport(TImportExport::FileType(fileName));
    importer->Open(fileName);
    std::vector<TRespData> result;
    TRespData r;
    // Reads until ReadRespondent returns false; each respondent read is copied into the result in
    // file order.
    while (importer->ReadRespondent(r))
        result.push_back(r);
    importer->Close();
    return result;
}

} // namespace zeb::test
