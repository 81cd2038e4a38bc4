/*
 * Runs a modal search window in which the user picks a row by typing into boxes above a grid's
 * columns. The caller fills Taules and any filters, calls MostraFinestra, reads the result from
 * the active row and ends with Allibera, which deletes the window. PreparaTaula resolves the table
 * and PreparaColumnes builds the statement, the columns and the boxes; both run again when the
 * table, the group or the column layout changes. Typing passes through EditColumnaChange to
 * ExecutaConsultaLocal, which either jumps to a row or filters. Opening the grid and some other
 * steps are posted as events, so they run after the current one.
 */
#include "Z72.Finestres.Busca.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PosaIdioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Dictionary.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Lletres.h"
#include "Z72.Finestres.ConfiguraColumnes.h"
#include "Z72.Util.Exception.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Geometry.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QScreen>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// The height the last search window was left at; 0 until one was released.
int gAlcadaFinestraBuscar = 0;

// Each box carries its column's index in fLListaFieldNames under this property. It can differ from
// the box's position in fEdits, since columns that are not visible have no box.
const char* kPropColumna = "ColumnaCerca";

tZ72DadesDeThread& Context()
{
    // Needs the global object to exist; SetMostrarF2, which can run early, tests ExisteixGLOB
    // first.
    return *GLOB().ThreadPrincipal;
}

QString Idi(int id)
{
    return Idioma().LlegeixText(id);
}

// The field named so in a definition; nullptr when absent.
const tZ72DefinicioCamp* BuscaCamp(const tZ72DefinicioCamps& camps, const QString& nom)
{
    const int i = camps.IndexOf(nom);
    return i >= 0 ? camps.Items(i) : nullptr;
}

bool EsNumeric(tZ72TipusDada t)
{
    // Money is not included: AplicaFiltreCaixes tests tMoneda for itself, and
    // EsColumnaLocalitzacio does not treat it as a locate type.
    return t == tNumeric || t == tNumericPositiu;
}

// The fixed columns of a table with a set of its own; empty when it has none.
QStringList ColumnesEspecials(const QString& taula, bool usuariEspecial, const QStringList& taules)
{
    auto L = [](std::initializer_list<const char*> noms) {
        QStringList l;
        for (const char* n : noms)
            l << QString::fromLatin1(n);
        return l;
    };
    // Tested before the table names because this set goes with a special statement over USUARIOS.
    // Its U_A_ACTIVO column is accepted later without being looked up in the table definition.
    if (usuariEspecial)
        return L({"U_CODIGO", "U_NOMBRE", "U_U_EMPRESA", "U_A_ACTIVO"});
    if (taula == QLatin1String("KDART"))
        return L({"A_CODIGO", "A_REF_PROV", "A_DESCRIP"});
    if (taula == QLatin1String("KDOTR"))
        return L({"T_NUMERO", "T_ART_COD", "T_CLI_NUM", "T_CLI_EMP", "T_ESTADO"});
    if (taula == QLatin1String("WBCON"))
        return L({"C_NUMERO", "C_SECTOR", "C_CODCNV"});
    if (taula == QLatin1String("WBTCO"))
        return L({"T_CL_CNAE", "T_DES_CNAE", "T_TPC_IT", "T_TPC_IMS"});
    if (taula == QLatin1String("WBCTR"))
        return L({"C_CODCONT", "C_DESCONT", "C_IMPCONT", "C_BRD_IMP", "C_BRD_TPC", "C_BRD_ANYS", "C_BRD_COLE",
                  "C_LINEA"});
    if (taula == QLatin1String("WBTRA"))
        return L({"T_NUMERO", "T_NOMBRE", "T_NUMVAR"});
    if (taula == QLatin1String("WBNIV"))
        return L({"N_NIVCAT", "N_NOMNIV", "N_NUMCON"});
    if (taula == QLatin1String("YFSOR"))
        return L({"O_CODIGO", "O_DESCRIP1"});
    if (taula == QLatin1String("YFSEX"))
        return L({"S_CODIGO", "S_DESCRIP1"});
    // This set applies when YFREL stands in for YFREG as the second of two tables, as PreparaTaula
    // arranges it. Otherwise YFREL falls through to the columns of its definition.
    if (taula == QLatin1String("YFREL") && taules.size() == 2 && taules.at(1) == QLatin1String("YFREG"))
        return L({"R_NUMERO", "R_NOMBRE", "R_F_ENTRADA"});
    return {};
}

// The hidden columns every listing of a table selects.
QString ColumnaOcultaFixa(const QString& taula)
{
    if (taula == QLatin1String("WBCTR"))
        return QStringLiteral("C_LINEA");
    if (taula == QLatin1String("WBNIV"))
        return QStringLiteral("N_NUMCON");
    if (taula == QLatin1String("WBTRA"))
        return QStringLiteral("T_NUMVAR");
    if (taula == QLatin1String("YFREF"))
        return QStringLiteral("ID");
    if (taula == QLatin1String("YFREG"))
        return QStringLiteral("R_LINEA");
    return {};
}

void TreuCondicions(QList<tZ72ConficioFiltreBusca>& filtres, const QStringList& camps)
{
    // remove_if moves the kept conditions to the front and erase cuts off the rest. Field names
    // are compared without regard to case, since callers may add conditions of their own.
    filtres.erase(std::remove_if(filtres.begin(), filtres.end(),
                                 [&camps](const tZ72ConficioFiltreBusca& f) {
                                     return camps.contains(f.Camp, Qt::CaseInsensitive);
                                 }),
                  filtres.end());
}

tZ72ConficioFiltreBusca Condicio(const QString& camp, const QVariant& valor, tZ72OperadorBooleaCondicioFiltre op)
{
    tZ72ConficioFiltreBusca f;
    f.Camp = camp;
    f.Valor = valor;
    f.OperadorBoolea = op;
    f.Condicio = tcf_Igual;
    return f;
}

}  // namespace

int AlcadaFinestraBuscarRecordada()
{
    return gAlcadaFinestraBuscar;
}

TZ72FinestraBuscar* CreaFinestraBuscar()
{
    auto* f = CreaFinestra<TZ72FinestraBuscar>(0, tZ72Opcions());
    // Just the height is restored: PreparaColumnes sets the width from the grid's columns.
    if (gAlcadaFinestraBuscar > 0)
        f->resize(f->width(), gAlcadaFinestraBuscar);
    return f;
}

QString BuscaValorTaula(const QString& parTaula)
{
    TZ72FinestraBuscar* busca = CreaFinestraBuscar();
    busca->Taules = {parTaula};
    const int r = busca->MostraFinestra(QString(), QString());
    // The value is read from the grid's active row, so it must be taken before Allibera deletes
    // the window. Cancelling gives an empty text, and so does a chosen row whose value is blank.
    const QString triat = r == BuscarResultatOK ? busca->ValorResultat().trimmed() : QString();
    busca->Allibera();
    return triat;
}

TZ72FinestraBuscar::TZ72FinestraBuscar(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("TZ72FinestraBuscar"));
    resize(width(), 476);
    DBGrid = new tZ72DBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setGeometry(22, 100, 537, 312);
    DBGrid->SetOpcions(todbGrid_CursorLineaEntera | todbGrid_PermetOrdenarColumnes);
    // The grid asks for each column's properties through this callback, and
    // DBGridObtePropietatsDBCelda answers from fLListaFieldNames. That is why PreparaColumnes
    // fills the list before it asks for widths.
    DBGrid->OnObtePropietatsDBCelda = [this](QObject*, tZ72GridPropietatsCelda& p, int c, const QVariantList&,
                                             const QVariantList&) { DBGridObtePropietatsDBCelda(p, c); };
    DBGrid->OnDblClick = [this](QObject*) {
        // A double click on the header does not accept.
        const QPoint pos = DBGrid->mapFromGlobal(QCursor::pos());
        // The first 23 pixels are the header. When the pointer is not over the grid its position
        // says nothing, and the double click is taken as one on a row.
        if (pos.y() >= 23 || !DBGrid->underMouse())
            BotoSpeedINTClick();
    };
    // Lets eventFilter notice when the grid's view gets the focus, and hand it back to a box.
    DBGrid->Vista()->installEventFilter(this);

    // This window uses its own OK and Esc buttons. The bar's BotoINT and BotoESC are hidden in
    // FormCreate and serve ColocaBotons as templates for position and size.
    BotoSpeedINT = new tZ72SpeedButton(this);
    BotoSpeedINT->setObjectName(QStringLiteral("BotoSpeedINT"));
    BotoSpeedINT->SetTipusBoto(tZ72TSB_INT);
    BotoSpeedINT->SetTipusImatge(tBoto_INT_Aceptar);
    BotoSpeedESC = new tZ72SpeedButton(this);
    BotoSpeedESC->setObjectName(QStringLiteral("BotoSpeedESC"));
    BotoSpeedESC->SetTipusBoto(tZ72TSB_ESC);
    BotoSpeedESC->SetTipusImatge(tBoto_ESC_Salir);
    connect(BotoSpeedINT, &QAbstractButton::clicked, this, [this] { BotoSpeedINTClick(); });
    connect(BotoSpeedESC, &QAbstractButton::clicked, this, [this] { BotoSpeedESCClick(); });

    TimerRefrescAutomatic = new QTimer(this);
    // Three seconds between refreshes. The timer runs while MostraFinestra shows the window, and
    // then just if RefrescAutomatic was set beforehand.
    TimerRefrescAutomatic->setInterval(3000);
    connect(TimerRefrescAutomatic, &QTimer::timeout, this, [this] { TimerRefrescAutomaticTimer(); });

    connect(BotoF2, &QAbstractButton::clicked, this, [this] { BotoF2Click(); });
    connect(BotoF3, &QAbstractButton::clicked, this, [this] { BotoF3Click(); });
    connect(BotoF4, &QAbstractButton::clicked, this, [this] { BotoF4Click(); });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    connect(BotoConfig, &QAbstractButton::clicked, this, [this] { BotoConfigClick(); });
}

TZ72FinestraBuscar::~TZ72FinestraBuscar() = default;

void TZ72FinestraBuscar::FormCreate()
{
    // The base class lays out the bar first; ColocaBotons below reads the positions it gives to
    // BotoESC and BotoINT.
    TZ72TRAREspecialF::FormCreate();
    resize(width(), 476);
    AssignaTextIdioma(Titol, 1800);
    BotoF2->hide();
    BotoF4->hide();
    BotoF4->SetTipusImatge(tBoto_F4_GrupoBusca);
    AssignaTextIdioma(Boto2LinA, 1810);
    for (QWidget* w : {static_cast<QWidget*>(BotoINS), static_cast<QWidget*>(BotoSUP),
                       static_cast<QWidget*>(BotoINI), static_cast<QWidget*>(BotoFIN),
                       static_cast<QWidget*>(BotoESC), static_cast<QWidget*>(BotoINT),
                       static_cast<QWidget*>(BotoANTERIOR), static_cast<QWidget*>(BotoSEGUENT)})
        w->hide();
    // From here on the search options go back to their defaults, so a caller has to set its
    // filters, special statement and connection after this method has run.
    RefrescAutomatic = false;
    fCampAEnfocarAlRetornardeF4.clear();
    fPrimeraVegada = true;
    fMostrarImatges = false;
    SemaforDinsEditChange = false;
    ConnexioEspecial = nullptr;
    SetMostrarF2(false);
    SetMostrarEsborrarRegistre(false);
    MostrarArticlesDeSeccio.clear();
    MostrarClientsDeVenedor.clear();
    MostrarPreClientsDeVenedor.clear();
    MantenirFiltreSeccionsArticles = false;
    SQLEspecial.clear();
    Processant = false;
    fUltimEditEnfocat = nullptr;
    fLListaFieldNames.clear();
    FiltresExterns.clear();
    BotoConfig->SetTipusImatge(tBoto_ConfigReixa);
    BotoConfig->setEnabled(true);
    AssignaTextIdioma(BotoConfig, 5054);
    // Tag 0 marks the F4 text as open, which lets PreparaTaula choose it for the table.
    PosaTag(BotoF4, 0);
    DBGrid->EstaDinsFinestraBuscar = true;
    ColocaBotons();
}

// The bar's settings never change this window's buttons.
void TZ72FinestraBuscar::AplicaModificacions(const tModificacionsAFerAControls&)
{
}

bool TZ72FinestraBuscar::MostrarF2() const
{
    return fMostrarF2;
}

void TZ72FinestraBuscar::SetMostrarF2(bool valor)
{
    fMostrarF2 = valor;
    int enllac = 0;
    // The icon follows the first table's maintenance operation at the time of the call. With no
    // tables yet, or no global object, there is no link and the icon is cleared; PreparaTaula sets
    // it again for the current table.
    if (!Taules.isEmpty() && ExisteixGLOB()) {
        const int n = Context().QuinaTaulaEs(Taules.first());
        if (n >= 0)
            enllac = Context().Taules.at(size_t(n)).TagManteniment;
    }
    if (enllac > 0)
        PosaIconaBotoEnllac(BotoF2, enllac, 0);
    else
        BotoF2->SetTipusImatge(tCap);
    // The link number is cleared after the icon is set: the click is handled by BotoF2Click, which
    // closes the search with BuscarResultatAlta.
    BotoF2->SetTagNumEnllac(0);
    BotoF2->setVisible(valor);
    BotoF2->setEnabled(ProgramaComple().isEmpty());
    ColocaBotons();
}

bool TZ72FinestraBuscar::MostrarEsborrarRegistre() const
{
    return fMostrarEsborrarRegistre;
}

void TZ72FinestraBuscar::SetMostrarEsborrarRegistre(bool valor)
{
    fMostrarEsborrarRegistre = valor;
    Boto2LinA->setVisible(valor);
    // Without full access the button is shown but disabled. Boto2LinAClick checks the right again
    // before it deletes.
    Boto2LinA->setEnabled(valor && PotEsborrarCodiPostal());
    ColocaBotons();
}

void TZ72FinestraBuscar::ColocaBotons()
{
    // The positions are worked out from the right. With OK at 450 and buttons 50 wide, F4 goes to
    // 384, F3 to 334, F2 to 284 and F1 to 234; with F4 hidden, F3 takes 384 and the others follow.
    // It has to run after each change in which of these buttons are shown.
    BotoSpeedESC->setGeometry(BotoESC->geometry());
    BotoSpeedINT->setGeometry(BotoINT->x(), BotoINT->y(), BotoSpeedESC->width(), BotoSpeedESC->height());
    BotoSpeedINT->raise();
    BotoSpeedESC->raise();
    const int ample = BotoSpeedINT->width();
    if (!BotoF4->isHidden()) {
        BotoF4->move(BotoSpeedINT->x() - ample - 16, BotoF4->y());
        BotoF3->move(BotoF4->x() - BotoF2->width(), BotoF3->y());
    } else {
        BotoF3->move(BotoSpeedINT->x() - ample - 16, BotoF3->y());
    }
    if (!BotoF2->isHidden())
        BotoF2->move(BotoF3->x() - BotoF2->width(), BotoF2->y());
    BotoF1->move((BotoF2->isHidden() ? BotoF3 : BotoF2)->x() - BotoF3->width(), BotoF1->y());
}

// --- Showing and results ---

int TZ72FinestraBuscar::MostraFinestra(const QString& parCampOnBuscar, const QString& parValorABuscarPredefinit,
                                       const QString& parValorTaulaPredefinida)
{
    if (Taules.isEmpty())
        throw Exception(QStringLiteral("Búsqueda en 0 tablas"));
    const QString primera = Taules.first();
    // The tables for which BotoF4Click can show a list of groups.
    BotoF4->setVisible(primera == QLatin1String("KDART") || primera == QLatin1String("KDCLI") ||
                       primera == QLatin1String("KDPCL"));
    ColocaBotons();
    // F3 switches the state filter in KDOTR and goes to the next table elsewhere, so elsewhere it
    // needs more than one table.
    BotoF3->setEnabled(primera == QLatin1String("KDOTR") || Taules.size() > 1);
    TaulaActual = parValorTaulaPredefinida.isEmpty() ? primera : parValorTaulaPredefinida;
    // Builds the boxes, so it has to come before DonaEditCamp looks for one.
    PreparaTaula();

    // The calling window's exit checks do not run while the search is shown.
    TZ72FinestraF* cridant = nullptr;
    // Looked up before exec, while the caller is still the active window. The walk through the
    // parents stops at the nearest TZ72FinestraF, since the active window may be of another class.
    for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget()) {
        if (auto* f = qobject_cast<TZ72FinestraF*>(w)) {
            cridant = f;
            break;
        }
    }
    if (cridant)
        cridant->fProcessaCMExitObjectes = false;

    QString valor = parValorABuscarPredefinit;
    const bool noValue = valor.trimmed().isEmpty();
    if (tZ72Edit* e = DonaEditCamp(parCampOnBuscar, noValue)) {
        // A field without negatives gets the absolute value: "-25" becomes "25". A text that is
        // not a number reads as 0.
        if (!valor.trimmed().isEmpty() && e->Tipus() == tNumericPositiu)
            valor = QString::number(std::abs(qint64(TextAEnter64(valor.trimmed()))));
        {
            // With signals blocked, setting the text starts no search from here. EnfocaEdit below
            // finds the box filled and has the query posted, so the text must be in place before
            // the focus.
            const QSignalBlocker bloc(e);
            e->SetTextSenseFormat(valor);
        }
        EnfocaEdit(e);
        e->setCursorPosition(e->text().size());
        // The preset value is selected, so the first key typed replaces it.
        e->selectAll();
    }
    if (RefrescAutomatic)
        TimerRefrescAutomatic->start();
    const int resultat = exec();
    TimerRefrescAutomatic->stop();
    // The refresh has to be asked for again before each showing.
    RefrescAutomatic = false;
    if (cridant)
        cridant->fProcessaCMExitObjectes = true;
    return resultat;
}

QString TZ72FinestraBuscar::ValorResultat()
{
    // A postal code alone does not identify the row, so the first two columns are returned joined
    // by a space. Boto2LinAClick uses the same two values as its key.
    if (TaulaActual == QLatin1String("CODPOST"))
        return DBGrid->ObteValorDBFilaActiva(0).toString() + QLatin1Char(' ') +
               DBGrid->ObteValorDBFilaActiva(1).toString();
    return DBGrid->ObteValorDBFilaActiva(fMostrarImatges ? 1 : 0).toString();
}

QString TZ72FinestraBuscar::ValorResultatColumna2()
{
    // In KDART column 1 is A_REF_PROV and the description comes after it, at index 2.
    return DBGrid->ObteValorDBFilaActiva(TaulaActual == QLatin1String("KDART") ? 2 : 1).toString();
}

QString TZ72FinestraBuscar::ValorResultatColumnaWBCTR_C_LINEA()
{
    if (TaulaActual != QLatin1String("WBCTR"))
        return {};
    // C_LINEA is the eighth of the fixed WBCTR columns, index 7. Saved columns are added behind
    // the fixed ones, so they do not shift it. The column is hidden on screen but its value is in
    // the row.
    return DBGrid->ObteValorDBFilaActiva(7).toString();
}

void TZ72FinestraBuscar::Allibera()
{
    // Remembers the height for the next search window. After this call the caller's pointer is no
    // longer valid, so results must be read first.
    gAlcadaFinestraBuscar = height();
    delete this;
}

// --- Table preparation ---

void TZ72FinestraBuscar::PreparaTaula()
{
    // The table name carries a date: the prefix is 12 characters long and the next 8 are the date.
    if (TaulaActual.startsWith(QLatin1String("WBTRABAIXA>="))) {
        // Each pass with the prefixed name flips between two lists: a statement in place is
        // dropped, which shows the whole table, and a missing one is built. Since TaulaActual
        // becomes WBTRA below, later rebuilds of the same table do not flip it.
        if (!SQLEspecial.isEmpty()) {
            SQLEspecial.clear();
        } else {
            const QString d = TaulaActual.mid(12, 8);
            const QDate data = QDate::fromString(d, QStringLiteral("yyyyMMdd"));
            // The date comes from the program's own table name; written only when it is a date.
            if (data.isValid())
                SQLEspecial = QStringLiteral("SELECT * FROM WBTRA WHERE (T_F_BAJA IS NULL) OR (T_F_BAJA>='") +
                              data.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("')");
        }
        TaulaActual = QStringLiteral("WBTRA");
    } else if (TaulaActual == QLatin1String("YFREG")) {
        // A caller's own statement is kept. The default one sorts by sign through a letter: '-'
        // gives A, no sign B and '+' C, so the negative rows come first and the positive ones
        // last.
        if (SQLEspecial.isEmpty())
            SQLEspecial = QStringLiteral(
                "SELECT R_SIGNO,R_NUMERO,R_F_ENTRADA,R_HAB_CLI,R_NOMBRE,R_LINEA \r\nFROM YFREL \r\n"
                "ORDER BY {fn IIF(R_SIGNO='-','A',{fn IIF(R_SIGNO='+','C','B')})},R_NUMERO,R_LINEA");
        // The caller's connection is put aside while the list is read from the company's
        // connection; the YFREF branch swaps it back.
        fConnexioEspecialTmp = ConnexioEspecial;
        ConnexioEspecial = &Context().ConnexioEmpresa();
        TaulaActual = QStringLiteral("YFREL");
    } else if (TaulaActual == QLatin1String("YFREF")) {
        SQLEspecial.clear();
        // A swap, not a copy, so the company connection is kept in the other variable. Nothing is
        // exchanged when no connection was put aside.
        if (fConnexioEspecialTmp)
            std::swap(ConnexioEspecial, fConnexioEspecialTmp);
    }
    // fNumTaula indexes the table definitions in all the methods that follow, so an unknown name
    // has to stop here.
    fNumTaula = Context().QuinaTaulaEs(TaulaActual);
    if (fNumTaula < 0)
        throw Exception(QStringLiteral("Tabla desconocida : ") + TaulaActual);
    const tZ72DefTaula& def = Context().Taules.at(size_t(fNumTaula));
    // No layout can be set for tables that forbid it, nor for the special lists of USUARIOS and
    // YFREL, whose columns come from a given statement.
    BotoConfig->setVisible(!(def.BusquedaNoConfigurable ||
                             (!SQLEspecial.isEmpty() && (TaulaActual == QLatin1String("USUARIOS") ||
                                                         TaulaActual == QLatin1String("YFREL")))));
    if (def.TagManteniment > 0) {
        PosaIconaBotoEnllac(BotoF2, def.TagManteniment, 0);
        BotoF2->setVisible(fMostrarF2);
    }
    PreparaColumnes();
    DBGrid->SetDefaultRowHeight(fMostrarImatges ? 100 : DBGrid->Vista()->verticalHeader()->defaultSectionSize());

    if (TaulaActual == QLatin1String("KDOTR")) {
        if (DBGrid->FiltreAfegit.trimmed().isEmpty()) {
            DBGrid->FiltreAfegit = QStringLiteral("(T_ESTADO = 'A')");
            setWindowTitle(Idi(9210));
        } else {
            setWindowTitle(Idi(9215));
        }
        // KDOTR is opened here at once, after its filter is settled. The other tables wait for the
        // posted WM_BuscarActivaReixa, which leaves a grid that is already open alone.
        DBGrid->SetActive(false);
        DBGrid->SetActive(true);
    } else {
        setWindowTitle(Idi(1801) + Idi(def.TitolFitxeriCamps));
    }
    // The F4 text is chosen here when it is unset or is one of these two. The texts 5055 and 5057,
    // set once a group has been chosen, therefore survive a rebuild.
    if (DonaTag(BotoF4) == 0 || DonaTag(BotoF4) == 5056 || DonaTag(BotoF4) == 5058) {
        if (TaulaActual == QLatin1String("KDART"))
            AssignaTextIdioma(BotoF4, 5056);
        else if (TaulaActual == QLatin1String("KDPCL") || TaulaActual == QLatin1String("KDCLI"))
            AssignaTextIdioma(BotoF4, 5058);
    }
    if (!SQLEspecial.isEmpty() && TaulaActual == QLatin1String("USUARIOS"))
        AssignaTextIdioma(Titol, 1807);
    QPalette pal = Titol->palette();
    // The colour number has red in its lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
    const QColor color(int(def.Color & 0xFF), int((def.Color >> 8) & 0xFF), int((def.Color >> 16) & 0xFF));
    pal.setColor(QPalette::WindowText, color);
    Titol->setPalette(pal);
    DBGrid->SetColor(def.Color);
}

void TZ72FinestraBuscar::PreparaColumnes()
{
    const tZ72DefTaula& def = Context().Taules.at(size_t(fNumTaula));
    const tZ72DefinicioCamps& camps = def.DefCamps;

    // 1. Group conditions.
    if (TaulaActual == QLatin1String("KDART")) {
        // When the caller asks to keep its own section conditions, nothing is removed or added
        // here.
        if (!MantenirFiltreSeccionsArticles) {
            TreuCondicions(FiltresExterns, {QStringLiteral("A_SECA5"), QStringLiteral("A_SECA4"),
                                            QStringLiteral("A_SECA3"), QStringLiteral("A_SECA2"),
                                            QStringLiteral("A_SECA1"), QStringLiteral("A_SECCION")});
            // The value "F" is not a code: it marks that the user is choosing a group at this
            // moment, so it must not become a condition.
            if (!MostrarArticlesDeSeccio.isEmpty() && MostrarArticlesDeSeccio != QLatin1String("F")) {
                // Joined with OR: an article is listed when any of its six section fields holds
                // the code.
                for (const char* c : {"A_SECCION", "A_SECA1", "A_SECA2", "A_SECA3", "A_SECA4", "A_SECA5"})
                    FiltresExterns << Condicio(QString::fromLatin1(c), MostrarArticlesDeSeccio, tobcf_or);
            }
        }
    } else if (TaulaActual == QLatin1String("KDCLI")) {
        // The old conditions on the field go first, or each rebuild of the table would add another
        // copy.
        TreuCondicions(FiltresExterns, {QStringLiteral("C_NUM_VEN")});
        if (!MostrarClientsDeVenedor.trimmed().isEmpty() && MostrarClientsDeVenedor != QLatin1String("F")) {
            if (!MostrarClientsDeVenedor.contains(QLatin1Char(','))) {
                FiltresExterns << Condicio(QStringLiteral("C_NUM_VEN"), MostrarClientsDeVenedor, tobcf_and);
            } else {
                const QStringList peces = MostrarClientsDeVenedor.split(QLatin1Char(','));
                for (int i = 0; i < peces.size(); ++i) {
                    const QString p = peces.at(i).trimmed();
                    // An empty last piece is dropped, so "3,7," gives the conditions 3 and 7. They
                    // are joined with OR because a row holds one value in this field.
                    if (i < peces.size() - 1 || !p.isEmpty())
                        FiltresExterns << Condicio(QStringLiteral("C_NUM_VEN"), p, tobcf_or);
                }
            }
        }
    } else if (TaulaActual == QLatin1String("KDPCL")) {
        TreuCondicions(FiltresExterns, {QStringLiteral("C_NUM_VEN")});
        if (!MostrarPreClientsDeVenedor.isEmpty() && MostrarPreClientsDeVenedor != QLatin1String("F"))
            FiltresExterns << Condicio(QStringLiteral("C_NUM_VEN"), MostrarPreClientsDeVenedor, tobcf_and);
    } else if (TaulaActual == QLatin1String("WBTRA")) {
        // An assignment, not an addition: in WBTRA this one condition replaces whatever
        // FiltresExterns held.
        FiltresExterns = {Condicio(QStringLiteral("T_NUMVAR"), 999, tobcf_and)};
    }

    // 2. Column list.
    const bool usuariEspecial = !SQLEspecial.isEmpty() && TaulaActual == QLatin1String("USUARIOS");
    QStringList columnes = ColumnesEspecials(TaulaActual, usuariEspecial, Taules);
    if (!columnes.isEmpty() || usuariEspecial) {
        // Counted before the saved layout adds its columns: BotoConfigClick passes this number on
        // as the count of fixed ones.
        fNumCampsFixes = int(columnes.size());
    } else {
        // A table whose definition names no fixed search columns would list nothing until the
        // user configured it: it starts from its first two fields (the code and its name).
        const int fixes = def.BusquedaNumColumnesFixes > 0 ? def.BusquedaNumColumnesFixes : 2;
        // A definition with fewer fields than asked for gives just those it has.
        const int n = std::min<int>(fixes, camps.Count());
        for (int i = 0; i < n; ++i)
            if (const tZ72DefinicioCamp* d = camps.Items(i))
                columnes << d->NomCamp;
        fNumCampsFixes = int(columnes.size());
    }
    if (TaulaActual == QLatin1String("WBTRA"))
        fNumCampsFixes = std::max(fNumCampsFixes, 2);

    // 3. Saved layout.
    bool imatges = false;
    // Saved columns are added behind the fixed ones, so the indexes that the ValorResultat methods
    // read keep their meaning.
    if (!def.BusquedaNoConfigurable && !usuariEspecial)
        LlegeixConfiguracioBusca(columnes, imatges);

    // 4. Picture mode: the card pictures are not available in this program; rows show text only.
    fMostrarImatges = false;

    // 5. Fields outside the definition are dropped.
    QStringList llista;
    for (const QString& c : std::as_const(columnes)) {
        // U_A_ACTIVO is let through without a definition. The other names must be in the
        // definition, and a repeated one is kept once.
        if (c == QLatin1String("U_A_ACTIVO") && usuariEspecial)
            llista << c;
        else if (BuscaCamp(camps, c) && !llista.contains(c))
            llista << c;
    }

    // 6. Hidden columns.
    QStringList ocultes;
    if (TaulaActual != QLatin1String("KDSEC") && TaulaActual != QLatin1String("KDVEN")) {
        for (const auto& f : std::as_const(FiltresExterns)) {
            // The comparisons here respect case, so the condition's field is first put in the
            // upper case that the column lists use.
            const QString camp = f.Camp.toUpper();
            if (!llista.contains(camp) && !ocultes.contains(camp) && BuscaCamp(camps, camp))
                ocultes << camp;
        }
    }
    const QString fixa = ColumnaOcultaFixa(TaulaActual);
    // C_LINEA in WBCTR is also one of the fixed columns, so it can end up in both lists. It is
    // then selected once and its column is hidden.
    if (!fixa.isEmpty() && !ocultes.contains(fixa))
        ocultes << fixa;

    // 7-8. Statement.
    DBGrid->SetActive(false);
    QStringList seleccio;
    // Visible columns first, hidden ones after them, each selected once; the grid's columns are
    // numbered in the same order.
    for (const QString& c : llista + ocultes)
        if (!seleccio.contains(c) && c != QLatin1String("*IMAGEN*"))
            seleccio << c;
    const QString llistaSelect = seleccio.join(QLatin1Char(',')).left(1000);
    if (!SQLEspecial.isEmpty()) {
        // TaulaActual has been rewritten to WBTRA by now, so the caller's table name is what tells
        // this list apart. The part from FROM on, with its date condition, is kept, and "SELECT *"
        // gives way to the column list so that values and columns match.
        if (TaulaActual == QLatin1String("WBTRA") && Taules.value(0).startsWith(QLatin1String("WBTRABAIXA>="))) {
            const int p = SQLEspecial.indexOf(QLatin1String("FROM WBTRA"));
            if (p >= 0)
                SQLEspecial = QStringLiteral("SELECT ") + llistaSelect + QLatin1Char(' ') + SQLEspecial.mid(p);
        }
        fSQLBase = SQLEspecial;
        DBGrid->SetSQL(SQLEspecial);
    } else {
        fSQLBase = QStringLiteral("SELECT ") + llistaSelect + QStringLiteral(" FROM ") + TaulaActual;
        DBGrid->SetNomTaula(TaulaActual);
    }

    // 9. Key fields.
    QStringList clau;
    // All primary key fields are collected in definition order; a key of two fields A and B is
    // passed as "A;B".
    for (int i = 0; i < camps.Count(); ++i) {
        const tZ72DefinicioCamp* d = camps.Items(i);
        if (d && (d->Constraints == tcPrimarykey || d->Constraints == tcPrimaryKeyGenerator))
            clau << d->NomCamp;
    }
    DBGrid->SetKeyFieldNames(clau.join(QLatin1Char(';')).left(1000));

    // 10. Boxes of the previous table go; the column lists are filled.
    for (tZ72Edit* e : std::as_const(fEdits)) {
        // The filter goes first, so that a focus event from a departing box no longer reaches
        // eventFilter. The deletion is deferred because this can run inside an event of that very
        // box.
        e->removeEventFilter(this);
        e->hide();
        e->deleteLater();
    }
    fEdits.clear();
    // The last focused box is among those being deleted, so the pointer must not outlive this
    // step.
    fUltimEditEnfocat = nullptr;
    fLListaFieldNames = llista;
    fLListaFieldNamesNovisiblesPerFiltresExterns.clear();
    for (const QString& c : std::as_const(ocultes)) {
        if (!fLListaFieldNames.contains(c))
            fLListaFieldNames << c;
        fLListaFieldNamesNovisiblesPerFiltresExterns << c;
    }
    DBGrid->SetColCount(0);
    // Going through zero drops the previous table's columns before the new ones are made.
    DBGrid->SetColCount(int(fLListaFieldNames.size()));
    // Columns hidden for the previous table would otherwise stay hidden at the same positions.
    for (int c = 0; c < DBGrid->ColCount(); ++c)
        DBGrid->Vista()->setColumnHidden(c, false);

    // 11. Boxes over the columns.
    const int y = 100;
    int x = DBGrid->x() + 2;
    DBGrid->Vista()->horizontalHeader()->setVisible(true);
    DBGrid->SetConnection(ConnexioEspecial ? ConnexioEspecial : Context().QuinaConnexioEs(fNumTaula));
    // The widths have to be applied before ColWidths is read for the boxes below.
    DBGrid->AplicaColWidthsiTitols();
    for (int c = 0; c < fLListaFieldNames.size(); ++c) {
        // In this list just the first column gets a search box.
        if (TaulaActual == QLatin1String("LQGAR_VIEW") && c > 0)
            break;
        const QString camp = fLListaFieldNames.at(c);
        if (fLListaFieldNamesNovisiblesPerFiltresExterns.contains(camp)) {
            DBGrid->Vista()->setColumnHidden(c, true);
            // A hidden column takes no room, so x stays where it is and the next box lines up with
            // the next visible column.
            continue;
        }
        const tZ72GridPropietatsCelda p = DBGrid->ObtePropietatsDBCelda(c);
        if (!p.Visible)
            continue;
        const int ample = DBGrid->ColWidths(c);
        if (tZ72Edit* e = CreaEditColumna(camp, c, x, y, ample))
            fEdits << e;
        // x advances even when no box was made, because the column itself still takes up its
        // width.
        x += ample;
    }
    DBGrid->move(DBGrid->x(), y);
    // The grid gets the height left between the boxes and the bar: a window 476 high gives 476 -
    // 100 - 103 + 40 = 313. It is at least 60.
    DBGrid->resize(DBGrid->width(), std::max(60, height() - y - 103 + 40));

    // 12. Order cleared, the caller's conditions applied; the grid opens after this event.
    DBGrid->SetColumnesOrdenades(QString());
    DBGrid->AplicaFiltre(FiltresExterns);
    QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_BuscarActivaReixa));

    // 13. The window fits the grid's width; only the height can change.
    setMinimumWidth(0);
    // The fixed width left by the previous table is lifted first, or the resize below would be
    // held to it.
    setMaximumWidth(QWIDGETSIZE_MAX);
    DBGrid->AplicaColWidthsiTitols();
    const int ampleGrid = DBGrid->CalculaGridWidth();
    DBGrid->resize(ampleGrid, DBGrid->height());
    // The grid has the same margin on both sides: 537 wide at x 22 gives a window of 581. Narrow
    // grids still get 520, which leaves room for the bar.
    int W = std::max(ampleGrid + 2 * DBGrid->x(), 520);
    // Never wider than the screen: the grid scrolls sideways instead.
    if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // A grid 2000 wide on a screen of 1366 gives a window of 1350 and a grid of 1306.
        W = std::min(W, pantalla->availableGeometry().width() - 16);
        DBGrid->resize(std::min(ampleGrid, W - 2 * DBGrid->x()), DBGrid->height());
    }
    resize(W, height());
    // Equal minimum and maximum leave the user just the height to change.
    setMinimumWidth(W);
    setMaximumWidth(W);
    // Qt does not show a child created after its window is already visible, so the new boxes are
    // shown explicitly.
    for (tZ72Edit* e : std::as_const(fEdits))
        e->show();
    // The next box to get the focus counts as the first one of this table; see EditColumnaEnter.
    fPrimeraVegada = true;
}

void TZ72FinestraBuscar::LlegeixConfiguracioBusca(QStringList& parColumnes, bool& parImatges)
{
    try {
        tZ72ConfiguracioBusca cfg;
        // The leading "::" picks the free function of the same name; without it this would name
        // the method itself.
        if (::LlegeixConfiguracioBusca(TaulaActual, cfg, &Context())) {
            // Names are compared in upper case, so a saved column that repeats a fixed one is not
            // added again.
            for (const QString& c : std::as_const(cfg.Camps))
                if (!parColumnes.contains(c.toUpper()))
                    parColumnes << c.toUpper();
            parImatges = cfg.MostrarImatges;
        }
    } catch (...) {
        // A broken layout is ignored: the fixed columns stay.
    }
}

tZ72Edit* TZ72FinestraBuscar::CreaEditColumna(const QString& parCamp, int parColumna, int x, int y, int amplada)
{
    if (parCamp == QLatin1String("*IMAGEN*"))
        return nullptr;
    const tZ72DefTaula& def = Context().Taules.at(size_t(fNumTaula));
    const tZ72DefinicioCamp* d = BuscaCamp(def.DefCamps, parCamp);
    auto* e = new tZ72Edit(this);
    e->CampTaula = parCamp;
    // A column without a definition, such as U_A_ACTIVO, is searched as plain text.
    e->SetTipus(d ? d->Tipus : tCaracter);
    if (TaulaActual == QLatin1String("WB_SERVICONVENIOS"))
        e->setFont(QFont(FamiliaPantalla(QStringLiteral("QuenterbolixFX7"))));
    if (e->Tipus() == tSubcompte)
        e->Opcions |= toe_SBCAceptaAsterisc;
    e->AutoSelect = false;
    const tZ72GridPropietatsCelda p = DBGrid->ObtePropietatsDBCelda(parColumna);
    // The length comes from the grid's property, then from the definition, then falls back to 30.
    // It is kept at 1 or more so that the box accepts typing.
    const int longitud = p.Longitud.isNull() ? (d ? d->Longitud : 30) : p.Longitud.toInt();
    e->SetMaxLength(std::max(1, longitud));
    e->Formatat = p.Formatat;
    e->Majuscules = p.EditorMajuscules;
    e->RecalculaWidthSegonsMaxLen();
    e->setGeometry(x, y - e->height() - 10 + 10 - 4, std::max(20, amplada), e->height());
    // The box ends 4 pixels above the grid: with the grid at 100 and a box 22 high, it starts at
    // 74.
    e->move(x, y - e->height() - 4);
    // Set before the filter and the signal are connected, since both handlers read the column from
    // here.
    e->setProperty(kPropColumna, parColumna);
    e->installEventFilter(this);
    connect(e, &QLineEdit::textChanged, this, [this, e] { EditColumnaChange(e); });
    return e;
}

void TZ72FinestraBuscar::DBGridObtePropietatsDBCelda(tZ72GridPropietatsCelda& p, int c)
{
    // The grid can ask while no table is chosen or for a column outside the list; its own defaults
    // then stay.
    if (c < 0 || c >= fLListaFieldNames.size() || fNumTaula < 0)
        return;
    const tZ72DefTaula& def = Context().Taules.at(size_t(fNumTaula));
    p.ColorFons = GLOB().InactiuFonsColor;
    p.CampTaula = fLListaFieldNames.at(c);
    p.Formatat = false;
    p.Ordenable = tZ72Co_Si;
    // This column has no definition to read from, so its type, length and title are given here.
    if (p.CampTaula == QLatin1String("U_A_ACTIVO")) {
        p.Tipus = tCaracter;
        p.Longitud = 20;
        p.Decimals = 0;
        p.Alineacio = tZ72alcEsquerra;
        p.Visible = true;
        p.TitolNumIdioma = 9199;
    } else if (const tZ72DefinicioCamp* d = BuscaCamp(def.DefCamps, p.CampTaula)) {
        p.Tipus = d->Tipus;
        p.Longitud = int(d->Longitud);
        p.Decimals = int(d->Decimals);
        // A field the definition gives no access to is not visible, and PreparaColumnes makes no
        // box for it.
        p.Visible = d->Acces != d_No;
    }
    // Typing is turned into upper case in these code columns. The last case, a text first column
    // on SQLite, uses the same test that makes EsColumnaLocalitzacio treat it as a locate column.
    if ((TaulaActual == QLatin1String("KDART") && p.CampTaula == QLatin1String("A_CODIGO")) ||
        (TaulaActual == QLatin1String("USUARIOS") && p.CampTaula == QLatin1String("U_CODIGO")) ||
        (TaulaActual == QLatin1String("PROGRAMES") && p.CampTaula == QLatin1String("PROGRAMA")) ||
        (TaulaActual == QLatin1String("OPERACIONS") && p.CampTaula == QLatin1String("OPERACIO")) ||
        (c == 0 && p.Tipus == tCaracter && DBGrid->Connection() &&
         DBGrid->Connection()->engine() == dal::Engine::SQLite))
        p.EditorMajuscules = true;
    if (TaulaActual == QLatin1String("WBCTR") && EsNumeric(p.Tipus))
        p.PintarZero = false;
    if (TaulaActual == QLatin1String("WB_SERVICONVENIOS")) {
        // Seven pixels per character, so a length of 20 gives 140; CODIGO has its own width.
        p.AmpladaPixelsForcada = p.CampTaula == QLatin1String("CODIGO") ? 112 : p.Longitud.toInt() * 7;
        p.FontName = QStringLiteral("QuenterbolixFX7");
    }
}

// --- Focus rules ---

QList<tZ72Edit*> TZ72FinestraBuscar::EditsCerca() const
{
    return fEdits;
}

tZ72Edit* TZ72FinestraBuscar::DonaEditCamp(const QString& parCamp, bool parNoValue)
{
    QString camp = parCamp;
    // With nothing to look for, an article search starts in the description instead of the code.
    // Another field named by the caller is respected.
    if (TaulaActual == QLatin1String("KDART") && (camp == QLatin1String("A_CODIGO") || camp.trimmed().isEmpty()) &&
        parNoValue)
        camp = QStringLiteral("A_DESCRIP");
    if (GLOB().Programa2B() == QLatin1String("VQ") && TaulaActual == QLatin1String("ART_QUELM") && parNoValue)
        camp = QStringLiteral("DESCRIP");
    bool primer = false;
    const QString p2 = GLOB().Programa2();
    if (p2 == QLatin1String("WB")) {
        static const QStringList wb = {QStringLiteral("WBCTR"), QStringLiteral("WBPERIODOS"),
                                       QStringLiteral("WBAFI_O_ABV_BUSCAR"), QStringLiteral("WB_TIPO_IDENTIFICADOR_NIF"),
                                       QStringLiteral("WB_COLECTIVOS_BONIFICADOS"), QStringLiteral("WB_BUSCA_MANT_TRA"),
                                       QStringLiteral("WB_PARAR_EDIT1"), QStringLiteral("WB_SERVICONVENIOS")};
        // For the tables listed the first box is returned, whatever field was asked for and
        // whether or not there is a value.
        primer = wb.contains(TaulaActual);
    } else if (p2 == QLatin1String("DQ")) {
        primer = TaulaActual.startsWith(QLatin1String("SUBCLAUS")) || TaulaActual.startsWith(QLatin1String("CLAUS")) ||
                 TaulaActual.startsWith(QLatin1String("MODALITATS"));
    }
    for (int i = 0; i < fEdits.size(); ++i) {
        tZ72Edit* e = fEdits.at(i);
        if (primer)
            return e;
        // Without a value the first box is passed over. If it was the one asked for, the name is
        // cleared, so the next box matches: asking for column 0 gives column 1. REGISTRE is
        // exempt. With a single box the result is nullptr.
        if (i == 0 && parNoValue && camp != QLatin1String("REGISTRE")) {
            if (e->CampTaula == camp)
                camp.clear();
            continue;
        }
        // An empty name accepts the first box that gets this far; a name that no box carries ends
        // in nullptr.
        if (e->CampTaula == camp || camp.isEmpty())
            return e;
    }
    return nullptr;
}

tZ72Edit* TZ72FinestraBuscar::DonaEditAEnfocar()
{
    const bool triant = MostrarArticlesDeSeccio == QLatin1String("F") ||
                        MostrarClientsDeVenedor == QLatin1String("F") ||
                        MostrarPreClientsDeVenedor == QLatin1String("F");
    // While a group is being chosen the remembered field belongs to the other table, so it is kept
    // until the user comes back. It is used once and then cleared.
    if (!fCampAEnfocarAlRetornardeF4.isEmpty() && !triant) {
        const QString camp = fCampAEnfocarAlRetornardeF4;
        fCampAEnfocarAlRetornardeF4.clear();
        if (tZ72Edit* e = DonaEditCamp(camp, false))
            return e;
    }
    // Column 1 is tried before column 2, and column 0 is not tried. With neither, nullptr makes
    // ReenfocaEdit leave the focus alone.
    for (int col : {1, 2})
        for (tZ72Edit* e : std::as_const(fEdits))
            if (e->property(kPropColumna).toInt() == col)
                return e;
    return nullptr;
}

void TZ72FinestraBuscar::EnfocaEdit(tZ72Edit* parEdit)
{
    if (!parEdit)
        return;
    // In a visible window this runs EditColumnaEnter through eventFilter before it returns, and
    // fUltimEditEnfocat already equals the box; the test below then avoids a second run.
    parEdit->setFocus(Qt::OtherFocusReason);
    // Offscreen or before the window shows, no focus event arrives: run the handler here.
    if (fUltimEditEnfocat != parEdit)
        EditColumnaEnter(parEdit);
}

void TZ72FinestraBuscar::EditColumnaEnter(tZ72Edit* parEdit)
{
    const int col = parEdit->property(kPropColumna).toInt();
    // The first focus after a table is built just sets the order and does not clear other boxes. A
    // preset text is searched through a posted event, because the grid is usually not open yet at
    // this point.
    if (fPrimeraVegada) {
        fPrimeraVegada = false;
        fUltimEditEnfocat = parEdit;
        if (!parEdit->text().isEmpty()) {
            fEsperantConsulta = true;
            QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_BuscarConsultaPendent));
        }
        DBGrid->SetColumnesOrdenades(QString::number(col));
        CampActiuCerca = parEdit->CampTaula;
        return;
    }
    // The focus coming back to the same box, for example from the grid, must not clear the other
    // boxes.
    if (fUltimEditEnfocat == parEdit)
        return;
    fUltimEditEnfocat = parEdit;
    const bool ctrl = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    bool algunText = false;
    const bool nouLocalitza = EsColumnaLocalitzacio(col);
    for (tZ72Edit* e : std::as_const(fEdits)) {
        if (e == parEdit)
            continue;
        if (!e->text().trimmed().isEmpty())
            algunText = true;
        // Holding Ctrl keeps the other boxes, so their filters combine with AND. It does not help
        // when either box is a locate one: locating jumps within the list and does not filter, so
        // the two are not mixed.
        if (!ctrl || nouLocalitza || EsColumnaLocalitzacio(e->property(kPropColumna).toInt())) {
            // With signals blocked, clearing several boxes does not start a query for each; one
            // call below renews the filter.
            const QSignalBlocker bloc(e);
            e->clear();
        }
    }
    if (algunText)
        AplicaFiltreCaixes();  // the filters of the cleared boxes go
    if (DBGrid->ColumnesOrdenades() == QString::number(col))
        return;
    // The order is given as the column's index in text form.
    DBGrid->SetColumnesOrdenades(QString::number(col));
    CampActiuCerca = parEdit->CampTaula;
}

void TZ72FinestraBuscar::EditColumnaChange(tZ72Edit* parEdit)
{
    // Keeps a change made to a box during its own search from starting another search inside it.
    if (SemaforDinsEditChange)
        return;
    SemaforDinsEditChange = true;
    try {
        // Text set before the window is shown is searched by the query posted from
        // EditColumnaEnter.
        if (isVisible())
            ExecutaConsultaLocal(parEdit->property(kPropColumna).toInt());
    } catch (...) {
        // The flag is released before the exception goes on, or typing would have no effect from
        // then on.
        SemaforDinsEditChange = false;
        throw;
    }
    SemaforDinsEditChange = false;
}

bool TZ72FinestraBuscar::EsColumnaLocalitzacio(int c)
{
    // Just the first column can be a locate column. Numeric and subaccount types, two named
    // fields, and text on SQLite jump to the row; other columns filter the list.
    if (c != 0 || fLListaFieldNames.isEmpty())
        return false;
    const tZ72GridPropietatsCelda p = DBGrid->ObtePropietatsDBCelda(0);
    const QString camp = fLListaFieldNames.at(0);
    return p.Tipus == tNumeric || p.Tipus == tNumericPositiu || p.Tipus == tSubcompte ||
           camp == QLatin1String("REGISTRE") || camp == QLatin1String("U_CODIGO") ||
           (p.Tipus == tCaracter && DBGrid->Connection() && DBGrid->Connection()->engine() == dal::Engine::SQLite);
}

// --- Typed search ---

void TZ72FinestraBuscar::ExecutaConsultaLocal(int parNumColumna)
{
    tZ72Edit* box = nullptr;
    for (tZ72Edit* e : std::as_const(fEdits))
        if (e->property(kPropColumna).toInt() == parNumColumna)
            box = e;
    // A closed grid has no rows to move in or filter. WM_BuscarConsultaPendent opens the grid
    // before it calls this method.
    if (!box || !DBGrid->Active())
        return;
    tZ72DBGridModel* model = DBGrid->Model();

    if (EsColumnaLocalitzacio(parNumColumna)) {
        // Locate: the first row whose value is at least the typed one, in the column's order.
        QString text = box->text();
        text.remove(QLatin1Char('\''));
        // A single digit is searched with a space in front, "7" as " 7", because text is compared
        // character by character.
        if (box->CampTaula == QLatin1String("WB_ID_PER") && text.size() == 1 && text.at(0).isDigit())
            text.prepend(QLatin1Char(' '));
        // Going to the first row beforehand makes it the result for an empty text, a failed query
        // or a value beyond the last row.
        if (model->rowCount() > 0)
            DBGrid->SetFilaActiva(0);
        if (text.trimmed().isEmpty())
            return;
        const tZ72GridPropietatsCelda p = DBGrid->ObtePropietatsDBCelda(parNumColumna);
        QVariant valor;
        if (p.Tipus == tSubcompte) {
            // Asterisks are not part of the code and are removed before it is expanded. If nothing
            // remains, the search starts from eight zeros.
            QString codi = ExpandeixSubcompte(QString(text).remove(QLatin1Char('*')));
            valor = codi.isEmpty() ? QStringLiteral("00000000") : codi;
        } else if (EsNumeric(p.Tipus)) {
            valor = TextAEnter64(text.trimmed());
        } else {
            valor = text;
        }
        tZ72DBGridSQL s = model->ConstructorSQL();
        s.Ordre = {tZ72DBGridOrdre{box->CampTaula, false, p.Tipus == tCaracter}};  // as the grid orders it
        // The number of rows before the value is the zero-based index of the first row at or after
        // it: with 10, 20 and 30 in the column, typing 15 counts one row, and row 1 is 20.
        const tZ72SentenciaSQL compte = s.CompteAbans({{box->CampTaula, valor}});
        if (!model->Connexio())
            return;
        dal::Query q(*model->Connexio(), compte.SQL);
        // The typed value travels as a parameter, so its type and any special characters do not
        // affect the statement.
        for (auto it = compte.Parametres.cbegin(); it != compte.Parametres.cend(); ++it)
            q.SetParam(it.key(), it.value());
        if (!q.Open())
            return;
        const int fila = int(q.Value(0).toLongLong());
        q.Close();
        // The model may know fewer rows than the table has, so an index past its count asks for
        // the exact one before it is given up.
        if (fila >= model->rowCount())
            model->ComptaExacte();
        if (fila < model->rowCount()) {
            DBGrid->SetFilaActiva(fila);
            DBGrid->Vista()->scrollTo(DBGrid->Vista()->currentIndex(), QAbstractItemView::PositionAtCenter);
        }
        return;
    }

    // The page of a typed search comes in the order of the column typed in: the same index
    // then serves the prefix and the order, and the rows shown are the ones that start so.
    const QString ordre = QString::number(parNumColumna);
    // Skipped when the order is already right, which is the case for each further letter typed in
    // the same box.
    if (DBGrid->ColumnesOrdenades() != ordre)
        DBGrid->CanviaOrdreSenseLocalitzar(ordre);
    AplicaFiltreCaixes();
}

void TZ72FinestraBuscar::AplicaFiltreCaixes()
{
    // Filter: every box's text but a locate box's, joined with AND, then the caller's conditions.
    const tZ72DefTaula& def = Context().Taules.at(size_t(fNumTaula));
    QList<tZ72ConficioFiltreBusca> tecleigs;
    for (tZ72Edit* e : std::as_const(fEdits)) {
        const int c = e->property(kPropColumna).toInt();
        // A locate box moves the active row and must not narrow the list as well.
        if (c >= fLListaFieldNames.size() || EsColumnaLocalitzacio(c))
            continue;
        QString text = e->text();
        if (e->Tipus() == tSubcompte && text.contains(QLatin1Char('.'))) {
            const int punt = text.indexOf(QLatin1Char('.'));
            // A dot at the end is still being typed and is just removed: "430." searches "430". A
            // dot further in has digits after it, and TextSenseFormat gives the full code.
            text = punt != text.size() - 1 ? e->TextSenseFormat() : text.remove(QLatin1Char('.'));
        }
        if (text.isEmpty())
            continue;
        const QString camp = fLListaFieldNames.at(c);
        const tZ72DefinicioCamp* d = BuscaCamp(def.DefCamps, camp);
        const int longitud = d ? int(d->Longitud) : 0;
        tZ72ConficioFiltreBusca f;
        f.Camp = camp;
        f.OperadorBoolea = tobcf_and;
        if (e->Tipus() == tNumeric || e->Tipus() == tNumericPositiu || e->Tipus() == tMoneda) {
            QString n = e->TextSenseFormat().trimmed();
            // Numbers are compared for equality with a decimal point, so "12,5" is searched as
            // "12.5".
            n.replace(QLatin1Char(','), QLatin1Char('.'));
            f.Condicio = tcf_Igual;
            f.Valor = n.left(longitud > 0 ? longitud : n.size());
        } else if (longitud <= 0 || text.size() < longitud) {
            // A text shorter than the field is a prefix: in a field of 5, "ABC" becomes "ABC*",
            // while "ABCDE" fills it and is compared for equality. A field of unknown length uses
            // the prefix form.
            f.Condicio = tcf_Like;
            f.Valor = text + QLatin1Char('*');
        } else {
            f.Condicio = tcf_Igual;
            f.Valor = text.left(longitud);
        }
        tecleigs << f;
    }
    // The caller's conditions are passed apart from the typed ones, so emptying all the boxes
    // brings back the caller's list and no more.
    DBGrid->AplicaFiltre(tecleigs, tobcf_and, FiltresExterns);
}

// --- Buttons ---

void TZ72FinestraBuscar::BotoSpeedINTClick()
{
    // Processant shuts out a second command while a table is being rebuilt.
    if (Processant)
        return;
    const bool triantSeccio = MostrarArticlesDeSeccio == QLatin1String("F");
    const bool triantClient = MostrarClientsDeVenedor == QLatin1String("F");
    const bool triantPreClient = MostrarPreClientsDeVenedor == QLatin1String("F");
    // While a group is being chosen, OK takes the group and returns to the main table instead of
    // closing the search.
    if (triantSeccio || triantClient || triantPreClient) {
        if (!DBGrid->TeDades())
            return;
        Processant = true;
        // Read before PreparaTaula replaces the list of groups and its active row.
        const QString codi = ValorResultat();
        if (triantSeccio) {
            // Set before PreparaTaula, which turns the code into conditions. From here on the
            // variable holds a real code and no longer "F".
            MostrarArticlesDeSeccio = codi;
            // The title now holds a composed text, so its language text id is cleared.
            PosaTag(Titol, 0);
            Titol->setText(Idi(1802).arg(codi));
            TaulaActual = QStringLiteral("KDART");
            PreparaTaula();
            // After PreparaTaula, which could otherwise put the group text 5056 back on the
            // button.
            AssignaTextIdioma(BotoF4, 5055);
        } else if (triantClient) {
            MostrarClientsDeVenedor = codi;
            PosaTag(Titol, 0);
            Titol->setText(Idi(1804).arg(codi));
            TaulaActual = QStringLiteral("KDCLI");
            PreparaTaula();
            AssignaTextIdioma(BotoF4, 5057);
        } else {
            MostrarPreClientsDeVenedor = codi;
            PosaTag(Titol, 0);
            Titol->setText(Idi(1805).arg(codi));
            TaulaActual = QStringLiteral("KDPCL");
            PreparaTaula();
            AssignaTextIdioma(BotoF4, 5057);
        }
        // BotoF4Click tells its two uses apart by this image: the next F4 cancels the group.
        BotoF4->SetTipusImatge(tBoto_F4_CancelaGrupoBusca);
        BotoF4->show();
        ColocaBotons();
        ReenfocaEdit();
        Processant = false;
        return;
    }
    // With no row to return, OK ends as a cancellation, so a caller that gets BuscarResultatOK has
    // an active row to read.
    if (DBGrid->TeDades()) {
        done(BuscarResultatOK);
    } else {
        QApplication::beep();
        done(BuscarResultatCancelat);
    }
}

void TZ72FinestraBuscar::BotoSpeedESCClick()
{
    if (Processant)
        return;
    const bool triant = MostrarArticlesDeSeccio == QLatin1String("F") ||
                        MostrarClientsDeVenedor == QLatin1String("F") ||
                        MostrarPreClientsDeVenedor == QLatin1String("F");
    // While a group is being chosen Esc goes back one step, to the ungrouped main table; otherwise
    // it closes the search.
    if (!triant) {
        done(BuscarResultatCancelat);
        return;
    }
    Processant = true;
    AssignaTextIdioma(Titol, 1800);
    // The table to return to is worked out from the "F" markers, so this has to come before they
    // are cleared.
    if (MostrarArticlesDeSeccio == QLatin1String("F")) {
        TaulaActual = QStringLiteral("KDART");
        AssignaTextIdioma(BotoF4, 5056);
    } else {
        TaulaActual = MostrarPreClientsDeVenedor == QLatin1String("F") ? QStringLiteral("KDPCL")
                                                                       : QStringLiteral("KDCLI");
        AssignaTextIdioma(BotoF4, 5058);
    }
    MostrarArticlesDeSeccio.clear();
    MostrarClientsDeVenedor.clear();
    MostrarPreClientsDeVenedor.clear();
    PreparaTaula();
    BotoF4->SetTipusImatge(tBoto_F4_GrupoBusca);
    BotoF4->show();
    ColocaBotons();
    ReenfocaEdit();
    Processant = false;
}

void TZ72FinestraBuscar::BotoF2Click()
{
    // The window adds nothing itself; the caller sees from this result that a new record is
    // wanted.
    done(BuscarResultatAlta);
}

void TZ72FinestraBuscar::BotoF3Click()
{
    if (Processant)
        return;
    Processant = true;
    // PreparaTaula shows YFREG under the name YFREL. The listed name is put back, so that the
    // position in Taules is found.
    if (TaulaActual == QLatin1String("YFREL") && Taules.contains(QStringLiteral("YFREG")))
        TaulaActual = QStringLiteral("YFREG");
    if (TaulaActual != QLatin1String("KDOTR")) {
        int i = int(Taules.indexOf(TaulaActual));
        // Wraps around: of two tables, index 1 is followed by 0. A name that is not in the list
        // has index -1 and leads to the first table. The lower bound of 1 avoids dividing by zero.
        TaulaActual = Taules.value((i + 1) % std::max<qsizetype>(1, Taules.size()));
        fPrimeraVegada = true;
        // Field and column are taken now, because PreparaTaula clears fUltimEditEnfocat and
        // discards the boxes.
        const QString camp = fUltimEditEnfocat ? fUltimEditEnfocat->CampTaula : QString();
        const int col = fUltimEditEnfocat ? fUltimEditEnfocat->property(kPropColumna).toInt() : -1;
        PreparaTaula();
        // The focus goes to the box of the same field, failing that to the one over the same
        // column, and failing that to the first.
        tZ72Edit* e = DonaEditCamp(camp, false);
        if (!e || camp.isEmpty()) {
            e = nullptr;
            for (tZ72Edit* x : std::as_const(fEdits))
                if (x->property(kPropColumna).toInt() == col)
                    e = x;
        }
        if (!e && !fEdits.isEmpty())
            e = fEdits.first();
        EnfocaEdit(e);
    } else {
        // The grid is closed while its added filter changes and opens again with the new one. The
        // boxes and columns stay.
        DBGrid->SetActive(false);
        if (!DBGrid->FiltreAfegit.trimmed().isEmpty()) {
            DBGrid->FiltreAfegit.clear();
            setWindowTitle(Idi(9215));
        } else {
            DBGrid->FiltreAfegit = QStringLiteral("(T_ESTADO='A')");
            setWindowTitle(Idi(9210));
        }
        DBGrid->SetActive(true);
    }
    Processant = false;
}

void TZ72FinestraBuscar::BotoF4Click()
{
    if (Processant)
        return;
    Processant = true;
    if (BotoF4->TipusImatge() == tBoto_F4_GrupoBusca) {
        // Remembered so that ReenfocaEdit can return to this field when the main table is back.
        fCampAEnfocarAlRetornardeF4 = fUltimEditEnfocat ? fUltimEditEnfocat->CampTaula : QString();
        if (TaulaActual == QLatin1String("KDART")) {
            // "F" puts the window in group-choosing mode; OK and Esc test it to decide what they
            // do.
            MostrarArticlesDeSeccio = QStringLiteral("F");
            TaulaActual = QStringLiteral("KDSEC");
            AssignaTextIdioma(Titol, 1803);
        } else {
            if (TaulaActual == QLatin1String("KDCLI"))
                MostrarClientsDeVenedor = QStringLiteral("F");
            else
                MostrarPreClientsDeVenedor = QStringLiteral("F");
            TaulaActual = QStringLiteral("KDVEN");
            AssignaTextIdioma(Titol, 1806);
        }
        PreparaTaula();
        // There is no group of groups, so F4 is hidden until OK or Esc brings the main table back.
        BotoF4->hide();
    } else {
        fCampAEnfocarAlRetornardeF4 = fUltimEditEnfocat ? fUltimEditEnfocat->CampTaula : QString();
        BotoF4->SetTipusImatge(tBoto_F4_GrupoBusca);
        // With the tag at 0, PreparaTaula gives the button the text for choosing a group again.
        PosaTag(BotoF4, 0);
        MostrarArticlesDeSeccio.clear();
        MostrarClientsDeVenedor.clear();
        MostrarPreClientsDeVenedor.clear();
        AssignaTextIdioma(Titol, 1800);
        PreparaTaula();
    }
    ColocaBotons();
    ReenfocaEdit();
    Processant = false;
}

void TZ72FinestraBuscar::ReenfocaEdit()
{
    if (tZ72Edit* e = DonaEditAEnfocar()) {
        // Forgetting the last box makes EnfocaEdit run EditColumnaEnter even when the same box is
        // focused again.
        fUltimEditEnfocat = nullptr;
        EnfocaEdit(e);
    }
}

bool TZ72FinestraBuscar::PotEsborrarCodiPostal()
{
    return NivellAccesOperacio(DretCodisPostals) == AcTotal;
}

void TZ72FinestraBuscar::Boto2LinAClick()
{
    // The conditions are tested at the click itself, since the table or the active row may have
    // changed after the button was enabled.
    if (TaulaActual != QLatin1String("CODPOST") || !DBGrid->TeDades() || !DBGrid->Connection() ||
        !PotEsborrarCodiPostal())
        return;
    // The row's values are bound, never written into the statement.
    dal::Connection& c = *DBGrid->Connection();
    const QVariantMap params{{QStringLiteral("CP"), DBGrid->ObteValorDBFilaActiva(0).toString()},
                             {QStringLiteral("PO"), DBGrid->ObteValorDBFilaActiva(1).toString()}};
    QuestionRequest pregunta;
    pregunta.text = QStringLiteral("¿Borrar el código postal %1 %2?")
                        .arg(params.value(QStringLiteral("CP")).toString().trimmed(),
                             params.value(QStringLiteral("PO")).toString().trimmed());
    pregunta.caption = windowTitle();
    // No is the default, so a hasty Enter does not delete.
    pregunta.defaultButton = mrNo;
    if (PreguntaSiNo(pregunta) != mrYes)
        return;
    // A transaction already open on the connection belongs to other code: this method then neither
    // commits nor rolls back.
    const bool propia = !c.InTransaction();
    if (propia)
        c.StartTransaction();
    const bool ok = c.ExecSQL(QStringLiteral("DELETE FROM CODPOST WHERE C_CODPOSTA=:CP AND C_POBLACIO=:PO"), params);
    // The message is read before the rollback, which could replace the connection's last error.
    const QString error = ok ? QString() : c.LastError().message;
    if (propia)
        ok ? c.Commit() : c.Rollback();
    if (ok)
        DBGrid->Refresca();
    else
        MostraInformacio(error, windowTitle());
}

void TZ72FinestraBuscar::BotoConfigClick()
{
    if (Processant)
        return;
    Processant = true;
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("taula"), TaulaActual);
    opcions.fPosaValorOpcio(QStringLiteral("campsfixes"),
                            TaulaActual == QLatin1String("WBTRA") ? 2 : fNumCampsFixes);
    int n = 1;
    for (const QString& camp : std::as_const(fLListaFieldNames)) {
        // Hidden columns are left out before the number goes up, so the names run camp1, camp2 and
        // so on without gaps.
        if (fLListaFieldNamesNovisiblesPerFiltresExterns.contains(camp))
            continue;
        opcions.fPosaValorOpcio(QStringLiteral("camp%1").arg(n++), camp);
    }
    hide();
    int resultat = 0;
    try {
        // An exception in the column window counts as a cancellation, so the search comes back
        // with its old columns.
        resultat = MostraFinestraModalAmbOpcions<TZ72FinestraCFGCol>(0, opcions);
    } catch (...) {
        resultat = 0;
    }
    if (resultat == 1)
        PreparaTaula();
    show();
    ReenfocaEdit();
    Processant = false;
}

void TZ72FinestraBuscar::TimerRefrescAutomaticTimer()
{
    if (!isVisible() || !DBGrid->Active())
        return;
    try {
        // A failed refresh is dropped; the timer keeps running and tries again at its next tick.
        DBGrid->Refresca();
    } catch (...) {
    }
}

// --- Keys and events ---

void TZ72FinestraBuscar::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Just the boxes above the columns get the special keys; any other focused edit counts as
    // none.
    auto* edit = qobject_cast<tZ72Edit*>(QApplication::focusWidget());
    if (edit && !fEdits.contains(edit))
        edit = nullptr;
    const bool gridEnfocat = DBGrid->isAncestorOf(QApplication::focusWidget());
    switch (Key) {
    case Qt::Key_Backspace:
        // Backspace with nothing left to delete before the cursor leaves the search, and so does
        // Backspace with the whole text selected. It applies in the box of column 0.
        if (edit && edit->property(kPropColumna).toInt() == 0 &&
            (edit->cursorPosition() == 0 || (edit->hasSelectedText() && edit->selectionStart() == 0 &&
                                             edit->selectedText() == edit->text()))) {
            // A key set to 0 is one already dealt with.
            Key = 0;
            done(BuscarResultatCancelat);
        }
        return;
    case Qt::Key_Right:
        // At the end of the text the right arrow goes on to the next box; inside the text or with
        // a selection it moves the cursor as usual. In the last box the key is used up without
        // effect.
        if (edit && edit->cursorPosition() == edit->text().size() && !edit->hasSelectedText()) {
            Key = 0;
            const int i = int(fEdits.indexOf(edit));
            if (i + 1 < fEdits.size())
                fEdits.at(i + 1)->setFocus(Qt::TabFocusReason);
        }
        return;
    case Qt::Key_Left:
        // The mirror of the right arrow: from the start of the text it goes back one box.
        if (edit && edit->property(kPropColumna).toInt() != 0 && edit->cursorPosition() == 0 &&
            !edit->hasSelectedText()) {
            Key = 0;
            const int i = int(fEdits.indexOf(edit));
            if (i > 0)
                fEdits.at(i - 1)->setFocus(Qt::BacktabFocusReason);
        }
        return;
    case Qt::Key_F2:
        if (!BotoF2->isHidden() && BotoF2->isEnabled()) {
            Key = 0;
            BotoF2Click();
        }
        return;
    case Qt::Key_F3:
        if (!BotoF3->isHidden() && BotoF3->isEnabled()) {
            Key = 0;
            // Posted so that the table changes after this key event is over: the change discards
            // the box in which the key was pressed.
            QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_BuscarF3));
        }
        return;
    case Qt::Key_F4:
        if (!BotoF4->isHidden() && BotoF4->isEnabled()) {
            Key = 0;
            BotoF4Click();
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Key = 0;
        if (BotoSpeedINT->isEnabled())
            BotoSpeedINTClick();
        return;
    case Qt::Key_Escape:
        Key = 0;
        BotoSpeedESCClick();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Typing stays in the box while these keys move through the rows. A grid that has the
        // focus handles them itself.
        if (!gridEnfocat) {
            DBGrid->SimulaKeyDown(Key, Shift);
            Key = 0;
        }
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!gridEnfocat) {
            // Ctrl is added so that Home and End go to the first and last row rather than along
            // the columns.
            DBGrid->SimulaKeyDown(Key, Shift | Qt::ControlModifier);
            Key = 0;
        }
        return;
    default:
        return;
    }
}

void TZ72FinestraBuscar::FormMouseWheel(Qt::KeyboardModifiers, int WheelDelta, const QPoint&, bool& Handled)
{
    // One row for each wheel event, whatever the size of the turn.
    DBGrid->SimulaKeyDown(WheelDelta < 0 ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
    Handled = true;
}

bool TZ72FinestraBuscar::event(QEvent* e)
{
    const auto t = e->type();
    if (t == tZ72MissatgeEvent::Tipus(WM_BuscarRetornaFocus)) {
        // By the time the event arrives the box may have been replaced, hidden or disabled; the
        // focus then stays where it is.
        if (fUltimEditEnfocat && fUltimEditEnfocat->isEnabled() && fUltimEditEnfocat->isVisible())
            fUltimEditEnfocat->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (t == tZ72MissatgeEvent::Tipus(WM_BuscarF3)) {
        // Tested again because the button may have been disabled between the key and this event.
        if (BotoF3->isEnabled())
            BotoF3Click();
        return true;
    }
    if (t == tZ72MissatgeEvent::Tipus(WM_BuscarActivaReixa)) {
        if (!DBGrid->Active())
            DBGrid->SetActive(true);
        return true;
    }
    if (t == tZ72MissatgeEvent::Tipus(WM_BuscarConsultaPendent)) {
        fEsperantConsulta = false;
        // The search needs an open grid, and this event does not rely on WM_BuscarActivaReixa
        // having come first.
        if (!DBGrid->Active())
            DBGrid->SetActive(true);
        // Searches the box focused now, which need not be the one that posted the event.
        if (fUltimEditEnfocat)
            ExecutaConsultaLocal(fUltimEditEnfocat->property(kPropColumna).toInt());
        return true;
    }
    return TZ72TRAREspecialF::event(e);
}

bool TZ72FinestraBuscar::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        // The membership test leaves out boxes of a previous table that are still waiting to be
        // deleted.
        if (auto* edit = qobject_cast<tZ72Edit*>(watched); edit && fEdits.contains(edit)) {
            // An activation that comes after OK or Esc closed the window moves the focus on to the
            // next box of the hidden window: the row chosen stays, no new search starts.
            if (isVisible())
                EditColumnaEnter(edit);
        } else if (watched == DBGrid->Vista()) {
            // The grid never keeps the focus: typing always goes to a box.
            QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_BuscarRetornaFocus));
        }
    }
    return TZ72TRAREspecialF::eventFilter(watched, e);
}

void TZ72FinestraBuscar::closeEvent(QCloseEvent* e)
{
    // Neither the caller's conditions nor the automatic refresh outlast the close; another showing
    // needs them set again.
    FiltresExterns.clear();
    RefrescAutomatic = false;
    TimerRefrescAutomatic->stop();
    TZ72TRAREspecialF::closeEvent(e);
}
