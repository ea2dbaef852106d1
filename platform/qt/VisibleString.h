#pragma once
// Bytes from the disk as a window shows them: the same visible escapes the command line prints.
#include <QString>

#include <string>
#include <string_view>

#include "platform/VisibleText.h"

namespace quorin {

inline QString VisibleString(std::string_view bytes) {
    const std::string text = VisibleText(bytes);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace quorin
