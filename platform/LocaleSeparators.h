#pragma once
// The date and time separators of the user's regional settings (LC_TIME), used in the stored
// last-modified texts. "/" and ":" when the locale names none.
namespace quorin {

struct DateTimeSeparators {
    char date = '/';
    char time = ':';
};

DateTimeSeparators LocaleSeparators();
// The separators of strftime-style formats such as "%d.%m.%Y" and "%H:%M:%S".
DateTimeSeparators SeparatorsOfFormats(const char* dateFormat, const char* timeFormat);

}  // namespace quorin
