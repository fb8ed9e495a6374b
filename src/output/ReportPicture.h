#pragma once
// The picture a report names (the Development report's figure), loaded for either writer.

#include <QImage>

#include <string>

namespace zeb::output {

// The bitmap in the file, or a null image after the message "Unable to open <file>." (error,
// OK and Help) when the file is missing or cannot be read; the report goes on without it.
QImage LoadReportPicture(const std::string& fileName);

} // namespace zeb::output
