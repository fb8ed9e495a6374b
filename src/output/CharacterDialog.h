#pragma once
// The Format Character dialog: the standard font dialog itself (face, size, bold, italic,
// underline) with a colour button in its row of buttons. The window hands it the current format
// and applies what comes back.

#include "output/DocumentFormats.h"

#include <functional>
#include <optional>

class QWidget;

namespace zeb::output {

using CharacterChooser = std::function<std::optional<CharacterValues>(const CharacterValues&)>;

std::optional<CharacterValues> ChooseCharacter(const CharacterValues& current, QWidget* parent);

} // namespace zeb::output
