#pragma once
// The line wrap of the dialog's texts: at most 80 characters (code points) a line, a '#' forces
// a break, answers continue indented by six blanks.
#include <string>

namespace kelvanor {

inline constexpr int DialogLineLength = 80;
inline constexpr int DialogIndent = 6;

// Wraps the text in place and gives the number of breaks it made. At the 81st character of a
// line the last blank of that line becomes the break; a line without one breaks before that
// character. The search never reaches back before the line's start and its indent (nor to the
// text's first character), so a wrap always ends: with indentation a search that found the
// indent it had just inserted broke at it again and again.
int wrapDialogText(std::string& text, bool indent);

}  // namespace kelvanor
