#include "platform/LocaleSeparators.h"

#include <langinfo.h>

#include <cctype>
#include <string_view>

namespace quorin {

namespace {

// The first literal character between two conversions, or the separator a compound conversion
// implies (%D is %m/%d/%y, %F is %Y-%m-%d, %T and %R use ":").
char separatorOf(std::string_view format, char fallback) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%') {
            if (i + 1 >= format.size()) break;
            char conv = format[i + 1];
            if (conv == 'E' || conv == 'O') {
                if (i + 2 >= format.size()) break;
                conv = format[++i + 1];
            }
            if (conv == 'D') return '/';
            if (conv == 'F') return '-';
            if (conv == 'T' || conv == 'R') return ':';
            ++i;
            continue;
        }
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && i > 0) return c;
    }
    return fallback;
}

}  // namespace

DateTimeSeparators SeparatorsOfFormats(const char* dateFormat, const char* timeFormat) {
    DateTimeSeparators s;
    if (dateFormat) s.date = separatorOf(dateFormat, '/');
    if (timeFormat) s.time = separatorOf(timeFormat, ':');
    return s;
}

DateTimeSeparators LocaleSeparators() { return SeparatorsOfFormats(nl_langinfo(D_FMT), nl_langinfo(T_FMT)); }

}  // namespace quorin
