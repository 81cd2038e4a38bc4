#pragma once
// Small helpers the preview window's source files share.
#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Util.Text.h"

#include <QColor>
#include <QString>

namespace LLPreviewIntern {


inline QString T(int id, const char* reserva) { return TextIdiomaOReserva(id, QString::fromUtf8(reserva)); }
// A button's hint text from the language catalogue.
inline QString H(int id, const char* reserva) {
    const QString h = Idioma().LlegeixHint(id);
    return h.trimmed().isEmpty() || h.trimmed() == QString::number(id) ? QString::fromUtf8(reserva) : h;
}
inline QString Opcio(const tLLDocument* d, const char* clau) {
    return d == nullptr ? QString() : d->Opcions.fBuscaValorOpcio(QString::fromLatin1(clau)).toString();
}
inline const QColor kColorPregunta = QColor::fromRgb(0xB7, 0xBE, 0xF2);  // 15908791 as a Windows colour: light blue


}  // namespace LLPreviewIntern
