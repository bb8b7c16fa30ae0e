/*
 * Switches a window to the interface family, keeping the installed-font lookup apart from the
 * change itself.
 */
#include "core/data/ui/UToolVistaFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QWidget>

namespace varnel {

bool IsVista() { return false; }

bool SameTextCI(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

void AdjustFormFont(QWidget& form, bool interfaceFontInstalled) {
  if (VistaFontOnlyOnVista && !IsVista()) return;
  QFont font = form.font();
  // With the family already set, a second call stops here, so the size does not grow twice.
  if (SameTextCI(font.family(), InterfaceFontName) || !interfaceFontInstalled) return;
  // pointSizeF is -1 for a font sized in pixels.
  if (font.pointSizeF() > 0)
    font.setPointSizeF(font.pointSizeF() + 1);
  else
    font.setPixelSize(font.pixelSize() + 1);  // a font sized in pixels grows by one pixel
  font.setFamily(InterfaceFontName);
  form.setFont(font);
}

void SetVistaFormFont(QWidget& form) {
  AdjustFormFont(form, QFontDatabase::hasFamily(InterfaceFontName));
}

}  // namespace varnel
