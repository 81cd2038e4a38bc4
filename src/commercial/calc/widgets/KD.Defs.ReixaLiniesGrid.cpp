/*
 * Describes the columns of a document's lines grid and fills its rows from stored lines. Columns
 * are handled by logical number, and the configuration's position table turns that into a grid
 * column, a negative position meaning that the column is absent. Filling a row writes its
 * quantity, discount and price as text first; the recalculation then reads those cells back and
 * writes net price and amount. The same recalculation therefore works on a row whose cells have
 * changed since. Options of the company are read only when the thread has a connected one, with
 * fixed fallbacks otherwise.
 */
#include "KD.Defs.ReixaLiniesGrid.h"

#include "KD.Defs.Funcions.FormulesCalcul.h"
#include "KD.Defs.ImportsLinia.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

#include <QDate>
#include <QTableView>

namespace {

// Removes blanks at the end only. Leading ones must stay, since in the combined text of both
// variables they hold the place of an empty first variable.
QString TreuBlancsDreta(QString text)
{
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

QString Text(const tKDFila& fila, const char* camp) { return fila.Valor(QString::fromLatin1(camp)).toString(); }

// A value kept with "." as decimal point, written in the grid's format; empty stays empty.
QString NumeroAmbPunt(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QString() : MonedaAText(TextAMonedaAmbPunt(t));
}

// Null gives an empty cell, whereas a stored zero is written as a number.
QString Moneda(const QVariant& valor) { return valor.isNull() ? QString() : MonedaAText(VariantAMoneda(valor)); }

QString Data(const QVariant& valor)
{
    const QDate d = valor.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Tests the pointer first, so a null thread counts as not connected. Reads of company options in
// this code are placed behind this check.
bool Connectada(tZ72DadesDeThread* thread) { return thread && EmpresaConnectada(thread); }

} // namespace

// Sets general defaults, then lets the logical column override them, and decides visibility last.
// Editable, Enabled, PintarZero, ColorFons, the titles and the widths are set just in the cases
// that need them, so the caller must pass properties in their initial state: values left from
// another cell would remain.
void DonaPropietatsCeldaLinia(tEstatCompraVenda parCostat, int parColumna, int /*parFila*/,
                              const tKDVECLConfColumnesaReixa& parConf, int parCodi12, bool parModeAlbaraStock,
                              tZ72GridPropietatsCelda& p, tZ72DadesDeThread* parThread)
{
    const int l = DonaColumnaLogica(parConf, parColumna);
    p.OrdConfColPosicio = l;
    p.Decimals = 0;
    p.Formatat = false;
    p.Tipus = tCaracter;
    p.EditorMajuscules = l == kdcCodi || l == kdcRefProveidor || l == kdcLot;
    const bool con = Connectada(parThread);
    // Without a connected company prices take 2 decimals and quantities none.
    const int decPreu = con ? DonaDecimalsPreu(parThread) : 2;
    const int decQuant = con ? DonaDecimalsQuantitat(parThread) : 0;
    const TColor inactiu = GLOB().InactiuFonsColor;
    const int ajuda = parCostat == eVenda ? 4200 : 4100;
    // Fills what the columns have in common. The help number adds the column's offset to the base
    // of the side: the price column gets 4200 + 36 = 4236 in sales and 4100 + 36 = 4136 in
    // purchases.
    auto posa = [&](const char* camp, int titol, tZ72TipusDada tipus, int longitud, int decimals, int mesAjuda) {
        p.CampTaula = QString::fromLatin1(camp);
        p.TitolNumIdioma = titol;
        p.Tipus = tipus;
        p.Longitud = longitud;
        p.Decimals = decimals;
        p.HelpContext = ajuda + mesAjuda;
    };
    // The computed amounts: amount, commission, profit.
    auto importCalculat = [&](const char* camp, int titol) {
        posa(camp, titol, tMoneda, 13, 2, 38);
        p.AmpladaAutomatica = true;
        p.PintarZero = false;
        p.Formatat = true;
        p.Editable = false;
        p.Enabled = false;
        p.ColorFons = inactiu;
    };
    switch (l) {
    case kdcCodi: posa("L_CODIGO", 39549, tCaracter, 13, 0, 30); break;
    // The long form has 60 places because a continuation line is joined to the first text after
    // padding that to 30.
    case kdcDescripcio:
        posa("L_DESCRIP", 39550, tCaracter,
             parCodi12 == topc12_DescripcioLlarga && !parModeAlbaraStock ? 60 : 30, 0, 31);
        break;
    case kdcTipusIva:
        posa("L_TIPO_IVA", 39552, tNumericPositiu, 1, 0, 33);
        p.AmpladaPixelsForcada = 23;
        break;
    case kdcDto: posa("L_DTO", 39553, tNumericPositiu, 2, 0, 34); break;
    case kdcQuantitat:
        // With decimals the length grows by them and one place more: 3 decimals give 8 + 3 = 11,
        // none gives 7.
        posa("L_CANTIDAD", 39554, tNumeric, decQuant ? 8 + decQuant : 7, decQuant, 35);
        p.AmpladaPixelsForcada = 87;
        p.NumericsNegatiusEnVermell = true;
        break;
    case kdcPreu:
        posa("L_P_UNIT", 39555, tMoneda, 12, decPreu, 36);
        p.PintarZero = false;
        p.Formatat = true;
        // This option changes the background alone; the price stays as editable as it was.
        if (con && OpcioActiva(parThread, QStringLiteral("I_MULTIDIV")))
            p.ColorFons = inactiu;
        break;
    // No table field stands behind the amount: CalculaImportsFilaReixa computes it from the row.
    // Commission and profit do have a field and are shown as stored.
    case kdcImport: importCalculat("", 39557); break;
    case kdcComissio: importCalculat("L_IMP_COM", 39587); break;
    case kdcBenefici: importCalculat("L_IMP_BEN", 39588); break;
    case kdcRefProveidor:
        posa("A_REF_PROV", 39551, tCaracter, 16, 0, 32);
        p.AmpladaPixelsForcada = 142;
        p.Editable = false;
        p.ColorFons = inactiu;
        break;
    case kdcNumFabricacio:
        posa("", 39565, tCaracter, 16, 0, 32);
        if (!con || !NumerosFabricacioActius(parThread))
            p.ColorFons = inactiu;
        break;
    case kdcResultatFormula:
        posa("", 39560, tNumeric, 8, 2, 32);
        p.PintarZero = false;
        p.ColorFons = inactiu;
        break;
    case kdcQuantitatFormula: posa("", 39561, tNumeric, 10, 0, 32); break;
    // Title number 0 goes with a title text taken from the configuration, as for the two separate
    // variables below.
    case kdcVariable12:
        posa("", 0, tCaracter, 16, 0, 32);
        p.TitolText = parConf.TitolConfig12;
        break;
    case kdcNumAlbara:
        posa("L_NUM_ALB", parModeAlbaraStock ? 39570 : 39558, tNumeric, 6, 0, 32);
        p.AmpladaPixelsForcada = 71;
        p.PintarZero = false;
        break;
    case kdcDataLinia: posa("L_FECH_DOC", parModeAlbaraStock ? 39571 : 39559, tData, 8, 0, 32); break;
    // The field depends on the side, and zeros are painted only with several warehouses active.
    // Otherwise the column is greyed, and OmpleFilaReixaLinia leaves its cells empty.
    case kdcMagatzem: {
        const bool multi = con && MultiMagatzemActiu(parThread);
        posa(parCostat == eVenda ? "L_ALMACEN_S" : "L_ALMACEN_E", 39562, tNumeric, 2, 0, 32);
        p.AmpladaPixelsForcada = 71;
        p.PintarZero = multi;
        if (!multi)
            p.ColorFons = inactiu;
        break;
    }
    // L_ADIC1 also serves the first variable and its amount, and L_ADIC2 is shared in the same
    // way. Which meaning applies depends on the logical column configured, so a change to one of
    // these fields touches several cases.
    case kdcCaixes: {
        const bool caixes = con && QuantitatCaixesActiva(parThread);
        posa("L_ADIC1", 39563, tNumeric, 3, 0, 32);
        p.AmpladaPixelsForcada = 50;
        p.PintarZero = caixes;
        if (!caixes)
            p.ColorFons = inactiu;
        break;
    }
    case kdcVariable1:
        posa("L_ADIC1", 0, tCaracter, 8, 0, 32);
        p.TitolText = parConf.TitolConfig1;
        break;
    case kdcVariable2:
        posa("L_ADIC2", 0, tCaracter, 8, 0, 32);
        p.TitolText = parConf.TitolConfig2;
        break;
    // Has no field of its own: the row filling takes the value from L_ADIC1 or L_ADIC2, according
    // to the kind of each variable.
    case kdcImpostEspecial:
        posa("", con && ImpostSucreActiu(parThread) ? 39213 : 39566, tMoneda, 8, decPreu, 32);
        p.PintarZero = false;
        p.ColorFons = inactiu;
        break;
    case kdcImportVariable1:
        posa("L_ADIC1", 39568, tMoneda, 8, decPreu, 32);
        p.PintarZero = false;
        break;
    case kdcValorVariable2:
        posa("L_ADIC2", 39569, tNumeric, 8, 4, 32);
        p.PintarZero = false;
        break;
    case kdcImportVariable2:
        posa("L_ADIC2", 39567, tMoneda, 8, decPreu, 32);
        p.PintarZero = false;
        p.ColorFons = inactiu;
        break;
    case kdcLot: posa("L_ADIC2", 39573, tCaracter, 13, 0, 32); break;
    case kdcSenseSignificat:
        posa("", 0, tCaracter, 8, 0, 32);
        p.TitolText.clear();
        p.ColorFons = inactiu;
        break;
    case kdcDataLot: posa("Z_FECHA", 39574, tData, 8, 0, 32); break;
    case kdcPreuAmbDescompte:
        posa("", 39556, tMoneda, 12, decPreu, 37);
        p.PintarZero = false;
        p.Formatat = true;
        p.Editable = false;
        p.Enabled = false;
        p.ColorFons = inactiu;
        break;
    // These three are hidden below, so they get just the field name and keep the general defaults
    // for the rest.
    case kdcSeccio: p.CampTaula = QStringLiteral("L_SECCION"); break;
    case kdcAtributs: p.CampTaula = QStringLiteral("L_ATTR"); break;
    case kdcPreuGuardat: p.CampTaula = QStringLiteral("L_P_UNIT"); break;
    default: break;
    }
    // Runs after the switch so that it overrides every case. It can only hide: a visible column
    // keeps the value the caller passed. A negative logical number means a grid column with no
    // meaning assigned.
    if (l < 0 || l == kdcSeccio || l == kdcDescripcioEditable || l == kdcAtributs || l == kdcPreuGuardat
        || parColumna >= parConf.ColumnesVisibles)
        p.Visible = false;
}

// Takes its input from the texts of the cells, not from a stored line, so quantity, price and
// discount must already be in the row.
void CalculaImportsFilaReixa(tZ72StringGrid& parReixa, int parFila, int parTarifa, Money parDtoGeneral,
                             const tKDVECLConfColumnesaReixa& parConf, tEstatCompraVenda parCostat,
                             tZ72DadesDeThread* parThread)
{
    const auto& pos = parConf.Posicio;
    // An absent column reads as empty text and ignores writes, so a configuration without, say, a
    // discount column needs no special case.
    auto cela = [&](int logica) { return pos[logica] >= 0 ? parReixa.Cells(pos[logica], parFila) : QString(); };
    auto posa = [&](int logica, const QString& valor) {
        if (pos[logica] >= 0)
            parReixa.SetCells(pos[logica], parFila, valor);
    };
    // Without a code just the two computed cells are cleared; the others keep their text.
    if (cela(kdcCodi).isEmpty()) {
        posa(kdcPreuAmbDescompte, QString());
        posa(kdcImport, QString());
        return;
    }
    // Purchases use -1 whatever tariff the caller gives.
    const int tarifa = parCostat == eVenda ? parTarifa : -1;
    const Money dto = TextAMoneda(cela(kdcDto));
    const Money preu = TextAMoneda(cela(kdcPreu));
    posa(kdcPreuAmbDescompte, MonedaAText(CalculaPreuAmbDescompte(tarifa, parThread, preu, dto, parDtoGeneral)));
    // Starts again from the unit price and both discounts instead of the net price cell, so the
    // way that cell is written does not affect the amount.
    posa(kdcImport, MonedaAText(CalculaImportLinia(tarifa, TextAMoneda(cela(kdcQuantitat)), preu, dto, parDtoGeneral)));
}

void OmpleFilaReixaLinia(tZ72StringGrid& parReixa, const tKDFila& parLinia, const tKDVECLConfColumnesaReixa& parConf,
                         const QString& parNumero, int parTarifa, Money parDtoGeneral, tEstatCompraVenda parCostat,
                         int parCodi12, tZ72DadesDeThread* parThread)
{
    const auto& pos = parConf.Posicio;
    // A continuation line extends the last row's description.
    if (parCodi12 == topc12_DescripcioLlarga && parReixa.RowCount() > 0
        && Text(parLinia, "L_USUARIO").trimmed() == QLatin1String("~")) {
        const int ultima = parReixa.RowCount() - 1;
        parReixa.SetCells(pos[kdcDescripcio], ultima,
                          parReixa.Cells(pos[kdcDescripcio], ultima).leftJustified(30, u' ')
                              + Text(parLinia, "L_DESCRIP"));
        return;
    }
    // Painting is off until the end of the function, so a return added in between must turn it
    // back on.
    QTableView* vista = parReixa.Site();
    if (vista)
        vista->setUpdatesEnabled(false);
    const int f = parReixa.RowCount();
    parReixa.SetRowCount(f + 1);
    auto posa = [&](int logica, const QString& valor) {
        if (pos[logica] >= 0)
            parReixa.SetCells(pos[logica], f, valor);
    };
    const QString adic1 = Text(parLinia, "L_ADIC1");
    const QString adic2 = Text(parLinia, "L_ADIC2");
    // The first variable fills 8 places before the second: "AB" and "C" give "AB", six blanks and
    // "C". With an empty second variable the padding is cut again.
    const QString combinada = TreuBlancsDreta(adic1.leftJustified(8, u' ') + adic2);
    const QString codi = TreuBlancsDreta(Text(parLinia, "L_CODIGO"));
    const QString descripcio = Text(parLinia, "L_DESCRIP");
    posa(kdcCodi, codi);
    posa(kdcDescripcio, descripcio);
    posa(kdcQuantitat, Moneda(parLinia.Valor(QStringLiteral("L_CANTIDAD"))));
    posa(kdcVariable12, combinada);
    posa(kdcVariable1, adic1);
    posa(kdcVariable2, adic2);
    posa(kdcAtributs, Text(parLinia, "L_ATTR"));
    // Code "0" is not an article, so it gets no reference or formula, yet it is not empty either:
    // the block below still gives it VAT type, price and amounts.
    const bool ambArticle = !codi.isEmpty() && codi != QLatin1String("0");
    if (ambArticle) {
        const QString descArticle = Text(parLinia, "A_DESCRIP");
        // Marks the row with "S" when the article has a blank description or one with an
        // underscore.
        posa(kdcDescripcioEditable,
             descArticle.trimmed().isEmpty() || descArticle.contains(u'_') ? QStringLiteral("S") : QString());
        posa(kdcRefProveidor, TreuBlancsDreta(Text(parLinia, "A_REF_PROV")));
        if (parCodi12 == topc12_FormulesCalcul) {
            const char* campFormula = parCostat == eVenda ? "S_FORCAN" : "S_FOCCAN";
            // The formula field is looked for first, because the query behind the line may not
            // bring it; without it the formula is empty and no quantity is calculated.
            const QString formula = parLinia.TeCamp(QString::fromLatin1(campFormula)) ? Text(parLinia, campFormula)
                                                                                      : QString();
            QString resultat;
            AvaluaExpressioDescripcio(descripcio, formula, resultat);
            posa(kdcResultatFormula, resultat);
            // Read back from the row, so the quantity and both variables must have been written
            // above. If the quantity column is absent, the text is empty and the calculation is
            // skipped.
            const QString quantitat = pos[kdcQuantitat] >= 0 ? parReixa.Cells(pos[kdcQuantitat], f) : QString();
            if (!quantitat.trimmed().isEmpty() && !formula.trimmed().isEmpty()) {
                const QString v1 = pos[kdcVariable1] >= 0 ? parReixa.Cells(pos[kdcVariable1], f) : QString();
                const QString v2 = pos[kdcVariable2] >= 0 ? parReixa.Cells(pos[kdcVariable2], f) : QString();
                dal::Connection* connexio = Connectada(parThread) ? &parThread->ConnexioEmpresa() : nullptr;
                posa(kdcQuantitatFormula,
                     MonedaAText(CalculaQuantitatFormula(parCostat == eVenda ? 0 : 1, codi, parNumero, descripcio, v2,
                                                         v1, quantitat, quantitat, formula, false, connexio)));
            }
        }
    } else {
        posa(kdcRefProveidor, QString());
        posa(kdcDescripcioEditable, QString());
    }
    if (!codi.isEmpty()) {
        posa(kdcTipusIva, Text(parLinia, "L_TIPO_IVA").trimmed());
        const QVariant dto = parLinia.Valor(QStringLiteral("L_DTO"));
        // When the whole part is zero the cell stays empty, and the calculation below reads it as
        // it stands.
        if (!dto.isNull() && PartEnteraDescompte(VariantAMoneda(dto)) != 0)
            posa(kdcDto, MonedaAText(VariantAMoneda(dto)));
        const QString preu = Moneda(parLinia.Valor(QStringLiteral("L_P_UNIT")));
        posa(kdcPreu, preu);
        // Keeps the stored price in a hidden column beside the one shown.
        posa(kdcPreuGuardat, preu);
        // Must come after quantity, discount and price, whose cells it reads.
        CalculaImportsFilaReixa(parReixa, f, parTarifa, parDtoGeneral, parConf, parCostat, parThread);
        posa(kdcComissio, Moneda(parLinia.Valor(QStringLiteral("L_IMP_COM"))));
        posa(kdcBenefici, Moneda(parLinia.Valor(QStringLiteral("L_IMP_BEN"))));
    } else if (pos[kdcTipusIva] >= 0) {
        // A text line keeps only what is left of the VAT-type column.
        for (int c = pos[kdcTipusIva] + 1; c < parReixa.ColCount(); ++c)
            parReixa.SetCells(c, f, QString());
    }
    // From here on the cells are written after a text line has been cleared, so such a line still
    // gets these values even in columns to the right of the VAT type.
    const QVariant albara = parLinia.Valor(QStringLiteral("L_NUM_ALB"));
    posa(kdcNumAlbara, albara.isNull() || albara.toInt() == 0 ? QString() : QString::number(albara.toInt()));
    posa(kdcSeccio, Text(parLinia, "L_SECCION").trimmed());
    posa(kdcDataLinia, Data(parLinia.Valor(QStringLiteral("L_FECH_DOC"))));
    posa(kdcNumFabricacio, combinada);
    posa(kdcCaixes, NumeroAmbPunt(adic1));
    {
        QString impost;
        // The first variable has precedence: the second is consulted only when the first is of
        // neither kind. Without the column or a connected company the cell is left empty.
        if (pos[kdcImpostEspecial] >= 0 && Connectada(parThread)) {
            const int costat = parCostat == eVenda ? 0 : 1;
            const int c1 = DonaTipusVariable1(costat, parThread);
            const int c2 = DonaTipusVariable2(costat, parThread);
            if (c1 == topc1_SubCarnics || c1 == topc1_BegudesEnsucrades)
                impost = NumeroAmbPunt(adic1);
            else if (c2 == topc2_SubCarnics || c2 == topc2_BegudesEnsucrades)
                impost = NumeroAmbPunt(adic2);
        }
        posa(kdcImpostEspecial, impost);
    }
    // The same two texts go to each column that may show them; those without a position are
    // skipped.
    posa(kdcImportVariable1, NumeroAmbPunt(adic1));
    posa(kdcValorVariable2, NumeroAmbPunt(adic2));
    posa(kdcImportVariable2, NumeroAmbPunt(adic2));
    posa(kdcLot, adic2);
    // The lot date is optional in the query, hence the test for the field before its value is
    // read.
    posa(kdcDataLot, parLinia.TeCamp(QStringLiteral("Z_FECHA")) ? Data(parLinia.Valor(QStringLiteral("Z_FECHA")))
                                                                 : QString());
    if (pos[kdcMagatzem] >= 0) {
        const QVariant m = parLinia.Valor(parCostat == eVenda ? QStringLiteral("L_ALMACEN_S")
                                                              : QStringLiteral("L_ALMACEN_E"));
        posa(kdcMagatzem, Connectada(parThread) && MultiMagatzemActiu(parThread) && !m.isNull()
                              ? QString::number(m.toInt())
                              : QString());
    }
    // Written a second time because the clearing of a text line may have emptied it.
    posa(kdcAtributs, Text(parLinia, "L_ATTR"));
    if (vista)
        vista->setUpdatesEnabled(true);
}
