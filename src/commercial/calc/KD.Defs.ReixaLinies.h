#pragma once
// Column layout of a document's lines grid: which logical column goes to which grid column, by
// side, line-variable meanings and stock delivery-note mode; plus the small rules the document
// windows share (variable meanings of a document, salesman-or-customer series and warehouse).
#include "KD.Defs.Funcions.h"

#include <QString>
#include <array>

class tZ72DadesDeThread;
struct tZ72Opcions;

// Logical columns of a lines grid (indexes into Posicio and Amplada).
enum tKDColumnaLinia {
    kdcCodi = 0, kdcDescripcio = 1, kdcTipusIva = 2, kdcDto = 3, kdcQuantitat = 4, kdcPreu = 5, kdcImport = 6,
    kdcSeccio = 7, kdcComissio = 8, kdcBenefici = 9, kdcRefProveidor = 10, kdcNumFabricacio = 11,
    kdcResultatFormula = 12, kdcQuantitatFormula = 13, kdcVariable12 = 14, kdcNumAlbara = 15, kdcDataLinia = 16,
    kdcMagatzem = 17, kdcCaixes = 18, kdcVariable1 = 19, kdcVariable2 = 20, kdcImpostEspecial = 21,
    kdcImportVariable1 = 22, kdcValorVariable2 = 23, kdcImportVariable2 = 24, kdcLot = 25, kdcSenseSignificat = 26,
    kdcDataLot = 27, kdcPreuAmbDescompte = 28, kdcDescripcioEditable = 29, kdcAtributs = 30, kdcPreuGuardat = 31,
};
inline constexpr int kdNumColumnesLinia = 32;

struct tKDVECLConfColumnesaReixa {
    std::array<int, kdNumColumnesLinia> Posicio{};   // grid column of each logical column, -1 unused
    std::array<int, kdNumColumnesLinia> Amplada{};   // width in pixels
    int ColumnesTotals = 0;
    int ColumnesVisibles = 0;                          // grid columns from here on are hidden
    QString TitolConfig1;
    QString TitolConfig2;
    QString TitolConfig12;
};

// Builds the layout from the side, the combined and the two variable codes (codes of
// DonaTipusVariables12 / DonaTipusVariable1 / DonaTipusVariable2) and the stock delivery-note
// mode. The title text and the meat-sector / sugared-drinks options come from the company of the
// thread; without a connected company (or a null thread) the title is empty and both are off.
void OmpleConfColumnesDocument(tEstatCompraVenda parCostat, int parCodi12, int parCodi1, int parCodi2,
                               bool parModeAlbaraStock, tKDVECLConfColumnesaReixa& parConf,
                               tZ72DadesDeThread* parThread = nullptr);

// The logical column placed at a grid column, -1 when none.
int DonaColumnaLogica(const tKDVECLConfColumnesaReixa& parConf, int parColumnaReixa);

// The variable codes a document of the side uses: outside invoices the delivery-note number and
// line-date meanings (codes 1 and 2) become 0; with no meaning at all the combined variable shows
// the supplier reference (code 1).
void AjustaTipusVariablesDocument(bool parEsFactura, int& parCodi12, int& parCodi1, int& parCodi2);
void DonaTipusVariablesDocument(tEstatCompraVenda parCostat, bool parEsFactura, int& parCodi12, int& parCodi1,
                                int& parCodi2, tZ72DadesDeThread* parThread);

// The salesman's V_SER_FAC when set and not blank, else the customer's C_SER_FAC.
void DonaSerieFacturaClientVenedor(const tZ72Opcions& parValors, QString& parSerie);
// The salesman's V_ALMACEN when set and not blank, else the customer's C_ALMACEN.
int DonaMagatzemClientVenedor(const tZ72Opcions& parValors);

namespace dal {
class Query;
}
// Text lines of a document (L_DESCRIP beginning with "#"): from the current row on, up to four
// consecutive ones, each as L_DESCRIP without the mark (29 characters) + L_ADIC1 (8) + L_ADIC2
// (3), in those fixed places, trailing blanks removed. Stops at the first other line; texts beyond the last one read keep their content. The
// query is left on the row after the last text line read.
void DonaDescripcioMultilinia(std::array<QString, 4>& parTextos, dal::Query& parLinies);
