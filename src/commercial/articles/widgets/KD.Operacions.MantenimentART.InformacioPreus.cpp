// The article window: the information panel, the descriptions and the price fields with their margins.
#include "KD.Operacions.MantenimentART.h"

#include "KD.Defs.Articles.h"
#include "KD.Defs.Funcions.h"
#include "KD.Operacions.MantenimentART.Codis.h"
#include "KD.Operacions.MantenimentART.Preus.h"
#include "KD.Operacions.MantenimentART.Regles.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "KD.Tractaments.Articles.KDTCCR.h"
#include "KD.Tractaments.Articles.TallesColors.h"
#include "KD.Tractaments.KDARAP.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.MemoEx.h"
#include <QScrollBar>
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.Preg.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.Acces.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDomDocument>
#include <QKeyEvent>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>
#include "KD.Operacions.MantenimentART.Intern.h"

using namespace KDARMFIntern;

// --- Information panel and descriptions ----------------------------------------------------------------

void TKDARMF::PreparaReixaInformativa()
{
    // The column count has to be set before the titles are written, because
    // PosaTitolsReixaInformativa only writes the third column's heading when ColCount() is above
    // 2. With I_CAN_CAJ there are a title column and two value columns, otherwise just one value
    // column.
    ReixaInformativa->setEnabled(false);
    ReixaInformativa->SetColCount(EsOpcio("I_CAN_CAJ") ? 3 : 2);
    PosaTitolsReixaInformativa();
    ReixaInformativa->AplicaColWidthsiTitols();
    ColocaControls();
}

// Titles run down column 0, one per row, and the text number is 33041 plus the row: row 2 asks for
// text 33043, with "Entradas año" as its default. MostraPanellsInformacio reads rows 2 and 4 by
// fixed position, so reordering this array means changing it too.
void TKDARMF::PosaTitolsReixaInformativa()
{
    static const char* const titols[] = {"P.C. Medio", "Existencias", "Entradas año", "Entradas pend.", "Salidas año",
                                         "Salidas pend.", "Último mov."};
    for (int r = 0; r < 7; ++r)
        ReixaInformativa->SetCells(0, r, Text(33041 + r, titols[r]));
    if (ReixaInformativa->ColCount() > 2)
        ReixaInformativa->SetCells(2, 0, Text(33119, "Cajas"));
}

void TKDARMF::BuidaReixaInformativa()
{
    // Column 0 holds the row titles, so clearing starts at column 1. Cell (2, 0) is skipped
    // because it holds the "Cajas" heading, not a value.
    for (int c = 1; c < ReixaInformativa->ColCount(); ++c)
        for (int r = 0; r < ReixaInformativa->RowCount(); ++r)
            if (!(c == 2 && r == 0))
                ReixaInformativa->SetCells(c, r, QString());
}

// A description made only of blanks counts as empty. With no article loaded the answer is false.
bool TKDARMF::TeDescripcionsMultilinia() const
{
    if (!DadesArticle())
        return false;
    for (const QString& l : DadesArticle()->DescMultiliniesIdiomes)
        if (!l.trimmed().isEmpty())
            return true;
    return false;
}

void TKDARMF::MostraReixaIdiomes()
{
    // The grid needs Idiomes on and Multilinia off, while MostraMemoMultilinia needs Multilinia
    // on, so the two are never both shown for the same article. Existing text is enough to show
    // it; otherwise the button must have been pressed.
    const bool visible = DadesArticle() && DadesArticle()->Opcions.Idiomes && !DadesArticle()->Opcions.Multilinia &&
                         (fBotoMultiliniaIdiomaPolsat || TeDescripcionsMultilinia());
    // isVisibleTo ignores whether the panel itself is on screen, so the comparison also works
    // while the window is still hidden. The layout is redone only on a real change.
    const bool canvi = ReixaIdiomes->isVisibleTo(PanellPrincipal) != visible;
    ReixaIdiomes->setVisible(visible);
    LReixaIdiomes->setVisible(visible);
    ReixaIdiomes->setEnabled(TeDretModificar());
    if (canvi)
        ColocaControls();
}

// Entering the memo turns a displayed record into one being modified, but an addition or a
// modification in progress keeps its state. The position is recorded even when the user has no
// right to modify.
void TKDARMF::EntraAMemoMultilinia()
{
    if (TeDretModificar() && fEstat != etAlta && fEstat != etModificant) {
        SetEstat(etModificant);
        RefrescaBotonera();
    }
    fKDPosicio = poKDART_MemoMultilinia;
}

void TKDARMF::MostraMemoMultilinia()
{
    const bool visible = DadesArticle() && DadesArticle()->Opcions.Multilinia &&
                         (fBotoMultiliniaIdiomaPolsat || TeDescripcionsMultilinia());
    const bool canvi = MemoMultilinia->isVisibleTo(PanellPrincipal) != visible;
    MemoMultilinia->setVisible(visible);
    LMemoMultilinia->setVisible(visible);
    MemoMultilinia->setEnabled(TeDretModificar());
    if (canvi)
        ColocaControls();
}

void TKDARMF::MostraPanellsInformacio()
{
    const bool registre = fEstat == etModificant || fEstat == etMostra;
    const bool acces = NivellAccesOperacio(kOpImatgesInfo) != AcNingun;
    // The amounts are read back from the text in the grid, so the grid must be filled before this
    // runs. A zero yearly total hides its panel, as do a lack of access and any state other than
    // etModificant or etMostra.
    PanellInfoEntradaAny->setVisible(registre && acces && !TextAMoneda(ReixaInformativa->Cells(1, 2)).isZero());
    PanellInfoSortidaAny->setVisible(registre && acces && !TextAMoneda(ReixaInformativa->Cells(1, 4)).isZero());
}

// --- Price fields ----------------------------------------------------------------------------------------

void TKDARMF::AjustaDecimalsPreus()
{
    // The company's price decimals need an open company; without one, 2 is used. The maximum
    // length grows with them, so 2 decimals allow 10 characters and 4 allow 12.
    const int d = EmpresaOberta() ? DonaDecimalsPreu(Principal()) : 2;
    for (tZ72Edit* e : {P_COMPRA, P_VENTA1, P_VENTA2, P_VENTA3, DEFINIBLE}) {
        e->SetMaxLength(d + 8);
        e->LongitudDecimals = d;
    }
}

// Fills the combo and, in parallel, the list of codes stored for each entry. Both must keep the
// same order and length, because other methods use currentIndex() to look up the code in
// ItemsFitxer().
void TKDARMF::OmpleTipusIva()
{
    TIPO_IVA->clear();
    QStringList valors;
    TIPO_IVA->addItem(QStringLiteral("0. ") + Text(33050, "Exento"));
    valors << QStringLiteral("0");
    for (int n = 1; n <= 3; ++n) {
        const Money iva = EmpresaOberta() ? DonaPercentatgeIva(n - 1, Principal()) : Money();
        QString pct = MonedaAText(ArrodoneixMoneda(1, iva)).trimmed();
        // Trailing zeros are removed only after a decimal separator; without this check "10" would
        // become "1". With a comma as separator, "5,20" becomes "5,2", and "21,00" becomes "21,"
        // and then "21".
        if (pct.contains(DonaSeparadorDecimal())) {
            while (pct.endsWith(u'0'))
                pct.chop(1);
            if (pct.endsWith(DonaSeparadorDecimal()))
                pct.chop(1);
        }
        TIPO_IVA->addItem(QString::number(n) + QStringLiteral(". ") + Text(33051, "IVA ") + pct + QStringLiteral(" %"));
        valors << QString::number(n);
    }
    TIPO_IVA->SetItemsFitxer(valors);
}

void TKDARMF::PosaTitolPreuDefinible()
{
    int tag = 33020;
    // The order is a priority: when several options are active, the first one in the chain decides
    // the title.
    if (EsOpcio("I_S_CARNIC"))
        tag = 33021;
    else if (EsOpcio("I_AZUCAR"))
        tag = 33009;
    else if (EsOpcio("I_P_VERDE"))
        tag = 33022;
    else if (EsOpcio("I_MULTIDIV"))
        tag = 33023;
    else if (EsOpcio("I_CANONDIG") && GLOB().Programa() != QLatin1String("QUORVA"))
        tag = 33197;
    PosaTag(LDEFINIBLE, tag);
    static const std::pair<int, const char*> defectes[] = {{33020, "Precio Defini&ble"}, {33021, "Tasa cárnica"},
                                                           {33009, "Impuesto bebidas"}, {33022, "Punto verde"},
                                                           {33023, "Precio divisa"}, {33197, "Canon digital"}};
    for (const auto& [id, text] : defectes)
        if (id == tag)
            LDEFINIBLE->setText(Text(id, text));
    // The label is resized last so that it fits the text just assigned.
    LDEFINIBLE->adjustSize();
}

// Shows in parMarge the margin of one sale price, worked out from what is currently typed in the
// fields. Any field other than P_VENTA1 or P_VENTA2 is treated as level 3.
void TKDARMF::CalculaMargePreu(tZ72Edit* parPreu, tZ72Label* parMarge)
{
    const int nivell = parPreu == P_VENTA1 ? 1 : parPreu == P_VENTA2 ? 2 : 3;
    // The code comes from the stored values, not the visible text; -1 means that no VAT type is
    // selected.
    const int tipus = TIPO_IVA->currentIndex() >= 0 ? TIPO_IVA->ItemsFitxer().value(TIPO_IVA->currentIndex()).toInt() : -1;
    const Money preu = TextAMoneda(parPreu->TextSenseFormat());
    // Users without access to the purchase price get no margin either, since price and margin
    // together would reveal the cost.
    if (preu.isZero() || NivellAccesOperacio(kOpPreuCompra) == AcNingun || !EmpresaOberta()) {
        parMarge->clear();
        return;
    }
    const Money net = PreuNetPerMarge(Principal(), nivell, tipus, preu);
    const std::optional<Money> m =
        MargePreuVenda(nivell, net, TextAMoneda(P_COMPRA->TextSenseFormat()), TextAMoneda(DTO_PV2->TextSenseFormat()));
    parMarge->setText(m ? TextMargePreu(nivell, *m) : QString());
}

void TKDARMF::CalculaMarges()
{
    CalculaMargePreu(P_VENTA1, PRV1);
    CalculaMargePreu(P_VENTA2, PRV2);
    CalculaMargePreu(P_VENTA3, PRV3);
}

// Collects the values on screen, saved or not, into a map keyed by field name. ProposaPreu hands
// it to the formulas. The map is empty if there is no thread data or KDART is not among its
// tables.
QVariantMap TKDARMF::CarregaCacheART()
{
    QVariantMap cache;
    tZ72DadesDeThread* t = Principal();
    if (!t)
        return cache;
    const int i = t->QuinaTaulaEs(QStringLiteral("KDART"));
    if (i < 0)
        return cache;
    const tZ72DefinicioCamps& camps = t->Taules.at(size_t(i)).DefCamps;
    for (QObject* o : vLlistaObj) {
        QString camp, text;
        if (auto* e = qobject_cast<tZ72Edit*>(o)) {
            camp = e->CampTaula;
            text = e->TextSenseFormat();
        } else if (auto* p = qobject_cast<tZ72Preg*>(o)) {
            camp = p->CampTaula();
            text = p->TextSenseFormat();
        } else if (auto* c = qobject_cast<tZ72ComboBox*>(o)) {
            camp = c->CampTaula;
            // A combo contributes its stored code, or an empty text when nothing is selected.
            text = c->currentIndex() >= 0 ? c->ItemsFitxer().value(c->currentIndex()) : QString();
        } else {
            continue;
        }
        const tZ72DefinicioCamp* def = nullptr;
        // Names are compared without regard to case, but the map key uses the table's own
        // spelling. Controls whose field is not in the table are left out.
        for (int k = 0; k < camps.Count(); ++k)
            if (camps.Items(k) && camps.Items(k)->NomCamp.compare(camp, Qt::CaseInsensitive) == 0)
                def = camps.Items(k);
        if (!def)
            continue;
        switch (def->Tipus) {
        case tNumeric:
        case tNumericPositiu:
        case tMoneda:
        case tSubcompte:
            // The field's decimals choose the type: with decimals the value goes in as Money, with
            // none as an integer, even for tMoneda.
            cache.insert(def->NomCamp, def->Decimals > 0 ? QVariant::fromValue(TextAMoneda(text)) : QVariant(TextAEnter(text)));
            break;
        default:
            cache.insert(def->NomCamp, text);
            break;
        }
    }
    return cache;
}

// Proposes a price only while adding an article, using the values on screen. If the calculation
// returns false, the field keeps its text.
void TKDARMF::ProposaPreu(tZ72Edit* parPreu)
{
    if (fEstat != etAlta || !DadesArticle())
        return;
    const QVariantMap cache = CarregaCacheART();
    bool pc = parPreu == P_COMPRA, pv1 = parPreu == P_VENTA1, pv2 = parPreu == P_VENTA2, pv3 = parPreu == P_VENTA3;
    Money rpc, rpv1, rpv2, rpv3;
    if (!DadesArticle()->CalculaPreusSegonsFormulesCalcul(false, cache, pc, pv1, pv2, pv3, rpc, rpv1, rpv2, rpv3))
        return;
    // Testing both the flag and the field means that only the field asked for can be written.
    if (pc && parPreu == P_COMPRA)
        parPreu->SetTextSenseFormat(MonedaAText(rpc).trimmed());
    else if (pv1 && parPreu == P_VENTA1)
        parPreu->SetTextSenseFormat(MonedaAText(rpv1).trimmed());
    else if (pv2 && parPreu == P_VENTA2)
        parPreu->SetTextSenseFormat(MonedaAText(rpv2).trimmed());
    else if (pv3 && parPreu == P_VENTA3)
        parPreu->SetTextSenseFormat(MonedaAText(rpv3).trimmed());
}

void TKDARMF::RecalculaPreusSegonsFormules()
{
    if (!DadesArticle())
        return;
    bool pc = true, pv1 = true, pv2 = true, pv3 = true;
    Money rpc, rpv1, rpv2, rpv3;
    // Unlike ProposaPreu, this asks for all four prices and passes an empty map instead of the
    // screen values. On failure a message appears only if ErrorSatellits has text.
    if (!DadesArticle()->CalculaPreusSegonsFormulesCalcul(true, QVariantMap(), pc, pv1, pv2, pv3, rpc, rpv1, rpv2, rpv3)) {
        if (!DadesArticle()->ErrorSatellits.isEmpty())
            MostraMissatge(DadesArticle()->ErrorSatellits, mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    if (Mou(t40MRM_RegActual))
        TZ72MANTRF::SetPosicio(poMRBotons);
}

// Reads the number typed in the focused field as a margin and replaces it with the price that
// gives that margin over P_COMPRA. It beeps and changes nothing if the focus is not on a tZ72Edit
// or no price can be obtained.
void TKDARMF::CalculaPreuDesDeMarge()
{
    auto* e = qobject_cast<tZ72Edit*>(QApplication::focusWidget());
    if (!e) {
        QApplication::beep();
        return;
    }
    const std::optional<Money> preu = PreuDesDeMarge(TextAMoneda(e->TextSenseFormat()), TextAMoneda(P_COMPRA->TextSenseFormat()));
    if (!preu) {
        QApplication::beep();
        return;
    }
    Money resultat = *preu;
    // Level 0 stands for any field other than the three sale prices; it gets neither VAT nor a
    // margin label.
    const int nivell = e == P_VENTA1 ? 1 : e == P_VENTA2 ? 2 : e == P_VENTA3 ? 3 : 0;
    const int tipus = TIPO_IVA->currentIndex() >= 0 ? TIPO_IVA->ItemsFitxer().value(TIPO_IVA->currentIndex()).toInt() : -1;
    // VAT is added only when this level's tariff carries prices with VAT, and it needs a selected
    // type and an open company. It goes in before rounding.
    if (nivell > 0 && tipus >= 0 && EmpresaOberta() && PreuAmbIvaSegonsTarifa(nivell, Principal())) {
        resultat = ArrodoneixMoneda(4, AfegeixIvaEmpresa(NormalitzaTipusIva(tipus), Principal(), resultat));
    }
    e->SetTextSenseFormat(MonedaAText(resultat).trimmed());
    // This must follow the assignment above, because CalculaMargePreu reads the price back from
    // the field.
    if (nivell == 1)
        CalculaMargePreu(P_VENTA1, PRV1);
    else if (nivell == 2)
        CalculaMargePreu(P_VENTA2, PRV2);
    else if (nivell == 3)
        CalculaMargePreu(P_VENTA3, PRV3);
}
