#pragma once
#include <QString>

class QDomDocument;
class QDomElement;
class QWidget;
struct tZ72DialegDefObjecteFormulari;

// Saved answers of question dialogs: one small XML document per definition, scope and user.
inline constexpr const char* ArrelConfiguracioDialeg = "dlgcfg";
inline constexpr const char* VersioConfiguracioDialeg = "72.A";

// Whether a stored document has the expected shape: root "dlgcfg" with a non-empty "version" not
// above "72.A" and a "controles" element.
bool DocumentConfiguracioValid(const QDomDocument& parXML);

// Restores one control from its saved element; when a question record is given it takes the
// restored value as its initial value. Elements of another kind than the control are skipped.
void AplicaElementConfiguracio(QWidget* parControl, const QDomElement& parElement,
                               tZ72DialegDefObjecteFormulari* parPregunta);

// The saved or answered value of a drive-list entry: the code of a special entry, the CD
// writer's staging folder for the writer, else the drive's root.
QString ValorEntradaDiscs(const QString& parEntrada);
// Whether a drive-list entry matches a saved value.
bool EntradaDiscsCoincideix(const QString& parEntrada, const QString& parValor);
