#pragma once
// Component lines of a manufacturing order on the clipboard: the grid rows as lines of
// "KDFAGO Ver002" and lines read from the clipboard (this format, sales-document or work-order
// lines) as grid rows checked against the articles. Every value read is normalised to what the
// grid may hold; amounts and quantities with waste are computed, never taken from the clipboard.
#include "KD.Operacions.Fabricacio_B.h"
#include "KD.Operacions.Vendes.Portaretalls.h"

// The line of a grid row (the supplier reference, batch and configurable value only when the
// grid has their columns).
kdvecl::tKDLiniaPortaretalls LiniaPortaretallsFabricacio(const tKDFAGOFila& parFila,
                                                         const tKDFAGOConfColumnesaReixa& parConf);

// One pasted line as a grid row, and whether it goes in (its article exists, or it has none).
struct tKDFAGOFilaEnganxada {
    tKDFAGOFila Fila;
    bool Valida = false;
};
// Turns read lines into rows: a real code must be an article; a converted line (not of this
// window's format) takes the article's supplier reference, the phase date and the article's cost.
QList<tKDFAGOFilaEnganxada> FilesEnganxadesFabricacio(tKDFAGO_B& parStore,
                                                      const QList<kdvecl::tKDLiniaPortaretalls>& parLinies,
                                                      bool parConvertides, const QDate& parDataFase);
