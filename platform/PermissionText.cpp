/*
 * Renders the low twelve mode bits as the nine characters that ls -l shows.
 */
#include "platform/PermissionText.h"

namespace quorin {

std::string PermissionText(std::uint32_t mode) {
    std::string text = "---------";
    static constexpr char kLetters[] = "rwx";
    // 0400 >> bit walks the owner, group and other bits in turn, and bit % 3 picks r, w or x.
    for (int bit = 0; bit < 9; ++bit)
        if (mode & (0400u >> bit)) text[bit] = kLetters[bit % 3];
    // Each special bit shows in the execute place of its class.
    const auto special = [&](std::size_t at, std::uint32_t flag, char withExecute) {
        if (!(mode & flag)) return;
        const bool execute = text[at] == 'x';
        // For example, 04755 gives rwsr-xr-x and 04644 gives rwSr--r--.
        text[at] = execute ? withExecute : static_cast<char>(withExecute - 'a' + 'A');
    };
    special(2, 04000u, 's');
    special(5, 02000u, 's');
    special(8, 01000u, 't');
    return text;
}

}  // namespace quorin
