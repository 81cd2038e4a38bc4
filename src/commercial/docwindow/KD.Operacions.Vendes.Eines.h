#pragma once
// The rules of two small editors of the document window, without widgets: the comment block
// around a grid row edited as one text, and the document's seven rates (VAT, surcharge and
// withholding) with the switches of the 2010 and 2012 VAT changes.
#include "Z72.Util.Money.h"

#include <QString>
#include <QStringList>
#include <array>

namespace kdvecl {

// --- Comment block --------------------------------------------------------------------------------

// The rows of a comment around the current row, as the editor shows them. A row with an article
// code is never part of the block: on such a row the block is the comment rows right below it.
struct tKDBlocComentari {
    int Dalt = 0;        // first row of the block
    int Baix = -1;       // last row (Baix < Dalt: the block has no rows yet)
    int LiniaMemo = 0;   // 1-based text line of the current row (0: not in the block)
    int PosCursor = 0;   // caret position in the whole text
    QStringList Linies;  // the rows' descriptions
    int Files() const { return Baix - Dalt + 1; }
};
// parCodis and parDescripcions: every row's code and description; parTextActiu the text being
// typed in the current row's description, parPosCursor its caret (0 when not typing).
tKDBlocComentari BlocComentari(const QStringList& parCodis, const QStringList& parDescripcions, int parFila,
                               const QString& parTextActiu, int parPosCursor);

// What closing the editor with OK does to the grid: rows inserted after the block or removed
// from its bottom, then the descriptions of the rows from Dalt on, and the row to go to.
struct tKDPlaComentari {
    int Inserir = 0;        // rows to insert at PosicioInsercio
    int PosicioInsercio = 0;
    int Esborrar = 0;       // rows to remove from the block's bottom, going up
    QStringList Descripcions;  // for rows Dalt, Dalt+1, ... (control characters removed)
    int FilaActual = 0;
    bool AfegeixFilaFinal = false;  // FilaActual is past the last row: a row is added at the end
};
tKDPlaComentari PlaComentari(const tKDBlocComentari& parBloc, const QString& parText, int parNombreFiles);
// A text line as a description: every character below code 32 removed.
QString NetejaLiniaComentari(const QString& parLinia);

// --- Rates of a document --------------------------------------------------------------------------

// Whether the withholding rate shows: a document shown and a rate of its own, or a party's
// withholding outside series "_".
bool MostraIRPFTipus(bool parDocument, const QString& parSerie, Money parRetencioPart, Money parIRPF);
// The switches of the VAT changes show in the fiscal years 2010 and 2012 only.
bool BotonsCanviTipusVisibles(int parExercici);
// The two percentages a switch names ("18%", "8%"): parNous the new rates (button A).
std::array<QString, 2> PercentatgesBotoCanvi(int parExercici, bool parNous);
// A rate as the shortest decimal text ("21", "5,2", "0,5"; "0" for zero).
QString TextTipus(Money parTipus);
// A rate typed: blank is 0; false when it is no number.
bool LlegeixTipus(const QString& parText, Money& parTipus);
// Button A (parNous) or B of the fiscal year: the VAT fields and then the surcharge fields
// holding exactly a rate of the change take its other side.
void CanviaTipusAny(int parExercici, bool parNous, std::array<QString, 3>& parIva, std::array<QString, 3>& parRe);
// The first of the texts that is no rate between 0 and 100 (-1: all are).
int TipusForaDeRang(const QStringList& parTextos);

}  // namespace kdvecl
