/*
 * Loads a report's picture into a QImage. A missing or unreadable file produces an error message
 * with the MissingPictureHelp topic, and the null image is returned so the caller can go on
 * without it.
 */
#include "output/ReportPicture.h"

#include "output/OutputUnits.h"

#include "platform/FileRoutines.h"
#include "platform/Interaction.h"

namespace zeb::output {

namespace {

constexpr int MissingPictureHelp = 2042;

} // namespace

QImage LoadReportPicture(const std::string& fileName)
{
    QImage image;
    if (FileExists(fileName))
        image.load(FromUtf8(fileName));
    if (image.isNull())
        ShowMessage(MessageType::Error, "Unable to open " + fileName + ".", ButtonOk | ButtonHelp,
                    MissingPictureHelp);
    return image;
}

} // namespace zeb::output
