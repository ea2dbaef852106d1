#pragma once
// The program's version, "1.0.0", made from the build's version numbers: what the window shows,
// `quorin-cli --version` prints and every SnapShot records.
#include <string_view>

#define QUORIN_TEXT_OF(x) #x
#define QUORIN_VERSION_OF(a, b, c) QUORIN_TEXT_OF(a) "." QUORIN_TEXT_OF(b) "." QUORIN_TEXT_OF(c)

namespace quorin {

inline constexpr std::string_view kProgramVersion =
    QUORIN_VERSION_OF(QUORIN_VERSION_MAJOR, QUORIN_VERSION_MINOR, QUORIN_VERSION_PATCH);

}  // namespace quorin

#undef QUORIN_VERSION_OF
#undef QUORIN_TEXT_OF
