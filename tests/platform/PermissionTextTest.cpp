/*
 * Checks that PermissionText writes a mode's nine ls-style letters, set-ID and sticky bits
 * included.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/PermissionText.h"

using namespace quorin;

// 0100644 shows that file-type bits leave the text unchanged.
TEST(PermissionText, PermissionsAsLsShowsThem) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0100644, "rw-r--r--"}, {0777, "rwxrwxrwx"},  {04755, "rwsr-xr-x"}, {04644, "rwSr--r--"}, {02750, "rwxr-s---"},
        {02640, "rw-r-S---"},   {01777, "rwxrwxrwt"}, {01666, "rw-rw-rwT"}, {0, "---------"},
    };
    for (const auto& [mode, text] : cases) EXPECT_EQ(PermissionText(mode), text) << std::oct << mode;
}
