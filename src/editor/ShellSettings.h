#pragma once
// Addresses the Help menu and the about box open: neutral ones, under the
// domain reserved for documentation (example.org).

#include <QString>

namespace qv {

inline QString ProductWebSite() { return QStringLiteral("https://quintavore.example.org/"); }
inline QString ProductContactPage() { return ProductWebSite() + QStringLiteral("contact.html"); }
inline QString ProductMailAddress() { return QStringLiteral("mailto:contact@quintavore.example.org"); }
inline QString ProductVersion() { return QStringLiteral("6.1.0"); }

}  // namespace qv
