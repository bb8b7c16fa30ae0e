// Adjustment of a window's font to the system interface font "Segoe UI", one
// point larger, where that font is installed.
#pragma once

#include <QString>

class QWidget;

namespace varnel {

// Whether the adjustment is restricted to the operating-system versions that
// IsVista accepts. Linux has no such versions: the adjustment depends on the
// font test alone.
inline constexpr bool VistaFontOnlyOnVista = false;

inline const QString InterfaceFontName = QStringLiteral("Segoe UI");

// Whether the operating system's major version is above 5 (a Windows notion;
// false on Linux).
bool IsVista();

// Case-insensitive text comparison.
bool SameTextCI(const QString& a, const QString& b);

// Gives form the interface font, one point larger, unless its font already is
// that family (whatever the letter case) or the font is not installed.
void SetVistaFormFont(QWidget& form);

// SetVistaFormFont with the font test given: the adjustment itself.
void AdjustFormFont(QWidget& form, bool interfaceFontInstalled);

}  // namespace varnel
