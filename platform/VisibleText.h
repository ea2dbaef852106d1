#pragma once
// Text from the disk (folder names, comments, volume labels) shown to a person, in a terminal or a
// window: a control character would move the cursor, clear the screen or retitle the terminal, and
// a window shows it as an empty box or a blank, so each one is shown as a visible escape instead.
// CSV and JSON output, Open and Copy path keep the exact bytes and don't use this.
#include <string>
#include <string_view>

namespace quorin {

// C0 controls and DEL become \t, \n, \r or \xHH; C1 controls (U+0080..U+009F) become \u00HH; a byte
// that is not part of valid UTF-8 becomes \xHH. Everything else passes through unchanged.
std::string VisibleText(std::string_view bytes);

}  // namespace quorin
