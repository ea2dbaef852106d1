#pragma once
// The maker's addresses, shown on the main window and in the About box.
#include <QString>

namespace quorin {

inline const QString kMakerWebText = QStringLiteral("www.korvela.example");
inline const QString kMakerWebAddress = QStringLiteral("https://www.korvela.example/quorin");
inline const QString kSupportEmail = QStringLiteral("support@korvela.example");

}  // namespace quorin
