/*
 * Gives the report code its shared vocabulary: enumerations for paper, bands, items, text and
 * barcodes, small records in centimetres or text, and conversions between centimetres and twips.
 * An enumeration that has a list in llnoms is tied to it by position, as the enumerator's value is
 * the index of its name. The order of declaration is therefore part of the contract with the
 * stored form, and for tLLTipoBanda it also decides where a new band is placed.
 */
#pragma once
// Enumerations and records shared by report documents, their file form, the run and the items.
#include <QStringList>

enum tLLImpressoraAUsar { tLLi_NoDefinida, tLLi_1, tLLi_2, tLLi_3, tLLi_Elaboracio1, tLLi_Elaboracio2, tLLi_Elaboracio3 };
enum tLLEstatProcesImpressio { tLLepi_Pendent, tLLepi_Processant, tLLepi_Finalitzat };
enum tLLFuentoModoTexto { tLL5cpi, tLL6cpi, tLL10cpi, tLL12cpi, tLL15cpi, tLL17cpi, tLL20cpi };
enum tLLTipusRecortarTexto { tLLRtSi, tLLRtNo, tLLRtAjustarFuente };
enum tLLSalta { tLLS_Primer, tLLS_Seguent, tLLS_TornaUltimAcceditPerPintarPeuGrup, tLLS_TornaUltimAcceditContinua };
enum tLLTipoCampoFormula { tLLtcpCaracter, tLLtcpNumerico, tLLtcpMonedaPrograma, tLLtcpFecha, tLLtcpHora, tLLtcpMemorandum };
enum tLLTipoSumaFormula { tLLTipoSumaFormulaNO, tLLTipoSumaFormulaGENERAL, tLLTipoSumaFormulaPAGINA, tLLTipoSumaFormulaGRUPO };
enum tLLEstiloLinea { tLLelSolido, tLLelTrazos, tLLelPuntos, tLLelTrazoPunto, tLLelTrazoPuntoPunto };
enum tLLOrientacionLinea { tLLolHorizontal, tLLolVertical, tLLolDiagonal, tLLolContraDiagonal };
enum tLLTipusDestiImpressio {
    tLLTDIImpressora, tLLTDIPreview, tLLTDIPreview1SolaFulla, tLLTDIExportPDF, tLLTDIExportXLS97,
    tLLTDIExportXLS97Titols, tLLTDIExportXLS, tLLTDIExportXLSTitols, tLLTDIExportCSV, tLLTDIExportTXT,
    tLLTDIExporSerialitzat, tLLTDIExportFacturae32, tLLTDIExportFacturae32sig
};
// With tLLTP_NoForzado the size comes from the output device, or is A4 when there is none; see
// tLLPapel.
enum tLLEnumPapelMedida { tLLTP_NoForzado, tLLTP_DefUsuario, tLLTP_DINA4, tLLTP_DINA5 };
// With tLLTO_NoForzado the device decides, and without a device the sheet is vertical.
enum tLLEnumPapelOrientacion { tLLTO_NoForzado, tLLTO_Vertical, tLLTO_Apaisado };
enum tLLRotacion { tLLr0, tLLr90, tLLr180, tLLr270 };
enum tLLAlineacion { tLLaIzquierda, tLLaDerecha, tLLaCentrado, tLLaJustificado };
enum tLLSaltaEF { tLLSEF_Primer, tLLSEF_Seguent, tLLSEF_TornaUltimAcceditPerPintarPeuGrup1,
                  tLLSEF_TornaUltimAcceditPerPintarPeuGrup2, tLLSEF_TornaUltimAcceditContinua };
// The enumerators run from the top of a report to its end, and AfegeixBanda compares them with <=
// to find the place of a new band. Moving one changes the order of bands in reports built
// afterwards, not just a number.
enum tLLTipoBanda { tLLTB_MembretePagina, tLLTB_InicioInforme, tLLTB_CabeceraPagina, tLLTB_CabeceraGrupo,
                    tLLTB_Detalle, tLLTB_PieGrupo, tLLTB_FinalInforme, tLLTB_PiePagina };
enum tLLBCalImprimirPerCanviGrup { tLLBCalImprimirPerCanviGrup_No, tLLBCalImprimirPerCanviGrup_Si_DespresPeus,
                                   tLLBCalImprimirPerCanviGrup_Si };
enum tLLResultatImprimirBanda { tllRIBSiImpresa, tllRIBSiImpresaPeroCalReimprimir, tLLRIBNoCalImprimir, tLLRIBNoHiQuebAFulla };
enum tLLFiguraForma { tLLfrcRectangulo, tLLfrcRectanguloRedondeado, tLLfrcCirculo };
enum tLLFiguraRelleno { tLLrrcTransparente, tLLrrcRelleno, tLLrrcLineasH, tLLrrcLineasV, tLLrrcLineasD1,
                        tLLrrcLineasD2, tLLrrcRejilla, tLLrrcRejillaD };
enum tLLtTipoCodigoBarras {
    tLLtcbEAN8, tLLtcbEAN13, tLLtcbEAN128, tLLtcbCode39Std, tLLtcbCode39Ext, tLLtcbCode93Std, tLLtcbCode93Ext,
    tLLtcbCode128, tLLtcbInterleaved25, tLLtcbInterleaved25Industrial, tLLtcbInterleaved25Matriz, tLLtcbCodabarr,
    tLLtcbUPCA, tLLtcbUPCE0, tLLtcbUPCE1, tLLtcbCodePostNet, tLLtcbPDF417, tLLtcbQR
};
enum tLLTipusGrafico { tLLtg_Histograma, tLLtg_Histograma_H, tLLtg_Tarta, tLLtg_Lineas };
enum tLLRTFRangoPaginasMembrete { tLLRTFRPM_Todas, tLLRTFRPM_1, tLLRTFRPM_2_N };

// The identifiers of an enumeration in declaration order, as the file form writes them.
namespace llnoms {
// Each call returns the same list, which lives as long as the program, so callers may keep its
// address, as the property tables do.
const QStringList& TipoBanda();
const QStringList& PapelMedida();
const QStringList& PapelOrientacion();
const QStringList& TipoCampo();
const QStringList& TipoSuma();
const QStringList& Rotacion();
const QStringList& Alineacion();
const QStringList& FuenteModoTexto();
const QStringList& RecortarTexto();
const QStringList& EstiloLinea();
const QStringList& OrientacionLinea();
const QStringList& FiguraForma();
const QStringList& FiguraRelleno();
const QStringList& TipoCodigoBarras();
const QStringList& TipoGrafico();
const QStringList& RangoPaginasMembrete();
// No enumeration in this header stands behind these names; they describe the Style of a font,
// which may hold several at once.
const QStringList& EstilsFont();  // set members: fsBold, fsItalic, fsUnderline, fsStrikeOut
}  // namespace llnoms

// The space of a page still free, in centimetres; TopCm grows down the sheet.
struct tLLTamanyPlana {
    // Items add their own LeftCm and TopCm to these to find where they are painted.
    double LeftCm = 0, TopCm = 0, WidthCm = 0, HeightCm = 0;
};

// A printer's unprintable margins.
struct tLLMargenesCm {
    double IzquierdoCm = 0, DerechoCm = 0, SuperiorCm = 0, InferiorCm = 0;
};

// One answer to a print-time question.
struct PreguntesList {
    qint32 NumInforme_o_FusioRTF = 0;
    qint32 NumRTFDinsFusioRTF = 0;
    QString PREGF_IdFormula;
    QString Valor;
};

// Centimetres to twips (1440 per inch), rounded to the nearest, and back.
int ConverteixCmATwips(double parCm);
// The way back does not undo the rounding: 21.0 cm becomes 11906 twips, which return as about
// 21.0009 cm.
double ConverteixTwipsACm(int parTwips);
