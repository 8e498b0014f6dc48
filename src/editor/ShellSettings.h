#pragma once
// Addresses the Help menu and the about box open.

#include <QString>

namespace qv {

inline QString ProductWebSite() { return QStringLiteral("https://www.quintavore.fr/"); }
inline QString ProductContactPage() { return ProductWebSite() + QStringLiteral("contact.html"); }
inline QString ProductMailAddress() { return QStringLiteral("mailto:contact@quintavore.fr"); }
inline QString ProductVersion() { return QStringLiteral("6.1.0"); }

}  // namespace qv
