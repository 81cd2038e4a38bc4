#pragma once
// Configuración > "Membretes y Piés": the open company's letterheads and e-mail footer edited in
// the report designer and stored in its settings.
#include "Llistats.Generador.Membretes.h"

#include <functional>

class QWidget;
class tLLDocument;
struct tZ72Opcions;

// Edits the kind of a menu item (1027, 1029, 1036, 1037, 1038; any other code does nothing) for the
// main thread's company. OK stores the document; a store that fails says why and the designer stays
// open with the changes. The designer's result (QDialog::Accepted when stored).
int EditaMembreteEmpresa(int parTag, QWidget* parPare = nullptr);

// The document as the designer's mode edits it: a list's letterhead as ordinary bands of a report,
// the others as rich-text pages of a merge part (one empty page when it has none).
void PreparaDocumentMembrete(tLLDocument& parDocument, tLLEditantMembrete parMode);

// The letterhead's expression builder: the fields of the company settings row; a caller that already
// names its tables (a letter's page offers the mail queue's too) keeps them.
int MostraConstructorExpressionsMembrete(tZ72Opcions& parOpcions);

// The store of a letterhead (GravaMembreteEmpresa unless replaced, as tests do to make it fail).
extern std::function<bool(tZ72DadesDeThread&, const tLLMembreteEmpresa&, const QByteArray&, QString&)>
    OnGravaMembreteEmpresa;
