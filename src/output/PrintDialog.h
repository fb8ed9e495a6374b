#pragma once
// The print dialog of File Print: the printer, the page range between the first and last page
// of the document, odd or even pages only, the number of copies, collation and reverse order.
// The Output window makes the copies itself, in the order chosen here.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QPrinter;
class QWidget;

namespace zeb::output {

enum class PageSet { All, Odd, Even };

struct PrintRequest {
    int firstPage = 1;
    int lastPage = 1;
    int copies = 1;
    bool collate = true;
    bool reverse = false;          // last page first
    PageSet pageSet = PageSet::All; // by page number in the document
    // The dialog's list of pages ("1-2,5"): when not empty, only the pages in these ranges.
    std::vector<std::pair<int, int>> pageRanges = {};

    bool operator==(const PrintRequest&) const = default;
};

// Shows the dialog on the printer, opened with `initial` (its pages are also the range the
// user can choose from); nothing when the user cancelled.
using PrintChooser = std::function<std::optional<PrintRequest>(QPrinter&, const PrintRequest& initial)>;

std::optional<PrintRequest> ChoosePrint(QPrinter& printer, const PrintRequest& initial, QWidget* parent);

} // namespace zeb::output
