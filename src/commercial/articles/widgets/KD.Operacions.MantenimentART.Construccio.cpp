// The article window: building its pages, their captions and their layout.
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

// Builds the controls of the main panel with fixed coordinates: general data at the left, prices
// at the right, warehouse and comment below, then the information grid and the two kinds of long
// description. Each editor is tied to its table column by name. ColocaControls later moves the
// grid and the descriptions, so their positions here are provisional.
void TKDARMF::CreaPaginaPrincipal()
{
    QWidget* p = PanellPrincipal;
    const int h = Codi->height();
    Codi->CampTaula = QStringLiteral("A_CODIGO");
    Codi->SetTipus(tCaracter);
    // One more than the code holds, for the "*" of an EAN typed without its check digit.
    Codi->SetMaxLength(14);
    // The field's length stays at the 13 characters of the column while the editor accepts one
    // more; the two values are different on purpose and must not be made equal.
    Codi->Longitud = 13;
    Codi->Majuscules = true;
    Descrip->CampTaula = QStringLiteral("A_DESCRIP");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(30);
    Descrip->Longitud = 30;
    Descrip->resize(250, h);
    PosaTag(LabelCodi, 2441);
    PosaTag(LabelDescrip, 2442);

    // Captions start at xl, editors at xe, and each row is 27 pixels below the last: section at
    // 76, supplier at 103, reference at 130, and so on down to the two variables at 211.
    constexpr int xl = 13, xe = 149, pas = 27;
    int y = 76;
    LSECCION = NouLabel(p, "LSECCION", 2443, "&Sección");
    LSECCION->move(xl, y + 2);
    SECCION = new tZ72Preg(p);
    SECCION->setObjectName(QStringLiteral("SECCION"));
    SECCION->SetTipus(tZ72PregKDSEC);
    SECCION->SetCampTaula(QStringLiteral("A_SECCION"));
    SECCION->SetTipusInicialitzacio(tZ72iCap);
    SECCION->move(xe, y);
    SECCION->RecolocaComponents(200);
    // The check is handed to a method of the window. The text goes by reference, so the validation
    // can rewrite what was typed.
    SECCION->OnValida = [this](tZ72Preg*, QString& text, bool missatges) { return SECCIONValida(text, missatges); };
    // Its Enter, Tab and exit are looked at first: a section the file lacks is explained here.
    SECCION->Editor()->installEventFilter(this);
    LNumDep = NouLabel(p, "LNumDep", 33040, "Departamento");
    NumDep = new tZ72Descripcio(p);
    NumDep->setObjectName(QStringLiteral("NumDep"));
    LNumDep->move(xe + 210, y + 2);
    // The value is placed from the right edge of its caption, so the caption must already have its
    // text and size. The currency next to the supplier is placed in the same way.
    NumDep->setGeometry(LNumDep->geometry().right() + 6, y, 30, h);
    y += pas;
    LPROVEED = NouLabel(p, "LPROVEED", 2444, "Pro&veedor");
    LPROVEED->move(xl, y + 2);
    PROVEED = new tZ72Preg(p);
    PROVEED->setObjectName(QStringLiteral("PROVEED"));
    PROVEED->SetTipus(tZ72PregKDPRO);
    PROVEED->SetCampTaula(QStringLiteral("A_PROVEED"));
    PROVEED->SetTipusInicialitzacio(tZ72iCap);
    PROVEED->move(xe, y);
    PROVEED->RecolocaComponents(300);
    LDivisa = NouLabel(p, "LDivisa", 33019, "Divisa");
    DDivisa = new tZ72Descripcio(p);
    DDivisa->setObjectName(QStringLiteral("DDivisa"));
    LDivisa->move(xe + 230, y + 2);
    DDivisa->setGeometry(LDivisa->geometry().right() + 6, y, 60, h);
    y += pas;
    LREF_PROV = NouLabel(p, "LREF_PROV", 2445, "Re&fª. Proveedor");
    LREF_PROV->move(xl, y + 2);
    REF_PROV = NouEdit(p, "REF_PROV", "A_REF_PROV", tCaracter, 16, 0, QRect(xe, y, 150, h));
    REF_PROV->Majuscules = true;
    REF_PROV->OnValida = [this](tZ72Edit*, QString& text, bool missatges) { return REF_PROVValida(text, missatges); };
    y += pas;
    LDESCRIP2 = NouLabel(p, "LDESCRIP2", 2446, "D&escripción 2");
    LDESCRIP2->move(xl, y + 2);
    DESCRIP2 = NouEdit(p, "DESCRIP2", "A_DESCRIP2", tCaracter, 20, 0, QRect(xe, y, 180, h));
    y += pas;
    LTIPO_IVA = NouLabel(p, "LTIPO_IVA", 2447, "&Tipo IVA");
    LTIPO_IVA->move(xl, y + 2);
    TIPO_IVA = new tZ72ComboBox(p);
    TIPO_IVA->setObjectName(QStringLiteral("TIPO_IVA"));
    TIPO_IVA->CampTaula = QStringLiteral("A_TIPO_IVA");
    TIPO_IVA->setGeometry(xe, y, 180, h);
    y += pas;
    LVar1 = NouLabel(p, "LVar1", 2448, "Variable 1");
    LVar1->move(xl, y + 2);
    // The two variables share one row: the first editor is at 149, the second caption at 259 and
    // its editor at 359.
    CAMPVAR1 = NouEdit(p, "CAMPVAR1", "A_CAMPVAR1", tCaracter, 8, 0, QRect(xe, y, 90, h));
    LVar2 = NouLabel(p, "LVar2", 33017, "Variable 2");
    LVar2->move(xe + 110, y + 2);
    CAMPVAR2 = NouEdit(p, "CAMPVAR2", "A_CAMPVAR2", tCaracter, 8, 0, QRect(xe + 210, y, 90, h));

    // Prices.
    const int xp = 478, xpe = 590;
    MarcPreus = new tZ72Marc(p);
    MarcPreus->setObjectName(QStringLiteral("MarcPreus"));
    MarcPreus->SetColorMarc(ColorMarcs);
    MarcPreus->SetCaption(Text(33024, "Precios"));
    MarcPreus->setGeometry(xp - 8, 70, 360, 190);
    // The frame goes behind its sibling controls, so that it does not cover the price fields that
    // lie within it.
    MarcPreus->lower();
    int yp = 88;
    // Adds one price row and moves yp down. The captured yp is shared: the five calls use 88, 115,
    // 142, 169 and 196 and leave it at 223, the row where the discount fields go. The order of the
    // calls is therefore the order on screen.
    auto preu = [&](tZ72Label*& parLabel, tZ72Edit*& parEdit, const char* nomL, const char* nom, const char* camp, int text,
                    const char* defecte) {
        parLabel = NouLabel(p, nomL, text, defecte);
        parLabel->move(xp, yp + 2);
        parEdit = NouEdit(p, nom, camp, tMoneda, 12, 4, QRect(xpe, yp, 100, h));
        yp += pas;
    };
    preu(LP_COMPRA, P_COMPRA, "LP_COMPRA", "P_COMPRA", "A_P_COMPRA", 2450, "Precio Co&mpra");
    preu(LDEFINIBLE, DEFINIBLE, "LDEFINIBLE", "DEFINIBLE", "A_P_DEFINI", 33020, "Precio Defini&ble");
    preu(LP_VENTA1, P_VENTA1, "LP_VENTA1", "P_VENTA1", "A_P_VENTA1", 2452, "Precio Venta &1");
    preu(LP_VENTA2, P_VENTA2, "LP_VENTA2", "P_VENTA2", "A_P_VENTA2", 2453, "Precio Venta &2");
    preu(LP_VENTA3, P_VENTA3, "LP_VENTA3", "P_VENTA3", "A_P_VENTA3", 2454, "Precio Venta &3");
    // Places the margin and the "VAT included" caption beside a sale price. It reads the geometry
    // of the price editor, so the price row must exist first: an editor ending at 689 puts the
    // margin at 693 and the caption at 750.
    auto marge = [&](tZ72Label*& parMarge, tZ72Label*& parIva, tZ72Edit* parPreu, const char* nom, const char* nomIva) {
        parMarge = new tZ72Label(p);
        parMarge->setObjectName(QString::fromLatin1(nom));
        parMarge->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        parMarge->setGeometry(parPreu->geometry().right() + 4, parPreu->y(), 52, h);
        parMarge->setToolTip(Text(33025, "% Margen"));
        parIva = NouLabel(p, nomIva, 33026, "Iva Inc.");
        parIva->move(parMarge->geometry().right() + 6, parPreu->y() + 2);
    };
    marge(PRV1, LIVAInc1, P_VENTA1, "PRV1", "LIVAInc1");
    marge(PRV2, LIvaInc2, P_VENTA2, "PRV2", "LIvaInc2");
    marge(PRV3, LIvaInc3, P_VENTA3, "PRV3", "LIvaInc3");
    LDTO_PV2 = NouLabel(p, "LDTO_PV2", 33057, "&% Dto sobre PV2");
    LDTO_PV2->move(xp, yp + 2);
    DTO_PV2 = NouEdit(p, "DTO_PV2", "A_DTO_PV2", tNumericPositiu, 2, 0, QRect(xpe, yp, 40, h));
    LMargePV3 = NouLabel(p, "LMargePV3", 33058, "Tipo Dto. s/PV3");
    LMargePV3->move(xpe + 50, yp + 2);
    MAR_PV3 = NouEdit(p, "MAR_PV3", "A_MAR_PV3", tNumericPositiu, 1, 0, QRect(xpe + 170, yp, 30, h));
    // In the empty window a key in the section or supplier prompt changes what F3 looks up.
    for (tZ72Preg* prompt : {SECCION, PROVEED})
        prompt->OnKeyDown = [this](QWidget*, QKeyEvent*) {
            if (fEstat == etBuit)
                QMetaObject::invokeMethod(this, [this] { RefrescaBotonera(); }, Qt::QueuedConnection);
            return false;
        };
    // Only digits and the decimal separator are typed in the definable price.
    DEFINIBLE->OnKeyDown = [](tZ72Edit*, QKeyEvent* e) {
        // Returning true stops the key. Keys without a printable character, such as the arrows or
        // Backspace, are let through, so the field can still be edited; "5" passes and "a" or "-"
        // is stopped.
        const QString t = e->text();
        if (t.size() != 1 || !t.at(0).isPrint())
            return false;
        return !(t.at(0).isDigit() || t.at(0) == DonaSeparadorDecimal());
    };
    // The window watches these prices through its event filter. FormCreate installs the same
    // filter on them again, which is harmless: Qt keeps one installation per object and just moves
    // it to the front.
    for (tZ72Edit* e : {P_COMPRA, P_VENTA1, P_VENTA2, P_VENTA3})
        e->installEventFilter(this);
    // The purchase price enters into the margins of the sale prices, so a change here recalculates
    // them together, while each sale price below refreshes only its own margin. These handlers
    // return true: they calculate and never refuse a value.
    P_COMPRA->OnValida = [this](tZ72Edit*, QString&, bool) {
        CalculaMarges();
        return true;
    };
    P_VENTA1->OnValida = [this](tZ72Edit*, QString&, bool) {
        CalculaMargePreu(P_VENTA1, PRV1);
        return true;
    };
    P_VENTA2->OnValida = [this](tZ72Edit*, QString&, bool) {
        CalculaMargePreu(P_VENTA2, PRV2);
        return true;
    };
    P_VENTA3->OnValida = [this](tZ72Edit*, QString&, bool) {
        CalculaMargePreu(P_VENTA3, PRV3);
        return true;
    };

    // Warehouse.
    y = 286;
    MarcMagatzem = new tZ72Marc(p);
    MarcMagatzem->setObjectName(QStringLiteral("MarcMagatzem"));
    MarcMagatzem->SetColorMarc(ColorMarcs);
    MarcMagatzem->SetCaption(Text(33027, "Almacén"));
    MarcMagatzem->setGeometry(xl - 5, y - 16, 450, 66);
    MarcMagatzem->lower();
    LUBICACIO = NouLabel(p, "LUBICACIO", 2457, "Ubicación/Stock");
    LUBICACIO->move(xl, y + 2);
    UBICACIO = NouEdit(p, "UBICACIO", "A_UBICACIO", tCaracter, 5, 0, QRect(xl, y + 20, 60, h));
    LSTK_MIN = NouLabel(p, "LSTK_MIN", 33028, "Mínimo");
    LSTK_MIN->move(xl + 110, y + 2);
    STK_MIN = NouEdit(p, "STK_MIN", "A_STK_MIN", tNumeric, 7, 0, QRect(xl + 110, y + 20, 80, h));
    LSTK_MAX = NouLabel(p, "LSTK_MAX", 33029, "Máximo");
    LSTK_MAX->move(xl + 210, y + 2);
    STK_MAX = NouEdit(p, "STK_MAX", "A_STK_MAX", tNumeric, 7, 0, QRect(xl + 210, y + 20, 80, h));
    LSTK_REP = NouLabel(p, "LSTK_REP", 33030, "Reposición");
    LSTK_REP->move(xl + 310, y + 2);
    STK_REP = NouEdit(p, "STK_REP", "A_STK_REP", tNumeric, 7, 0, QRect(xl + 310, y + 20, 80, h));
    y += 58;
    LOBSERVAC = NouLabel(p, "LOBSERVAC", 2461, "Comenta&rio");
    LOBSERVAC->move(xl, y + 2);
    OBSERVAC = NouEdit(p, "OBSERVAC", "A_COMENTAR", tCaracter, 35, 0, QRect(xe, y, 300, h));
    y += pas;
    LClauSeleccio = NouLabel(p, "LClauSeleccio", 2462, "C&lave de Selección");
    LClauSeleccio->move(xl, y + 2);
    ClauSeleccio = NouEdit(p, "ClauSeleccio", "A_CLAVE", tNumeric, 3, 0, QRect(xe, y, 50, h));

    // Information grid and descriptions.
    ReixaInformativa = new tZ72StringGrid(p);
    ReixaInformativa->setObjectName(QStringLiteral("ReixaInformativa"));
    ReixaInformativa->SetColor(ColorMarcs);
    ReixaInformativa->SetScrollBarsVerticals(false);
    ReixaInformativa->SetFixedRows(0);
    ReixaInformativa->SetFixedCols(0);
    ReixaInformativa->SetColCount(2);
    ReixaInformativa->SetRowCount(7);
    ReixaInformativa->setEnabled(false);
    ReixaInformativa->setGeometry(xp - 8, 270, 300, 7 * 20 + 4);
    // Describes each cell of the read-only information grid. Column 0 holds captions and column 1
    // the figures; a third column exists only when boxes are kept as well, and its presence
    // changes the widths. Rows 0 to 5 take their table column from the lists below and row 6 is a
    // date.
    ReixaInformativa->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int row, tZ72GridPropietatsCelda& c) {
        c.Visible = true;
        c.Enabled = false;
        c.Editable = false;
        c.Ordenable = tZ72Co_No;
        c.Formatat = col > 0;
        c.NumericsNegatiusEnVermell = true;
        const bool caixes = ReixaInformativa->ColCount() > 2;
        if (col == 0) {
            c.Tipus = tCaracter;
            c.Longitud = 100;
            c.Formatat = false;
            // With a grid 360 pixels wide the captions take 185, or 135 when the boxes column
            // shares the room.
            c.AmpladaPixelsForcada = caixes ? ReixaInformativa->width() / 3 + 15 : ReixaInformativa->width() / 2 + 5;
            return;
        }
        // The average cost has no figure in boxes, so this cell is only painted in the background
        // colour of the grid.
        if (col == 2 && row == 0) {
            c.Tipus = tCaracter;
            c.Formatat = false;
            c.ColorFons = ColorMarcs;
            return;
        }
        // The date row must be handled before the lists are used: they have six entries, 0 to 5,
        // and row 6 would read past their end.
        if (col == 1 && row == 6) {
            c.Tipus = tData;
            c.Alineacio = tZ72alcDreta;
            return;
        }
        // The position in both lists is the grid row, so they must keep the same order as the
        // captions. Row 2, for example, is A_ENT_ANU in units and A_CAJ_ENT in boxes.
        static const char* const camps[] = {"A_P_C_PROM", "A_EXISTEN", "A_ENT_ANU", "A_ENT_PEND", "A_SAL_ANU", "A_SAL_PEND"};
        static const char* const caixesCamps[] = {"", "A_CAJ_EXI", "A_CAJ_ENT", "", "A_CAJ_SAL", ""};
        c.Tipus = tNumeric;
        if (col == 1) {
            if (row == 0) {
                c.Longitud = 10;
                c.Decimals = EmpresaOberta() ? DonaDecimalsPreu(Principal()) : 2;
                // The average cost is tied to its column only for users with some access to that
                // operation; for the others the cell keeps its format but has no table column.
                if (NivellAccesOperacio(kOpCostMitja) != AcNingun)
                    c.CampTaula = QString::fromLatin1(camps[0]);
            } else if (row < 6) {
                c.Longitud = 11;
                c.Decimals = EmpresaOberta() ? DonaDecimalsQuantitat(Principal()) : 0;
                c.CampTaula = QString::fromLatin1(camps[row]);
            }
            if (caixes)
                c.AmpladaPixelsForcada = ReixaInformativa->width() / 3 + 15 - 4;
            else
                c.AmpladaAutomatica = true;
        } else if (row < 6) {
            c.Longitud = 7;
            c.AmpladaAutomatica = true;
            c.CampTaula = QString::fromLatin1(caixesCamps[row]);
        }
    };
    // These two marks are created after the grid, so they lie above it. They start hidden, and
    // ColocaControls puts them on rows 2 and 4, the yearly entries and exits.
    PanellInfoEntradaAny = new QLabel(QStringLiteral("i"), p);
    PanellInfoEntradaAny->setObjectName(QStringLiteral("PanellInfoEntradaAny"));
    PanellInfoSortidaAny = new QLabel(QStringLiteral("i"), p);
    PanellInfoSortidaAny->setObjectName(QStringLiteral("PanellInfoSortidaAny"));
    for (QWidget* w : {PanellInfoEntradaAny, PanellInfoSortidaAny}) {
        w->setCursor(Qt::PointingHandCursor);
        w->resize(14, 14);
        w->hide();
    }

    LReixaIdiomes = NouLabel(p, "LReixaIdiomes", 33031, "Descripción &MultiIdioma");
    ReixaIdiomes = new tZ72StringGrid(p);
    ReixaIdiomes->setObjectName(QStringLiteral("ReixaIdiomes"));
    ReixaIdiomes->SetColor(ColorMarcs);
    ReixaIdiomes->SetScrollBarsVerticals(false);
    ReixaIdiomes->SetColCount(2);
    ReixaIdiomes->SetRowCount(6);
    ReixaIdiomes->SetFixedRows(0);
    ReixaIdiomes->SetFixedCols(1);
    ReixaIdiomes->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int col, int row, tZ72GridPropietatsCelda& c) {
        c.Visible = true;
        c.Tipus = tCaracter;
        c.Formatat = false;
        c.Ordenable = tZ72Co_No;
        if (col == 0) {
            c.Longitud = 2;
            c.Enabled = false;
            c.Editable = false;
            return;
        }
        c.Longitud = 30;
        c.AmpladaAutomatica = true;
        c.Enabled = true;
        // Row 0 stands for the option I_IDIOMA1, row 1 for I_IDIOMA2, and so on. A description can
        // be typed only if languages are active in the company, that row has a language set and
        // the user may modify.
        const bool configurat = EmpresaOberta() && OpcioActiva(Principal(), QStringLiteral("I_IDIOMAS")) &&
                                !ValorOpcio(Principal(), QStringLiteral("I_IDIOMA%1").arg(row + 1)).trimmed().isEmpty();
        c.Editable = TeDretModificar() && configurat;
    };
    // Entering the grid opens the edit by itself. A new article or an edit already in progress
    // keeps its state.
    ReixaIdiomes->OnEnter = [this](tZ72GridAbstracte*) {
        if (TeDretModificar() && fEstat != etAlta && fEstat != etModificant) {
            SetEstat(etModificant);
            RefrescaBotonera();
        }
    };
    ReixaIdiomes->OnCellSelect = [this](tZ72GridAbstracte*, int col, int) {
        // The grid can change cell without the user being in it, for instance when its row is set
        // from code. Such a selection must not start an edit, so it is ignored without the focus.
        if (!ReixaIdiomes->Focused())
            return;
        if (fEstat == etBuit || fEstat == etMostra)
            SetEstat(etModificant);
        // The position is the base value for this grid plus the column, so the enumeration must
        // keep the values after poKDART_RIDColIdioma free for its columns. A negative column
        // counts as the first.
        fKDPosicio = tKDARTPosicio(poKDART_RIDColIdioma + qMax(0, col));
        RefrescaBotonera();
    };
    // The descriptions by language are saved on leaving the grid, under the code in the editor at
    // that moment, and not together with the other fields. Without article data nothing is saved.
    ReixaIdiomes->OnExit = [this](tZ72GridAbstracte*) {
        if (DadesArticle())
            DadesArticle()->GravaReixaIdiomes(ReixaIdiomes, Codi->TextSenseFormat().trimmed());
    };
    LMemoMultilinia = NouLabel(p, "LMemoMultilinia", 33032, "Descripción &Multlínea");
    MemoMultilinia = new tZ72MemoEx(p);
    MemoMultilinia->setObjectName(QStringLiteral("MemoMultilinia"));
    // The description is kept one table row per display row: the memo wraps at 30 columns.
    MemoMultilinia->FRealRightMargin = 30;
    MemoMultilinia->SetRightMargin(30);
    MemoMultilinia->installEventFilter(this);
    // Typing, pasting or undoing in the description edits the article, whether or not the
    // memo was entered through a focus change: the save then writes its rows.
    MemoMultilinia->OnChange = [this] { EntraAMemoMultilinia(); };
    // Both descriptions start hidden. The button handlers show them, and AplicaModificacions calls
    // the methods that decide on them when a record is shown or edited.
    for (QWidget* w : {static_cast<QWidget*>(LReixaIdiomes), static_cast<QWidget*>(ReixaIdiomes),
                       static_cast<QWidget*>(LMemoMultilinia), static_cast<QWidget*>(MemoMultilinia)})
        w->hide();
    QFont negreta = LReixaIdiomes->font();
    negreta.setBold(true);
    LReixaIdiomes->setFont(negreta);
    LMemoMultilinia->setFont(negreta);
}

void TKDARMF::CreaPaginaOpcions()
{
    // Builds the options page: a left and a right column separated by a movable bar, each split
    // again into panels with their own grids. It must run before CreaPaginesResumOperacions, which
    // inserts its pages at 2 and 3 and styles the article heading created here.
    HojaOpciones = new QWidget;
    HojaOpciones->setObjectName(QStringLiteral("HojaOpciones"));
    HojaOpciones->setAutoFillBackground(true);
    PageControl->insertTab(1, HojaOpciones, Text(33036, "Opciones"));
    auto* capa = new QVBoxLayout(HojaOpciones);
    CodiDescripcioArticle = new tZ72Descripcio(HojaOpciones);
    CodiDescripcioArticle->setObjectName(QStringLiteral("CodiDescripcioArticle"));
    CodiDescripcioArticle->setFixedHeight(22);
    capa->addWidget(CodiDescripcioArticle);
    PanellOpcions = new QWidget(HojaOpciones);
    PanellOpcions->setObjectName(QStringLiteral("PanellOpcions"));
    capa->addWidget(PanellOpcions, 1);
    auto* capaPanell = new QVBoxLayout(PanellOpcions);
    capaPanell->setContentsMargins(0, 0, 0, 0);
    // Qt::Horizontal sets the two columns side by side, so the bar between them is the vertical
    // one that gives the splitter its name.
    SplitterVertical = new QSplitter(Qt::Horizontal, PanellOpcions);
    SplitterVertical->setObjectName(QStringLiteral("SplitterVertical"));
    SplitterVertical->setChildrenCollapsible(false);
    capaPanell->addWidget(SplitterVertical);
    // A widget created with a QSplitter as its parent is added to it automatically, in order of
    // creation. The left column must therefore be created before the right one, and the panels
    // below from top to bottom.
    PanellEsquerra = new QSplitter(Qt::Vertical, SplitterVertical);
    PanellEsquerra->setObjectName(QStringLiteral("PanellEsquerra"));
    PanellEsquerra->setChildrenCollapsible(false);
    PanellDret = new QSplitter(Qt::Vertical, SplitterVertical);
    PanellDret->setObjectName(QStringLiteral("PanellDret"));
    PanellDret->setChildrenCollapsible(false);
    // Each panel gets a QVBoxLayout of its own; the static casts further down rely on that type.
    auto panell = [](QSplitter* parPare, const char* parNom) {
        auto* p = new QWidget(parPare);
        p->setObjectName(QString::fromLatin1(parNom));
        auto* c = new QVBoxLayout(p);
        c->setContentsMargins(4, 2, 4, 2);
        c->setSpacing(2);
        return p;
    };
    PanellEsquerraSuperior = panell(PanellEsquerra, "PanellEsquerraSuperior");
    PanellEsquerraInferior = panell(PanellEsquerra, "PanellEsquerraInferior");
    PanellDretSuperiorSuperior = panell(PanellDret, "PanellDretSuperiorSuperior");
    PanellDretSuperiorInferior = panell(PanellDret, "PanellDretSuperiorInferior");
    PanellDretInferior = panell(PanellDret, "PanellDretInferior");
    QFont negreta = font();
    negreta.setBold(true);
    // Creates a titled grid and returns both through the reference parameters. The caption's
    // object name is the grid's with an "L" in front, such as "LReixaBarems". With a null layout
    // the two are only created and the caller has to place them.
    auto reixa = [&](QWidget* parPare, QLayout* parCapa, tZ72Label*& parLabel, tZ72StringGrid*& parReixa, const char* parNom,
                     int parColumnes, int parText, const char* parDefecte) {
        parLabel = NouLabel(parPare, (std::string("L") + parNom).c_str(), parText, parDefecte);
        parLabel->setFont(negreta);
        parReixa = new tZ72StringGrid(parPare);
        parReixa->setObjectName(QString::fromLatin1(parNom));
        parReixa->SetColCount(parColumnes);
        parReixa->SetRowCount(1);
        parReixa->SetColor(ColorMarcs);
        parReixa->setMinimumHeight(60);
        if (parCapa) {
            parCapa->addWidget(parLabel);
            parCapa->addWidget(parReixa);
        }
    };
    reixa(PanellEsquerraSuperior, PanellEsquerraSuperior->layout(), LReixaPreusEspecials, ReixaPreusEspecials,
          "ReixaPreusEspecials", 6, 33033, "Precios &Especiales");
    // Sizes and colours: "Tallas" over the columns, "Colores" beside the quantity kinds.
    reixa(PanellEsquerraInferior, nullptr, LReixaTallesColors, ReixaTallesColors, "ReixaTallesColors", 13, 33034,
          "Tallas / Colores");
    TexteTalles = NouLabel(PanellEsquerraInferior, "TexteTalles", 33048, "Tallas");
    TexteColors = NouLabel(PanellEsquerraInferior, "TexteColors", 33049, "Colores");
    // The heading row has the title at the left and "Tallas" pushed to the right by the stretch;
    // the grid goes below with the remaining height. That is why the grid was created without a
    // layout.
    auto* capTalles = new QHBoxLayout;
    capTalles->addWidget(LReixaTallesColors);
    capTalles->addStretch(1);
    capTalles->addWidget(TexteTalles);
    auto* capaTalles = static_cast<QVBoxLayout*>(PanellEsquerraInferior->layout());
    capaTalles->addLayout(capTalles);
    capaTalles->addWidget(ReixaTallesColors, 1);
    ReixaTallesColors->SetRowCount(13);
    ReixaTallesColors->SetFixedCols(1);
    ReixaTallesColors->setEnabled(false);
    // The cells are for reading only: a caption of up to 12 characters in column 0 and numbers of
    // up to 7 digits in the rest, with negative ones in red.
    ReixaTallesColors->OnObtePropietatsCelda = [](tZ72GridAbstracte*, int col, int, tZ72GridPropietatsCelda& c) {
        c.Visible = true;
        c.Enabled = false;
        c.Editable = false;
        c.Ordenable = tZ72Co_No;
        c.Tipus = col == 0 ? tCaracter : tNumeric;
        c.Longitud = col == 0 ? 12 : 7;
        c.NumericsNegatiusEnVermell = true;
    };
    TipusDades = new tZ72RadioGroup(PanellEsquerraInferior);
    TipusDades->setObjectName(QStringLiteral("TipusDades"));
    TipusDades->SetColumns(5);
    TipusDades->SetItems({QStringLiteral("Existencia"), QStringLiteral("E. Anual  "), QStringLiteral("E. Pendent"),
                          QStringLiteral("S. Anual  "), QStringLiteral("S. Pendent")});
    // The first kind is chosen before OnClick is connected, so building the page cannot start
    // TipusDadesClick while there is no data to show.
    TipusDades->SetItemIndex(0);
    TipusDades->SetMostraTitol(false);
    TipusDades->SetAmagaMarcs(true);
    TipusDades->setFixedHeight(30);
    auto* peuTalles = new QHBoxLayout;
    peuTalles->addWidget(TexteColors);
    peuTalles->addWidget(TipusDades, 1);
    capaTalles->addLayout(peuTalles);
    TipusDades->OnClick = [this](tZ72RadioGroup*) { TipusDadesClick(); };
    reixa(PanellDretSuperiorSuperior, PanellDretSuperiorSuperior->layout(), LReixaBarems, ReixaBarems, "ReixaBarems", 4,
          33035, "&Baremos");
    // The central group: batches, manufacturing numbers, additional codes side by side, the
    // additional sections below.
    auto* fila = new QHBoxLayout;
    auto* central = static_cast<QVBoxLayout*>(PanellDretSuperiorInferior->layout());
    central->addLayout(fila, 1);
    // Adds one grid with its caption as a column of the central row. A grid with several columns
    // gets a stretch of 3 and a single one gets 1: the batches take three fifths of the width, the
    // manufacturing numbers and additional codes one fifth each.
    auto columna = [&](tZ72Label*& parLabel, tZ72StringGrid*& parReixa, const char* parNom, int parColumnes, int parText,
                       const char* parDefecte) {
        auto* c = new QVBoxLayout;
        reixa(PanellDretSuperiorInferior, nullptr, parLabel, parReixa, parNom, parColumnes, parText, parDefecte);
        c->addWidget(parLabel);
        c->addWidget(parReixa, 1);
        fila->addLayout(c, parColumnes > 1 ? 3 : 1);
    };
    columna(LReixaPartides, ReixaPartides, "ReixaPartides", 4, 33052, "&Trazabilidad");
    columna(LReixaNumerosFabricacio, ReixaNumerosFabricacio, "ReixaNumerosFabricacio", 1, 33053, "Números &Fabricación");
    columna(LReixaCodisAddicionals, ReixaCodisAddicionals, "ReixaCodisAddicionals", 1, 33054, "Códigos &Adicionales");
    // The sections go straight into the panel's vertical layout, under the row of three grids,
    // which has the stretch and takes the spare height.
    reixa(PanellDretSuperiorInferior, central, LReixaSeccionsAddicionals, ReixaSeccionsAddicionals,
          "ReixaSeccionsAddicionals", 1, 33055, "&Secciones Adicionales");
    ReixaSeccionsAddicionals->SetRowCount(5);
    ReixaSeccionsAddicionals->setMaximumWidth(160);
    reixa(PanellDretInferior, PanellDretInferior->layout(), LReixaMultimagatzem, ReixaMultimagatzem, "ReixaMultimagatzem",
          4, 33056, "Multialmacén");
    ReixaMultimagatzem->setEnabled(false);
    // The panels keep room for a usable grid; a splitter cannot squeeze them below it.
    for (QWidget* w : {PanellEsquerraSuperior, PanellDretSuperiorSuperior, PanellDretInferior})
        w->setMinimumHeight(88);
    // The panel needs room for the radio buttons, fixed at 30 pixels, besides the grid and its
    // heading: 116 pixels in all.
    PanellEsquerraInferior->setMinimumHeight(TipusDades->height() + 86);
    PanellDretSuperiorInferior->setMinimumHeight(148);
    // The left column starts wide enough for the six columns of the special prices.
    SplitterVertical->setSizes({470, 530});
    // Dragging a bar in one of the three splitters changes the room the grids have, so which of
    // them are visible is worked out again.
    for (QSplitter* s : {PanellEsquerra, PanellDret, SplitterVertical})
        connect(s, &QSplitter::splitterMoved, this, [this] { AjustaVisibilitatReixesOpcions(); });
}

void TKDARMF::CreaPaginesResumOperacions()
{
    // Creates a page with a heading row and an empty body whose layout has no margins, ready to
    // take its content. The page, heading and body come back through the references, and the
    // heading's layout is returned so that the caller can add buttons to it.
    auto pagina = [this](QWidget*& parPagina, tZ72Descripcio*& parCap, QWidget*& parCos, const char* parNom, int parIndex,
                         const QString& parTitol) {
        parPagina = new QWidget;
        parPagina->setObjectName(QString::fromLatin1(parNom));
        parPagina->setAutoFillBackground(true);
        PageControl->insertTab(parIndex, parPagina, parTitol);
        auto* capa = new QVBoxLayout(parPagina);
        auto* cap = new QHBoxLayout;
        parCap = new tZ72Descripcio(parPagina);
        parCap->setObjectName(QString::fromLatin1(parNom) + QStringLiteral("Desc"));
        parCap->setFixedHeight(22);
        cap->addWidget(parCap, 1);
        capa->addLayout(cap);
        parCos = new QWidget(parPagina);
        auto* capaCos = new QVBoxLayout(parCos);
        capaCos->setContentsMargins(0, 0, 0, 0);
        capa->addWidget(parCos, 1);
        return cap;
    };
    pagina(HojaResumen, HojaResumenDesc, CosResum, "HojaResumen", 2, Text(33037, "Resumen"));
    QHBoxLayout* cap = pagina(HojaOperaciones, HojaOperacionesDesc, CosOperacions, "HojaOperaciones", 3, Text(33038, "Detalle"));
    // The year buttons sit to the right of the heading, which takes the spare width. They start
    // hidden; AplicaModificacions shows them when the page is looking at an earlier year.
    BotoAnyAnterior = new tZ72SpeedButton(HojaOperaciones);
    BotoAnyAnterior->setObjectName(QStringLiteral("BotoAnyAnterior"));
    BotoAnyAnterior->setText(QStringLiteral("-"));
    BotoAnyAnterior->setFixedSize(22, 22);
    BotoAnyAnterior->hide();
    BotoAnySeguent = new tZ72SpeedButton(HojaOperaciones);
    BotoAnySeguent->setObjectName(QStringLiteral("BotoAnySeguent"));
    BotoAnySeguent->setText(QStringLiteral("+"));
    BotoAnySeguent->setFixedSize(22, 22);
    BotoAnySeguent->hide();
    cap->addWidget(BotoAnyAnterior);
    cap->addWidget(BotoAnySeguent);
    // The three pages share the look of their article heading. The first of them is created in
    // CreaPaginaOpcions, so its pointer must already be set at this point.
    for (tZ72Descripcio* d : {CodiDescripcioArticle, HojaResumenDesc, HojaOperacionesDesc}) {
        d->SetUsarColorsIndicats(true);
        d->SetColor(kColorMarcsClar);
        d->SetColorMarc(ColorMarcs);
        QFont f = d->font();
        f.setBold(true);
        f.setPointSize(10);
        d->setFont(f);
    }
}

void TKDARMF::FormCreate()
{
    // The base form is set up first. What follows connects controls to one another, so the pages
    // and their fields must exist by the time this part runs.
    TZ72MANTRF::FormCreate();
    // The global-edit grid: prices with the company's decimals, sections and suppliers with their
    // zeros, and each price column editable only with its right.
    if (DBGrid)
        DBGrid->OnObtePropietatsDBCelda = [this](QObject* Sender, tZ72GridPropietatsCelda& p, int parCol,
                                                 const QVariantList& parValorsClau, const QVariantList& parValorsColumnes) {
            // The general properties are obtained first and then corrected for this file; in the
            // opposite order they could overwrite the changes.
            DBGridObtePropietatsDBCelda(Sender, p, parCol, parValorsClau, parValorsColumnes);
            if (p.Tipus == tMoneda && EmpresaOberta())
                p.Decimals = DonaDecimalsPreu(Principal());
            const QString camp = p.CampTaula.trimmed().toUpper();
            if (camp == QLatin1String("A_SECCION") || camp == QLatin1String("A_PROVEED"))
                p.PintarZero = true;
            // Each price column is paired with the operation that grants its right. A user who can
            // only read it, or not even that, gets a cell that cannot be edited and is painted in
            // the inactive colour, so the global edit follows the same rights as the price fields
            // of the main page.
            static const std::pair<const char*, int> preus[] = {
                {"A_P_COMPRA", kOpPreuCompra}, {"A_P_VENTA1", kOpPreuVenda1}, {"A_P_VENTA2", kOpPreuVenda2}, {"A_P_VENTA3", kOpPreuVenda3}};
            for (const auto& [nom, operacio] : preus)
                if (camp == QLatin1String(nom) && !NivellMesQueLectura(operacio)) {
                    p.Editable = false;
                    p.ColorFons = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF;
                }
        };
    // Each caption's accelerator leads to its field or grid.
    const std::pair<QLabel*, QWidget*> companys[] = {
        {LSECCION, SECCION}, {LPROVEED, PROVEED}, {LREF_PROV, REF_PROV}, {LDESCRIP2, DESCRIP2}, {LTIPO_IVA, TIPO_IVA},
        {LVar1, CAMPVAR1}, {LVar2, CAMPVAR2}, {LP_COMPRA, P_COMPRA}, {LDEFINIBLE, DEFINIBLE}, {LP_VENTA1, P_VENTA1},
        {LP_VENTA2, P_VENTA2}, {LP_VENTA3, P_VENTA3}, {LDTO_PV2, DTO_PV2}, {LMargePV3, MAR_PV3}, {LUBICACIO, UBICACIO},
        {LSTK_MIN, STK_MIN}, {LSTK_MAX, STK_MAX}, {LSTK_REP, STK_REP}, {LOBSERVAC, OBSERVAC}, {LClauSeleccio, ClauSeleccio},
        {LReixaIdiomes, ReixaIdiomes}, {LMemoMultilinia, MemoMultilinia}, {LReixaPreusEspecials, ReixaPreusEspecials},
        {LReixaTallesColors, ReixaTallesColors}, {LReixaBarems, ReixaBarems}, {LReixaPartides, ReixaPartides},
        {LReixaNumerosFabricacio, ReixaNumerosFabricacio}, {LReixaCodisAddicionals, ReixaCodisAddicionals},
        {LReixaSeccionsAddicionals, ReixaSeccionsAddicionals}, {LReixaMultimagatzem, ReixaMultimagatzem}};
    // The buddy is what makes the letter after "&" in a caption move the focus, and Qt allows it
    // for labels only through this link. A new captioned field needs its pair in the list above.
    for (const auto& [label, camp] : companys)
        label->setBuddy(camp);
    PosaUltimControl(ClauSeleccio);
    QWidget* ordre[] = {Codi, Descrip, SECCION, PROVEED, REF_PROV, DESCRIP2, TIPO_IVA, CAMPVAR1, CAMPVAR2, P_COMPRA,
                        DEFINIBLE, P_VENTA1, P_VENTA2, P_VENTA3, DTO_PV2, MAR_PV3, UBICACIO, STK_MIN, STK_MAX, STK_REP,
                        OBSERVAC, ClauSeleccio, BotoINT};
    // Each call places one control right after the previous one, so the chain has to be built from
    // first to last. The limit i + 1 stops at the last pair, from the selection key to the confirm
    // button.
    for (size_t i = 0; i + 1 < std::size(ordre); ++i)
        setTabOrder(ordre[i], ordre[i + 1]);
    // A click into a filled field of the main page selects it, so that what is typed replaces it.
    for (tZ72Edit* e : Mant->findChildren<tZ72Edit*>())
        e->installEventFilter(this);
    ColocaControls();
}

void TKDARMF::CarregaIdioma()
{
    // The caption of the definable price is set first; its text is then looked up again further
    // down from the tag the label carries.
    PosaTitolPreuDefinible();
    TZ72MANTRF::CarregaIdioma();
    // Goes through the captions registered with their text number and default. Other kinds of
    // control are skipped by the cast, and a label that wraps keeps its width, since adjusting it
    // would change its lines.
    for (const TextControl& t : fTextos)
        if (auto* l = qobject_cast<QLabel*>(t.Control)) {
            l->setText(TextIdioma(t.Id, t.Defecte));
            if (!l->wordWrap())
                l->adjustSize();
        }
    // This comes after the loop because the caption depends on an option: with I_CAN_CAJ on, the
    // second variable holds boxes and is titled "Cajas". The loop would otherwise leave its
    // registered text.
    LVar2->setText(EsOpcio("I_CAN_CAJ") ? Text(33010, "Cajas") : Text(33017, "Variable 2"));
    LVar2->adjustSize();
    LabelCodi->setText(Text(2441, "Códi&go"));
    LabelCodi->adjustSize();
    LabelDescrip->setText(Text(2442, "&Descrip."));
    LabelDescrip->adjustSize();
    TitolFitxer->setText(Text(kTextTitol, "Fichero de Artículos"));
    // The number comes from the label itself and the text already shown is the fallback, so a
    // caption that differs from the one given at creation is kept.
    LDEFINIBLE->setText(TextIdioma(DonaTag(LDEFINIBLE), LDEFINIBLE->text()));
    LDEFINIBLE->adjustSize();
    PageControl->setTabText(PageControl->indexOf(HojaOpciones), Text(33036, "Opciones"));
    PageControl->setTabText(PageControl->indexOf(HojaResumen), Text(33037, "Resumen"));
    PageControl->setTabText(PageControl->indexOf(HojaOperaciones), Text(33038, "Detalle"));
    setWindowTitle(Text(kTextTitol, "Fichero de Artículos"));
    PosaTitolsReixaInformativa();
    PerCadaPeca([](tKDARMFPeca& p) { p.CarregaIdioma(); return false; });
    // The layout runs last, when the window and its pieces have their captions in the new language
    // and the labels have their final sizes.
    ColocaControls();
}

void TKDARMF::ColocaControls()
{
    // Places what depends on other controls or on the window's size. It has to be called again
    // whenever a long description is shown or hidden, because the height of the main panel follows
    // from which of them is visible.
    TZ72MANTRF::ColocaControls();
    // The layout may be asked for before the page is built; until these controls exist only the
    // base part is done.
    if (!ReixaInformativa || !PanelOBSERVACIO)
        return;
    // The descriptions by language or by line sit under the comment and the selection key; the
    // main panel reaches down past them and the observations memo takes the rest.
    const int yDesc = ClauSeleccio->geometry().bottom() + 12;
    const int ampleDesc = MarcMagatzem->width();
    LReixaIdiomes->move(13, yDesc);
    LMemoMultilinia->move(13, yDesc);
    ReixaIdiomes->setGeometry(13, yDesc + 18, ampleDesc, 6 * ReixaIdiomes->DefaultRowHeight() + 26);
    // The memo is made wide enough for its 30 columns plus the margin and scroll bar, but never
    // wider than the warehouse frame. With characters 8 pixels wide, the text alone takes 240 of
    // the 450 available.
    const int ampleMemo = qMin(ampleDesc, 30 * MemoMultilinia->CellRect().width() + MemoMultilinia->EditorLeft() + 2 +
                                              MemoMultilinia->verticalScrollBar()->sizeHint().width() + 8);
    MemoMultilinia->setGeometry(13, yDesc + 18, ampleMemo, 6 * 20);
    int baix = ClauSeleccio->geometry().bottom();
    // isVisibleTo tells whether the control would be seen if the panel were, so the result is
    // right even while another page is in front or the window is not yet open; isVisible would be
    // false there.
    if (ReixaIdiomes->isVisibleTo(PanellPrincipal))
        baix = ReixaIdiomes->geometry().bottom();
    if (MemoMultilinia->isVisibleTo(PanellPrincipal))
        baix = MemoMultilinia->geometry().bottom();
    // The panel ends 16 pixels below the lowest control in use. If the selection key ends at 392
    // and neither description is shown, the panel is 408 high.
    const int alcada = baix + 16;
    PanellPrincipal->resize(PanellPrincipal->width(), alcada);
    // Before its first layout the page can have no height, and then the height of the page control
    // less 24 is used. The observations get what is left under the panel: 192 of a page of 600
    // with a panel of 408, and 0 when the panel is taller than the page.
    const int alcadaPagina = Mant->height() > 0 ? Mant->height() : PageControl->height() - 24;
    PanelOBSERVACIO->setGeometry(0, alcada, PanellPrincipal->width(), qMax(0, alcadaPagina - alcada));
    int yInfo = MarcPreus->geometry().bottom() + 10;
    int xInfo = MarcPreus->x();
    int ampleInfo = MarcPreus->width();
    // The grid takes the position and width of the prices frame, replacing those it was created
    // with, and is exactly seven rows high, as its scroll bar is turned off.
    ReixaInformativa->setGeometry(xInfo, yInfo, ampleInfo, 7 * ReixaInformativa->DefaultRowHeight() + 4);
    // The marks go just inside the second column, next to the yearly entries and exits. The width
    // of the first column is read from the grid, so the grid has to be sized before this line.
    const int x1 = ReixaInformativa->x() + ReixaInformativa->ColWidths(0) + 3;
    PanellInfoEntradaAny->move(x1, ReixaInformativa->y() + 2 * ReixaInformativa->DefaultRowHeight() + 3);
    PanellInfoSortidaAny->move(x1, ReixaInformativa->y() + 4 * ReixaInformativa->DefaultRowHeight() + 3);
    MarcGeneral->lower();
}
