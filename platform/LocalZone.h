#pragma once
// The name of the time zone the machine's local date-time texts are written in, as the zone
// database names it, such as "Europe/Berlin"; "UTC" when the machine names none.
#include <string>

namespace quorin {

std::string LocalZoneName();

}  // namespace quorin
