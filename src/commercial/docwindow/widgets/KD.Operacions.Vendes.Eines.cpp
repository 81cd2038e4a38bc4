// Line buttons C, D and E of the document window: the rates of the document, the treatment of
// delivery notes and the comment editor.
#include "KD.Operacions.Vendes.h"

void TKDVECL::ObreCanviTipus() {}
void TKDVECL::ObreEditorComentari(int parFila) { Q_UNUSED(parFila); }
void TKDVECL::ObreTractamentAlbarans() {}
