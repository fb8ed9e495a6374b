#pragma once
// Entering an edit box selects its text, so that what is typed replaces it: a new respondent's
// age and the scale scores show "0", which a typed value must not be appended to. The selection
// is made after the click that gave the focus has placed the caret.

class QLineEdit;

namespace zeb {

void SelectTextOnEntry(QLineEdit* edit);

} // namespace zeb
