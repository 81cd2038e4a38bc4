/*
 * Shows, edits, saves, copies, pastes and prints the bookings of one date and service from table
 * KDRME, and offers a dialog that purges old ones. The header controls hold the key; the back end
 * reads them through callbacks when it builds a query and writes a found key back the same way.
 * Work starts in the empty state, where CarregaDia shows the stored lines or opens a new day.
 * Edits pass the cell and line checks on their way to Grava. Totals and buttons depend on fEstat
 * and fPosicio, so they are refreshed after those change.
 */
#include "VQ.Reserves.Manteniment.h"

#include "VQ.Operacions.TPC_B.h"
#include "VQ.Reserves.Informes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.BuscaF3.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Main.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>

namespace {

QString L(const char* t)
{
    return QString::fromLatin1(t);
}
// The fallback text is read as UTF-8 because these Spanish texts carry accents; L() reads Latin-1
// and would turn each accented letter of a UTF-8 literal into two wrong characters. Keep L() for
// plain ASCII names and SQL.
QString Tx(int id, const char* reserva)
{
    return TextIdiomaOReserva(id, QString::fromUtf8(reserva));
}

// The open window, or null. FormCreate sets it and the destructor clears it, so the static entry
// points must test it before use.
TVQRMMF* VQRMMF = nullptr;

// The book's purple, as the framework's colours are written (blue, green, red from the top).
constexpr TColor kPorpra = 0x800080;
// Background of the cells the user cannot edit; ReixaObtePropietatsCelda applies it.
constexpr TColor kColorLectura = 14811135;

// What the grid needs to know about one column. A titol of 0 means the column has no caption, so
// neither the language text nor the fallback is looked up.
struct DefColumna {
    const char* camp;
    int titol;
    const char* defecte;
    int amplada;  // 0: hidden
    int ajuda;
};
// Indexed by column number, so the order must follow the col constants of the window. The array in
// Enganxa has the same order; a column moved here has to move there too. R_LINEA and R_USUARIO
// stay hidden and are filled by code.
const DefColumna Columnes[TVQRMMF::NumColumnes] = {
    {"R_NUM_CLI", 50110, "Cliente", 60, 7106},   {"R_NOM_CLI", 50111, "Nombre", 220, 7107},
    {"R_PERSONAS", 50112, "Pers.", 42, 7108},    {"R_NUM_MESA", 50113, "Mesa", 42, 7109},
    {"R_HORA", 50114, "Hora", 50, 7110},         {"R_OBSERVAC", 50115, "Observaciones", 300, 7111},
    {"R_LINEA", 0, "", 0, 0},                    {"R_USUARIO", 0, "", 0, 0},
};

// Null while the global object or its main thread does not exist; callers test for that and fall
// back to a default.
tZ72DadesDeThread* Principal()
{
    return ExisteixGLOB() && GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal.get() : nullptr;
}

// The user's working date, which need not be the computer's. Without a main thread, or when that
// date is invalid, the system date is used, so the result can be put in the header as it is.
QDate DataTreball()
{
    tZ72DadesDeThread* t = Principal();
    const QDate d = t ? t->DataUsuari().date() : QDate();
    return d.isValid() ? d : QDate::currentDate();
}

QString CodiUsuari()
{
    tZ72DadesDeThread* t = Principal();
    return t ? t->LUsuari().trimmed() : QString();
}

// A customer number of 0 counts as no customer, just like a blank cell. Reading, writing, the
// checks and the name column's edit rule all use this one test, so they agree on who is a walk-in
// guest.
bool NumeroBuit(const QString& parText)
{
    const QString t = parText.trimmed();
    return t.isEmpty() || t == QLatin1String("0");
}

}  // namespace

// A handler in OnMissatgeReserves replaces the message box and its return value becomes the
// answer.
int MissatgeReserves(const QString& parTexte, int parTipus, int parBotons)
{
    if (OnMissatgeReserves)
        return OnMissatgeReserves(parTexte, parTipus, parBotons);
    // The lowest bit of parBotons decides the default button: with 4, as the calls in this window
    // pass, 4 & 1 is 0 and bdAceptar is the default; an odd value gives bdSi.
    const int defecte = (parBotons & 1) ? bdSi : bdAceptar;
    return MostraMissatge(parTexte, parTipus, parBotons, 0, Tx(50100, "Reservas"), defecte);
}

// --- Back end ---

TVQRMMF_B::TVQRMMF_B(QObject* aOwner) : TZ72MantGridF_B(aOwner)
{
    NomTaula = L("KDRME");
    CampLINEA = L("R_LINEA");
}

// After a move that found and loaded a day, the header is set from the first fields of the loaded
// table, so that it names the day whose lines are in the grid. Without this a later query would
// start from the old key. CarregaDia suppresses it through fIniciantCerca, because there the
// header already holds the key being searched.
bool TVQRMMF_B::Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj, bool parCarrega,
                      const QString& parLlista, tZ72StringGrid* parGrid)
{
    const bool trobat = TZ72MantGridF_B::Moure(parMoviment, parLlistaObj, parCarrega, parLlista, parGrid);
    if (trobat && parCarrega && !fIniciantCerca && Taula && Taula->RecordCount() > 0 && MostraDia) {
        const QVariant data = Taula->FieldByName(L("R_FECHA"));
        // The date field may arrive as a date or as a date with time; both are brought down to a
        // plain date.
        const QDate d = data.typeId() == QMetaType::QDateTime ? data.toDateTime().date() : data.toDate();
        MostraDia(d, Taula->FieldByName(L("R_SERVICIO")).toString().trimmed());
    }
    return trobat;
}

// Builds the queries that depend on the header key and leaves the other moves to the base class.
// The key is read through the callbacks at this moment, so the query follows what the header shows
// now.
void TVQRMMF_B::ConstrueixConsulta(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj,
                                   QString& parSQL, QVariantMap& parParametres, const QString& parLlista)
{
    const QDate data = DataCapcalera ? DataCapcalera() : QDate();
    const QString servei = ServeiCapcalera ? ServeiCapcalera() : QString();
    parParametres.clear();
    switch (parMoviment) {
    case t40MRM_Seguent:
    case t40MRM_Anterior: {
        const bool seguent = parMoviment == t40MRM_Seguent;
        const QString op = seguent ? L(">") : L("<");
        const QString dir = seguent ? L("ASC") : L("DESC");
        // Date and service are compared as a pair. Going forward from 5 March lunch, the second
        // half finds rows of 5 March with a higher service code and the first half finds 6 March
        // and later; the order puts the nearest first. Going back, both the operator and the sort
        // direction turn round, and they must change together or the move would land on the
        // farthest day.
        parSQL = L("SELECT R_FECHA, R_SERVICIO FROM KDRME WHERE (R_FECHA ") + op + L(" :F1) OR (R_FECHA = :F2 AND R_SERVICIO ") +
                 op + L(" :S1) ORDER BY R_FECHA ") + dir + L(", R_SERVICIO ") + dir;
        // F1 and F2 carry the same date, since the condition uses it twice under separate names.
        parParametres.insert(L("F1"), data);
        parParametres.insert(L("F2"), data);
        parParametres.insert(L("S1"), servei);
        return;
    }
    case t40MRM_IniciaBuscar:
        parSQL = L("SELECT R_FECHA, R_SERVICIO FROM KDRME WHERE (R_FECHA = :F1 AND R_SERVICIO = :S1)");
        parParametres.insert(L("F1"), data);
        parParametres.insert(L("S1"), servei);
        return;
    default:
        TZ72MantGridF_B::ConstrueixConsulta(parMoviment, parLlistaObj, parSQL, parParametres, parLlista);
        return;
    }
}

// The values come in the order of the first two fields named by DonaCampCodi: date, then service.
// A missing callback gives a null value in its place, so the list keeps two entries.
void TVQRMMF_B::CalculaClauDocumentAPantalla(const tZ72LlistaObjectes&, const QString&, QVariantList& parValors)
{
    parValors = {DataCapcalera ? QVariant(DataCapcalera()) : QVariant(),
                 ServeiCapcalera ? QVariant(ServeiCapcalera()) : QVariant()};
}

// Both outputs are emptied, so the header's date and service do not narrow the search here.
void TVQRMMF_B::PreparaFiltrePrimerUltim(const tZ72LlistaObjectes&, QString& parCondicio, QVariantMap& parParametres)
{
    parCondicio.clear();
    parParametres.clear();
}

// The counterpart of the null written by EscriuCelda3: a customer number that reads as 0 is shown
// as a blank cell, which also leaves the name open for typing.
bool TVQRMMF_B::LlegeixCelda(tZ72StringGrid* parGrid, int parCol, int parRow)
{
    const bool llegit = TZ72MantGridF_B::LlegeixCelda(parGrid, parCol, parRow);
    if (llegit && parCol == TVQRMMF::colClient && NumeroBuit(parGrid->Cells(parCol, parRow)))
        parGrid->SetCells(parCol, parRow, QString());
    return llegit;
}

bool TVQRMMF_B::EscriuCelda3(tZ72StringGrid* parGrid, int parCol, QVariantMap& parValors, int parRow)
{
    switch (parCol) {
    case TVQRMMF::colLinia:
        // The line number is the row's position, not the cell's content: row 0 is written as 1,
        // row 4 as 5. Rows inserted, deleted or pasted are therefore numbered anew when written,
        // and the hidden cell may stay blank.
        parValors.insert(L("R_LINEA"), qint64(parRow + 1));
        return true;
    case TVQRMMF::colClient: {
        // A walk-in guest keeps no customer number.
        const QString t = parGrid->Cells(parCol, parRow).trimmed();
        parValors.insert(L("R_NUM_CLI"), NumeroBuit(t) ? QVariant() : QVariant(t.toLongLong()));
        return true;
    }
    default:
        return TZ72MantGridF_B::EscriuCelda3(parGrid, parCol, parValors, parRow);
    }
}

// Gives the customer's name, or nullopt for a number outside 1 to 99999, the five digits the
// column accepts, without asking the database. A failed query also ends in nullopt, so
// ReixaValidaCell handles it like an unknown number.
std::optional<QString> TVQRMMF_B::VQConsultaClientPerCodi(qint64 parNumero)
{
    if (parNumero <= 0 || parNumero > 99999)
        return std::nullopt;
    try {
        return NomClientReserva(tVQTPC_B::Connexio(), parNumero);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The name is shown in the footer and nowhere else here, so a blank user, a missing thread or a
// failed query gives an empty text and does not interrupt the work in the grid.
QString TVQRMMF_B::VQNomUsuari(const QString& parUsuari)
{
    tZ72DadesDeThread* t = Principal();
    if (!t || parUsuari.trimmed().isEmpty())
        return {};
    try {
        return NomUsuariReserva(t->ConnexioComu(), parUsuari.trimmed());
    } catch (const std::exception&) {
        return {};
    }
}

// --- Window ---

TVQRMMF::TVQRMMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MantGridF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(L("VQRMMF"));
    ColorMarcs = kPorpra;
    PosaTag(this, 50100);
    PosaTag(TitolFitxer, 50100);
    TitolFitxer->setText(Tx(50100, "Reservas"));
    PosaTag(LabelCodi, 50102);
    LabelCodi->setText(Tx(50102, "&Fecha"));
    LabelCodi->adjustSize();
    NoMostrarPestanyesCampsExtra = true;
    // The callbacks run when the back end needs the key, not now. Servei() and PosaServei() use
    // ComboServei, which is created further down, so no move may be started from the constructor
    // before that point.
    auto* b = new TVQRMMF_B(this);
    SetBackEnd(b);
    b->DataCapcalera = [this] { return Data(); };
    b->ServeiCapcalera = [this] { return Servei(); };
    b->MostraDia = [this](const QDate& d, const QString& s) {
        PosaData(d);
        PosaServei(s);
    };

    Codi->CampTaula = L("R_FECHA");
    Codi->SetTipus(tData);
    Codi->SetMaxLength(8);
    Codi->Longitud = 8;
    Codi->SetDate(QDateTime(DataTreball(), QTime()));

    LabelServei = new QLabel(Tx(50103, "&Servicio"), Codi->parentWidget());
    LabelServei->setObjectName(L("LabelServei"));
    ComboServei = new tZ72ComboBox(Codi->parentWidget());
    ComboServei->setObjectName(L("ComboServei"));
    ComboServei->CampTaula = L("R_SERVICIO");
    // Enter in this box is handled by FormKeyDown, which loads the day.
    ComboServei->ManualINTRO = true;
    // Names and stored codes are parallel lists with lunch first. Servei, PosaServei and Imprimeix
    // count on index 0 being lunch, so a change of order must reach all of them.
    ComboServei->SetItems(NomsServeisReserves());
    ComboServei->SetItemsFitxer({ServeiDinar, ServeiSopar});
    ComboServei->setCurrentIndex(0);
    LabelServei->setBuddy(ComboServei);
    setTabOrder(Codi, ComboServei);

    Reixa->SetColCount(NumColumnes);
    for (int c = 0; c < NumColumnes; ++c) {
        Reixa->SetColTitles(c, Columnes[c].titol ? Tx(Columnes[c].titol, Columnes[c].defecte) : QString());
        Reixa->SetColWidths(c, Columnes[c].amplada);
    }
    Reixa->SetOpcions(Reixa->Opcions() | toGrid_PermetInsertar | toGrid_PermetEsborrar | toGrid_PermetSelect |
                      toGrid_MultiSelect | toGrid_MostraLiniesV | toGrid_MostraLiniesH |
                      toGrid_ClickCeldaActivaEntraAEditor);
    // Down from the last line opens a new one for a user who may book.
    if (PotModificar())
        Reixa->SetOpcions(Reixa->Opcions() | toGrid_PermetCreixer);
    Reixa->SetColor(kPorpra);
    // The cell's text is passed by reference: the check may replace it with its normalised form,
    // and a false result refuses the entry.
    Reixa->OnValidaCell = [this](tZ72StringGrid*, int c, int r, QString& v, bool m) { return ReixaValidaCell(c, r, v, m); };
    Reixa->OnValidaLinea = [this](tZ72StringGrid*, int r, bool m) { return ReixaValidaLinea(r, m); };
    // A line the user inserts is stamped with the user.
    Reixa->OnUsuariInsertaFila = [this](tZ72StringGrid*, int parFila) {
        Reixa->SetCells(colUsuari, parFila, CodiUsuari());
        RecalculaSumes();
    };
    connect(BotoINS, &QAbstractButton::clicked, this, [this] { BotoINSClick(); });

    // The footer under the grid: "SUMAS", the persons and the lines under their columns, and the
    // name of the user of the current line.
    PeuReixa->show();
    LSumes = new QLabel(Tx(60020, "SUMAS"), PeuReixa);
    LSumes->setObjectName(L("LSumes"));
    LSumes->setStyleSheet(L("font-weight: bold"));
    QFont fixa(L("QuenterbolixFX8B"));
    fixa.setStyleHint(QFont::TypeWriter);
    fixa.setBold(true);
    SumaPersones = new QLabel(PeuReixa);
    SumaPersones->setObjectName(L("SumaPersones"));
    SumaPersones->setFont(fixa);
    SumaPersones->setAlignment(Qt::AlignRight);
    SumaLinies = new QLabel(PeuReixa);
    SumaLinies->setObjectName(L("SumaLinies"));
    SumaLinies->setFont(fixa);
    SumaLinies->setAlignment(Qt::AlignRight);
    NomUsuari = new QLabel(PeuReixa);
    NomUsuari->setObjectName(L("NomUsuari"));
}

// The pointer is cleared if it still names this window; had another window registered itself
// meanwhile, its entry would stay.
TVQRMMF::~TVQRMMF()
{
    if (VQRMMF == this)
        VQRMMF = nullptr;
}

void TVQRMMF::FormCreate()
{
    TZ72MantGridF::FormCreate();
    TZ72MainF::PosaIconaFinestraSegonsTag(this, OperacioReserves);
    VQRMMF = this;
}

// The cast holds because the constructor gives SetBackEnd a TVQRMMF_B; setting a back end of
// another class would break every use of this method.
TVQRMMF_B* TVQRMMF::BackEnd() const
{
    return static_cast<TVQRMMF_B*>(GetBackEnd());
}

// Runs the framework's layout first and then places the controls this window adds, measured from
// where Codi has ended up. The test on ComboServei lets a layout call pass while the box has not
// been created.
void TVQRMMF::ColocaControls()
{
    TZ72MantGridF::ColocaControls();
    if (!ComboServei)
        return;
    // The service beside the date, its caption before it; the book has no description box.
    if (Descripcio)
        Descripcio->hide();
    LabelServei->adjustSize();
    LabelServei->move(Codi->geometry().right() + 24, Codi->y() + (Codi->height() - LabelServei->height()) / 2);
    ComboServei->setGeometry(LabelServei->geometry().right() + 8, Codi->y(), 140, Codi->height());
    LabelServei->show();
    // The sums stand under their columns: the persons at the right edge of column 2, the lines
    // under the table; "SUMAS" before them, the user's name at the right.
    auto dreta = [this](int parCol) {
        // Each column counts its width plus one pixel. With the widths of the column table,
        // dreta(1) is 61 + 221 = 282 and dreta(2) is 325, so the persons total starts at 283 and
        // the line total at 326. The loop reads the grid's current widths, so the totals follow a
        // column that has been resized once the layout runs again.
        int x = 0;
        for (int c = 0; c <= parCol && c < Reixa->ColCount(); ++c)
            x += Reixa->ColWidths(c) + 1;
        return x;
    };
    LSumes->adjustSize();
    // Ends 8 pixels before the persons column; qMax keeps the caption inside the footer when the
    // first two columns are too narrow for it.
    LSumes->move(qMax(2, dreta(1) - LSumes->width() - 8), 2);
    SumaPersones->setGeometry(dreta(1) + 1, 2, Reixa->ColWidths(colPersones) - 3, 18);
    SumaLinies->setGeometry(dreta(2) + 1, 2, Reixa->ColWidths(colTaula) - 3, 18);
    NomUsuari->setGeometry(dreta(4) + 4, 2, qMax(100, PeuReixa->width() - dreta(4) - 8), 18);
}

void TVQRMMF::DonaCampCodi(QString& parCamps)
{
    parCamps = L("R_FECHA;R_SERVICIO;*R_LINEA");
}

// Adds the two header controls to the base class's list of objects. A null control or one already
// listed is skipped, so a repeated call does not add it twice.
void TVQRMMF::CarregaLlistaObjectes()
{
    TZ72MantGridF::CarregaLlistaObjectes();
    for (QObject* o : {static_cast<QObject*>(Codi), static_cast<QObject*>(ComboServei)})
        if (o && !vLlistaObj.contains(o))
            vLlistaObj.append(o);
}

TVQRMMF* TVQRMMF::Obert()
{
    return VQRMMF;
}

void TVQRMMF::MostraReserves()
{
    ObreFinestraMDI(VQRMMF, OperacioReserves);
}

// Opens the book on a given day and service for a caller elsewhere in the program. A user without
// access gets nothing, and an exception ends the call without a message.
void TVQRMMF::VQMostraReserva(const QString& parDia, const QString& parServei)
{
    try {
        if (NivellAccesOperacio(OperacioReserves) == AcNingun)
            return;
        // A window that holds a day and is not at its buttons is in the middle of some work. It is
        // brought to the front with a beep and left as it is, since loading another day would
        // discard what is being typed.
        if (VQRMMF && VQRMMF->fEstat != etBuit && VQRMMF->fPosicio != poMRBotons) {
            VQRMMF->raise();
            QApplication::beep();
            return;
        }
        ObreFinestraMDI(VQRMMF, OperacioReserves);
        if (!VQRMMF)
            return;
        // Qt reads a two-digit year as 19xx, so years before 1950 are moved on a century:
        // "05/03/26" becomes 1926 and then 2026, while "05/03/75" stays 1975. An unreadable date
        // leaves the header's date alone.
        QDate d = QDate::fromString(parDia, QStringLiteral("dd/MM/yy"));
        if (d.isValid() && d.year() < 1950)
            d = d.addYears(100);
        // CarregaDia does nothing outside the empty state, so a day still on show is cleared
        // first. This has to come before PosaData, because PosaTotEnBlanc puts the working date
        // back in the header.
        if (VQRMMF->fEstat != etBuit) {
            VQRMMF->PosaTotEnBlanc();
            VQRMMF->TornaAlCodi();
        }
        if (d.isValid())
            VQRMMF->PosaData(d);
        // Whatever is not the lunch code, a blank text included, opens dinner.
        VQRMMF->PosaServei(parServei.trimmed() == ServeiDinar ? ServeiDinar : ServeiSopar);
        VQRMMF->CarregaDia();
    } catch (const std::exception&) {
    }
}

QDate TVQRMMF::Data() const
{
    return Codi->Date().date();
}

void TVQRMMF::PosaData(const QDate& parData)
{
    // With a valid date, the null QTime makes QDateTime use midnight.
    Codi->SetDate(QDateTime(parData, QTime()));
}

// Index 0 is lunch; another index, also -1 for no choice, is taken as dinner.
QString TVQRMMF::Servei() const
{
    return ComboServei->currentIndex() == 0 ? ServeiDinar : ServeiSopar;
}

void TVQRMMF::PosaServei(const QString& parServei)
{
    ComboServei->setCurrentIndex(parServei.trimmed() == ServeiDinar ? 0 : 1);
}

// The access levels that may add, change, paste or purge bookings. The other levels can still look
// through the book. Entry points test this themselves and do not rely on a disabled button.
bool TVQRMMF::PotModificar() const
{
    const tZ72Acces a = NivellAccesOperacio(OperacioReserves);
    return a == AcNomesAlta || a == AcTotal || a == AcNomesSupervisor;
}

// Returns header, grid and footer to their starting values: working date, lunch, one blank line.
// Callers that want to keep a date, a service or fMatriuClaus must save them before and set them
// again after.
void TVQRMMF::PosaTotEnBlanc()
{
    TZ72MantGridF::PosaTotEnBlanc();
    if (!ComboServei)
        return;
    PosaData(DataTreball());
    PosaServei(ServeiDinar);
    Reixa->SetRowCount(1);
    for (int c = 0; c < NumColumnes; ++c)
        Reixa->SetCells(c, 0, QString());
    // Both neighbours are assumed to exist until a move fails to find one; that failure is what
    // switches the matching button off.
    fHiHaAnterior = fHiHaSeguent = true;
    fMatriuClaus.reset();
    RecalculaSumes();
    NomUsuari->clear();
    RefrescaBotonsSegonsPosicio();
}

void TVQRMMF::Buida()
{
    PosaTotEnBlanc();
    TornaAlCodi();
}

// Follows a read of the grid, whose new lines have their own totals and user name.
void TVQRMMF::NotificacioLecturaReixa()
{
    TZ72MantGridF::NotificacioLecturaReixa();
    RecalculaSumes();
    MostraNomUsuari();
}

// One entry per grid row, blank rows included, so an index in the list is also a row number; the
// cell check, the line check and Copia depend on that. The hidden line number is left out, as it
// follows from the position.
QList<tVQLiniaReserva> TVQRMMF::Linies() const
{
    QList<tVQLiniaReserva> r;
    for (int f = 0; f < Reixa->RowCount(); ++f) {
        const auto cela = [&](int c) { return Reixa->Cells(c, f); };
        r << tVQLiniaReserva{cela(colClient), cela(colNom),        cela(colPersones), cela(colTaula),
                             cela(colHora),   cela(colObservacio), cela(colUsuari)};
    }
    return r;
}

// Looks for the date and service in the header. Stored bookings are shown; with none, a user who
// may book gets a new day ready for typing, and another user stays in the empty window. It acts in
// the empty state alone, so a repeated call cannot replace a day in progress.
void TVQRMMF::CarregaDia()
{
    if (fEstat != etBuit)
        return;
    // The key is kept aside because a search that finds nothing may still alter the header.
    const QDate data = Data();
    const QString servei = Servei();
    bool trobat = false;
    try {
        // Keeps Moure from writing the header during this search. It must be reset on the
        // exception path too: left on, later moves to the previous or next day would load lines
        // under the old date.
        BackEnd()->fIniciantCerca = true;
        trobat = MouDocument(t40MRM_IniciaBuscar);
        BackEnd()->fIniciantCerca = false;
    } catch (const std::exception& e) {
        BackEnd()->fIniciantCerca = false;
        MissatgeReserves(QString::fromUtf8(e.what()), mtError, 4);
        return;
    }
    if (trobat) {
        fHiHaAnterior = fHiHaSeguent = true;
        RecalculaSumes();
        RefrescaBotonsSegonsPosicio();
        return;
    }
    // No bookings on that day: the header keeps what was typed.
    PosaData(data);
    PosaServei(servei);
    fHiHaSeguent = false;
    if (!PotModificar())
        return;
    // A new day: one line stamped with the user, the cursor in its first cell.
    SetEstat(etAlta);
    Reixa->SetRowCount(1);
    for (int c = 0; c < NumColumnes; ++c)
        Reixa->SetCells(c, 0, QString());
    Reixa->SetCells(colUsuari, 0, CodiUsuari());
    // The totals are hidden in the empty state, so this follows the change to etAlta.
    RecalculaSumes();
    SetPosicio(poMRReixaCol1);
    Reixa->SetFocus();
    Reixa->Posiciona(colClient, 0);
    Reixa->EntraACellActual();
}

void TVQRMMF::Mou(bool parSeguent)
{
    if (parSeguent)
        BotoSEGUENTClick();
    else
        BotoANTERIORClick();
}

// Moves to the nearest earlier date and service that has bookings. When there is none, or the
// query throws, the header is put back and the button goes off. After a successful move the Next
// button comes on, since the day just left lies in that direction. At the first day of the book,
// for example, the click changes nothing but the button.
void TVQRMMF::BotoANTERIORClick()
{
    const QDate data = Data();
    const QString servei = Servei();
    bool trobat = false;
    try {
        trobat = MouDocument(t40MRM_Anterior);
    } catch (const std::exception& e) {
        MissatgeReserves(QString::fromUtf8(e.what()), mtError, 4);
    }
    if (!trobat) {
        PosaData(data);
        PosaServei(servei);
        fHiHaAnterior = false;
    } else {
        fHiHaSeguent = true;
    }
    RecalculaSumes();
    RefrescaBotonsSegonsPosicio();
}

// The same steps as BotoANTERIORClick with the two flags exchanged. Keep both methods alike: a
// header not restored after a failed move would show a date that does not belong to the lines in
// the grid.
void TVQRMMF::BotoSEGUENTClick()
{
    const QDate data = Data();
    const QString servei = Servei();
    bool trobat = false;
    try {
        trobat = MouDocument(t40MRM_Seguent);
    } catch (const std::exception& e) {
        MissatgeReserves(QString::fromUtf8(e.what()), mtError, 4);
    }
    if (!trobat) {
        PosaData(data);
        PosaServei(servei);
        fHiHaSeguent = false;
    } else {
        fHiHaAnterior = true;
    }
    RecalculaSumes();
    RefrescaBotonsSegonsPosicio();
}

// Finishes the grid's editing and reports whether the bookings were saved. It returns false at
// once when the user may not change them or nothing is being added or changed.
bool TVQRMMF::Grava()
{
    if (!PotModificar() || (fEstat != etAlta && fEstat != etModificant))
        return false;
    if (!AcabaEdicioReixa()) {
        // The message needs both an error type and a text from the back end. A line refused by its
        // own check has told the user already and adds no second message.
        if (fTipusError != bdErr_No && !BackEnd()->MissatgeErrorGrava.isEmpty())
            MissatgeReserves(QStringLiteral("No se han podido grabar las reservas:\n") + BackEnd()->MissatgeErrorGrava,
                             mtError, 4);
        return false;
    }
    // A day that has just been added may have neighbours on both sides, so the flags are set again
    // and the next moves find out.
    fHiHaAnterior = fHiHaSeguent = true;
    RecalculaSumes();
    RefrescaBotonsSegonsPosicio();
    return true;
}

// End depends on the state: it is ignored in global edit, prints a shown day, saves a day being
// added or changed, and otherwise goes to the framework.
void TVQRMMF::BotoFINClick()
{
    if (EnEdicioGlobal())
        return;
    // At the buttons of a shown day End prints the day's list straight to the printer.
    if (fEstat == etMostra && fPosicio == poMRBotons) {
        Imprimeix(true);
        return;
    }
    if (fEstat == etAlta || fEstat == etModificant) {
        Grava();
        return;
    }
    TZ72MantGridF::BotoFINClick();
    RecalculaSumes();
}

void TVQRMMF::BotoINIClick()
{
    // Recorded before the framework's click, which may change the state or the position. Asked
    // afterwards, the question whether the day was on show at its buttons could get another
    // answer.
    const bool mostrat = fEstat == etMostra && fPosicio == poMRBotons && !EnEdicioGlobal();
    TZ72MantGridF::BotoINIClick();
    if (mostrat && PotModificar())
        AfegeixLinia();
    RecalculaSumes();
}

// Puts a blank line stamped with the user at the end of the day and places the cursor in it. A day
// that was only on show becomes one being changed.
void TVQRMMF::AfegeixLinia()
{
    if (!PotModificar() || fEstat == etBuit)
        return;
    if (fEstat == etMostra)
        SetEstat(etModificant);
    // With five rows and the last one filled, the new line is row 5 and the grid grows to six.
    // With the last one blank, fila drops to 4 and the count stays at five, so blank lines do not
    // pile up.
    int fila = Reixa->RowCount();
    // A last line still empty takes the new booking.
    if (fila > 0 && Linies().value(fila - 1).EsBuida())
        --fila;
    else
        Reixa->SetRowCount(fila + 1);
    for (int c = 0; c < NumColumnes; ++c)
        Reixa->SetCells(c, fila, QString());
    Reixa->SetCells(colUsuari, fila, CodiUsuari());
    // The cells were filled by code and not typed, so the grid is told explicitly that it has
    // changes.
    Reixa->UsuariHaModificat = true;
    SetPosicio(poMRReixaCol1);
    Reixa->SetFocus();
    Reixa->Posiciona(colClient, fila);
    RecalculaSumes();
}

// Acts on a shown day alone: a new day stays in etAlta and is not turned into a change of an
// existing one.
void TVQRMMF::MarcaModificat()
{
    if (fEstat == etMostra)
        SetEstat(etModificant);
}

// Checks one cell and may rewrite its text through parValor. A break accepts the value and goes on
// to MarcaModificat; returning false refuses it and leaves the state as it was. With
// parMostrarMissatges off, no message or search window opens.
bool TVQRMMF::ReixaValidaCell(int parCol, int parRow, QString& parValor, bool parMostrarMissatges)
{
    const QString text = parValor.trimmed();
    const auto missatge = [&](int id, const char* defecte) {
        if (parMostrarMissatges)
            MissatgeReserves(Tx(id, defecte), mtInformation, 4);
    };
    switch (parCol) {
    case colClient: {
        if (NumeroBuit(text)) {
            parValor.clear();
            break;
        }
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        const std::optional<QString> nom = ok ? BackEnd()->VQConsultaClientPerCodi(n) : std::nullopt;
        if (nom) {
            // The number is written back without leading zeros, "007" as "7", and the customer's
            // name fills the next column, cut to the 30 characters that column takes.
            parValor = QString::number(n);
            Reixa->SetCells(colNom, parRow, nom->left(30));
            break;
        }
        // Unknown: kept as typed when checked silently or with no search to offer; else the
        // customer search opens and the cell is refused until a known customer comes back.
        if (!parMostrarMissatges || (BotoF3 && !BotoF3->isEnabled()))
            break;
        ObreCercaClients();
        return false;
    }
    case colNom:
        if (!NumeroBuit(Reixa->Cells(colClient, parRow)))
            return false;  // the name follows the customer
        parValor = parValor.left(30);
        break;
    case colPersones:
        // The total is added up from the grid's cells, so the new number is stored before
        // RecalculaSumes; otherwise the sum would still count the old one. With 4 changed to 6,
        // the total rises by 2 at once.
        Reixa->SetCells(colPersones, parRow, text);
        parValor = text;
        RecalculaSumes();
        break;
    case colTaula:
        parValor = text;
        // Said once per entry: a table checked again as it stands (the line's check before a
        // save) is not said again.
        if (!text.isEmpty() && text != Reixa->Cells(colTaula, parRow).trimmed()) {
            // The grid still holds the old table number while the entry is being checked, so the
            // comparison uses a copy of the lines with the typed number in place.
            QList<tVQLiniaReserva> linies = Linies();
            if (parRow >= 0 && parRow < linies.size())
                linies[parRow].Taula = text;
            // Booked twice: said, and still accepted.
            if (!ReservesMateixaTaula(linies, parRow).isEmpty())
                missatge(50130, "La mesa ya tiene una reserva en este día y servicio.");
        }
        break;
    case colHora: {
        // An accepted time replaces the typed text with its normalised form, so the cell shows the
        // form that will be saved.
        const std::optional<QString> hora = NormalitzaHoraReserva(text);
        if (!hora) {
            missatge(50133, "Hora no válida: escriba hh:mm");
            return false;
        }
        parValor = *hora;
        break;
    }
    case colObservacio:
        parValor = parValor.left(53);
        break;
    default:
        break;
    }
    // Reached by accepted cells alone: each refusal has returned before this.
    MarcaModificat();
    return true;
}

// A zero from ValidaLiniaReserva means the line may stand. Otherwise the cursor goes to the
// persons cell, which the message asks for. A row outside the grid is checked as a default line,
// because value() returns one.
bool TVQRMMF::ReixaValidaLinea(int parRow, bool parMostrarMissatges)
{
    const tVQLiniaReserva l = Linies().value(parRow);
    if (ValidaLiniaReserva(l) == 0)
        return true;
    if (parMostrarMissatges) {
        Reixa->Posiciona(colPersones, parRow);
        MissatgeReserves(Tx(50131, "Indique el número de personas."), mtInformation, 4);
    }
    return false;
}

void TVQRMMF::ObreCercaClients()
{
    // The chosen customer number is typed into the refused cell and checked again.
    ObreCercaF3CellaRefusada(Principal(), QStringLiteral("KDCLI"));
}

// Tells the grid how to show and edit each cell. The framework's answer comes first and is then
// overridden from the column table, so a change of caption, width or help belongs in that table.
void TVQRMMF::ReixaObtePropietatsCelda(tZ72GridAbstracte* Sender, int parCol, int parRow, tZ72GridPropietatsCelda& p)
{
    TZ72MantGridF::ReixaObtePropietatsCelda(Sender, parCol, parRow, p);
    if (parCol < 0 || parCol >= NumColumnes)
        return;
    const DefColumna& d = Columnes[parCol];
    p.CampTaula = QString::fromLatin1(d.camp);
    p.TitolNumIdioma = 0;
    p.TitolText = d.titol ? Tx(d.titol, d.defecte) : QString();
    p.AmpladaPixelsForcada = d.amplada ? d.amplada : -1000;
    p.Visible = d.amplada > 0;
    p.HelpContext = d.ajuda;
    p.Tipus = tCaracter;
    // These lengths go with the cuts in ReixaValidaCell, 30 for the name and 53 for the remarks,
    // and five digits match the limit of 99999 in the customer query. Change them together.
    switch (parCol) {
    case colClient:
        p.Tipus = tNumericPositiu;
        p.Longitud = 5;
        break;
    case colNom:
        p.Longitud = 30;
        break;
    case colPersones:
    case colTaula:
        p.Tipus = tNumericPositiu;
        p.Longitud = 3;
        break;
    case colHora:
        p.Longitud = 5;
        break;
    case colObservacio:
        p.Longitud = 53;
        p.AmpladaAutomatica = true;
        break;
    default:
        break;
    }
    // The two hidden columns after the remarks are never open to the user. The name can be typed
    // while the row has no customer number: with customer 12 it is read-only, and clearing the
    // number opens it again. The row is tested first, because the grid may ask about a row it does
    // not hold.
    bool editable = parCol <= colObservacio && PotModificar();
    if (parCol == colNom && parRow >= 0 && parRow < Reixa->RowCount())
        editable = editable && NumeroBuit(Reixa->Cells(colClient, parRow));
    p.Editable = editable;
    p.Enabled = editable;
    if (!editable)
        p.ColorFons = kColorLectura;
}

void TVQRMMF::ReixaCellSelect(tZ72GridAbstracte* Sender, int parColAnterior, int parRowAnterior)
{
    TZ72MantGridF::ReixaCellSelect(Sender, parColAnterior, parRowAnterior);
    MostraNomUsuari();
}

// Carries the row chosen in the global-edit page over to the data page. Changes between other
// pages go straight to the framework.
void TVQRMMF::PageControlChange()
{
    // Leaving the global-edit page: the date and service of its chosen row.
    if (fPestanyaOrigen == EdGlo && PageControl->currentWidget() != EdGlo) {
        fMatriuClaus.reset();
        // The key is read before the framework's page change runs, while the list still stands on
        // the chosen row. It needs both parts, date and service; a shorter key leaves nothing to
        // open.
        const QVariantList clau = DBGrid->ObteClauRegistreActual();
        if (clau.size() >= 2) {
            const QVariant v = clau.at(0);
            QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
            // A date that comes as text is read from its first ten characters, so
            // "2024-03-05T00:00:00" gives 2024-03-05.
            if (!d.isValid())
                d = QDate::fromString(v.toString().left(10), Qt::ISODate);
            if (d.isValid())
                fMatriuClaus = std::pair{d, clau.at(1).toString().trimmed()};
        }
        // A copy is needed because PosaTotEnBlanc resets fMatriuClaus; the member is restored from
        // it below.
        const auto claus = fMatriuClaus;
        TZ72MantGridF::PageControlChange();
        PosaTotEnBlanc();
        TornaAlCodi();
        fMatriuClaus = claus;
        if (claus) {
            PosaData(claus->first);
            PosaServei(claus->second);
            CarregaDia();
            RecalculaSumes();
            // A day without bookings ends in another state, with the cursor in its new line, so
            // the focus goes to the buttons just when a stored day was found.
            if (fEstat == etMostra) {
                SetPosicio(poMRBotons);
                BotoINT->setFocus();
            }
        }
        return;
    }
    TZ72MantGridF::PageControlChange();
}

void TVQRMMF::BotoF4Click()
{
    // With a day on the data page F4 is the day's list; elsewhere the framework's F4.
    if (!EnEdicioGlobal() && fEstat != etBuit) {
        Imprimeix(false);
        return;
    }
    TZ72MantGridF::BotoF4Click();
}

void TVQRMMF::Imprimeix(bool parDirecta)
{
    // The list counts services from 1, with 0 for all, while the box counts from 0: lunch, index
    // 0, is passed as 1 and dinner as 2.
    MostraLlistaReservesDia(Data(), ComboServei->currentIndex() + 1, parDirecta);
}

void TVQRMMF::Boto2LinAClick()
{
    if (EnEdicioGlobal()) {
        TZ72MantGridF::Boto2LinAClick();
        return;
    }
    Purga();
}

// Runs from the empty window alone, so the purge cannot delete a day that is on show here. The
// window is blanked afterwards, whether or not the dialog removed anything. PreparaModificacions
// enables the button under the same condition.
void TVQRMMF::Purga()
{
    if (!PotModificar() || fEstat != etBuit)
        return;
    MostraPurgaReserves(windowTitle());
    Buida();
}

// One button both copies and pastes. A selection means copy. Without one, in the grid, a paste is
// tried first and a copy follows if Enganxa returns false. The picture and caption chosen in
// PreparaModificacions use the same tests and must stay in step.
void TVQRMMF::BotoINSClick()
{
    if (EnEdicioGlobal())
        return;
    const bool seleccio = Reixa->NumFilesSeleccionades() > 0;
    if (!seleccio && EsPosicioReixa() && Enganxa())
        return;
    Copia();
}

// Copies the selected lines, or the whole day when none is selected, leaving blank lines out. If
// nothing remains, it returns false and the clipboard keeps its content.
bool TVQRMMF::Copia()
{
    QList<int> files;
    for (int f = 0; f < Reixa->RowCount(); ++f)
        if (Reixa->EstaFilaSeleccionada(f))
            files << f;
    const QList<tVQLiniaReserva> totes = Linies();
    if (files.isEmpty())
        for (int f = 0; f < totes.size(); ++f)
            files << f;
    QList<tVQLiniaReserva> copiades;
    for (int f : files)
        if (!totes[f].EsBuida())
            copiades << totes[f];
    if (copiades.isEmpty())
        return false;
    auto* dades = new QMimeData;
    dades->setData(FormatPortapapersReserves, TextPortapapersReserves(copiades));
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(dades);
    // The Insert button may now offer a paste, as that depends on the clipboard's format.
    RefrescaBotonsSegonsPosicio();
    return true;
}

// Inserts the copied bookings at the cursor and returns false when there is nothing it can paste.
// The text is read in full before the grid is touched, so an invalid clipboard changes no line.
bool TVQRMMF::Enganxa()
{
    if (!PotModificar() || fEstat == etBuit)
        return false;
    const QMimeData* dades = QApplication::clipboard()->mimeData();
    if (!dades || !dades->hasFormat(FormatPortapapersReserves))
        return false;
    QString error;
    const std::optional<QList<tVQLiniaReserva>> linies =
        LlegeixPortapapersReserves(dades->data(FormatPortapapersReserves), &error);
    if (!linies) {
        MissatgeReserves(QStringLiteral("El portapapeles no contiene reservas válidas:\n") + error, mtInformation, 4);
        return false;
    }
    Reixa->AmagaEditor(false);
    // The cursor row is held between 0 and the row count; the upper limit is allowed and means
    // after the last line.
    int fila = qBound(0, Reixa->Row(), Reixa->RowCount());
    // An empty line at the cursor takes the first pasted booking.
    if (fila < Reixa->RowCount() && Linies().value(fila).EsBuida())
        Reixa->EsborraFiles(fila);
    for (tVQLiniaReserva l : *linies) {
        Reixa->InsertaFila(fila);
        // Listed in the order of the grid's columns. The line number stays blank, since
        // EscriuCelda3 derives it from the position, and the user is the one who pastes, not the
        // one stored in the copied line. Three bookings pasted at a filled row 2 take rows 2 to 4,
        // and the old row 2 becomes row 5.
        const QString valors[NumColumnes] = {l.NumCli, l.NomCli, l.Persones, l.Taula, l.Hora, l.Observacio, QString(),
                                             CodiUsuari()};
        for (int c = 0; c < NumColumnes; ++c)
            Reixa->SetCells(c, fila, valors[c]);
        ++fila;
    }
    Reixa->UsuariHaModificat = true;
    MarcaModificat();
    RecalculaSumes();
    RefrescaBotonsSegonsPosicio();
    return true;
}

// Adds up the footer from the cells as they stand, so it has to be called after each change to
// lines or state. In the empty window caption and totals are blank. The line total is the grid's
// row count, which includes a blank line still being entered.
void TVQRMMF::RecalculaSumes()
{
    // A call that comes before the constructor has made the footer labels does nothing.
    if (!LSumes)
        return;
    QList<tVQLiniaReserva> linies = Linies();
    while (!linies.isEmpty() && linies.last().EsBuida() && fEstat == etBuit)
        linies.removeLast();
    const bool hiHa = fEstat != etBuit && Reixa->RowCount() > 0;
    LSumes->setVisible(hiHa);
    SumaPersones->setText(hiHa ? QString::number(SumaPersonesReserves(linies)) : QString());
    SumaLinies->setText(hiHa ? QString::number(Reixa->RowCount()) : QString());
}

void TVQRMMF::MostraNomUsuari()
{
    const int f = Reixa->Row();
    // A cursor outside the rows clears the name, so the user of an earlier line is not left
    // standing.
    NomUsuari->setText(f >= 0 && f < Reixa->RowCount() ? BackEnd()->VQNomUsuari(Reixa->Cells(colUsuari, f)) : QString());
}

// Sets what each button shows and whether it works, after the framework's own choices so that
// these win. Global edit keeps the framework's buttons. The conditions repeat those in the click
// methods; a change in one place needs the other.
void TVQRMMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72MantGridF::PreparaModificacions(m);
    if (EnEdicioGlobal())
        return;
    const bool buit = fEstat == etBuit;
    const bool reixa = EsPosicioReixa();
    const bool botons = fPosicio == poMRBotons;
    const bool modifica = PotModificar();
    m[tBotoConfig].pVisible = false;
    m[tBotoConfig].pEnabled = false;
    // The purge.
    m[tBoto2LinA].pVisible = true;
    m[tBoto2LinA].pTag = 50121;
    m[tBoto2LinA].pEnabled = buit && modifica;
    for (tControlsAModificar b : {tBoto2LinB, tBoto2LinC, tBoto2LinD}) {
        m[b].pVisible = false;
        m[b].pEnabled = false;
    }
    // In the grid: the customer file (F2) and the customer search (F3).
    m[tBotoF2].pEnabled = reixa;
    if (reixa) {
        m[tBotoF2].pTag = 5003;
        m[tBotoF2].pEnllac = 21014;
    }
    m[tBotoF3].pEnabled = reixa;
    if (reixa) {
        tZ72DadesDeThread* t = Principal();
        // Without a main thread the table number is 0.
        m[tBotoF3].pF3BuscarATaula = t ? t->QuinaTaulaEs(QStringLiteral("KDCLI")) : 0;
        m[tBotoF3].pF3BuscarATaulaEnllacF2 = true;
    }
    m[tBotoF4].pEnabled = fPosicio == poMRCodi || botons;
    // Previous and Next work on a shown day at its buttons, not during changes, and stop when the
    // last move that way found nothing.
    m[tBotoANT].pEnabled = fEstat == etMostra && botons && fHiHaAnterior;
    m[tBotoSIG].pEnabled = fEstat == etMostra && botons && fHiHaSeguent;
    // Insert: copy the selection or all, or paste at the cursor.
    const bool seleccio = Reixa->NumFilesSeleccionades() > 0;
    const QMimeData* dades = QApplication::clipboard()->mimeData();
    // Paste is offered with the cursor in the grid, no lines selected and bookings in this
    // window's own clipboard format; otherwise the button stands for copying, of the selection or
    // of all lines.
    const bool enganxar = !buit && !seleccio && reixa && dades && dades->hasFormat(FormatPortapapersReserves);
    if (enganxar) {
        m[tBotoINS].pTipusImatge = 38;
        m[tBotoINS].pTag = 19303;
        m[tBotoINS].pEnabled = modifica;
    } else {
        m[tBotoINS].pTipusImatge = 37;
        m[tBotoINS].pTag = seleccio ? 19301 : 19302;
        m[tBotoINS].pEnabled = !buit && (seleccio || botons);
    }
    m[tBotoSUP].pTag = seleccio ? 5025 : 5013;
    m[tBotoINI].pTag = fPosicio == poMRCodi ? 5017 : botons ? 5014 : 5015;
    // At the buttons this key adds a line to the shown day, so it is switched off for a user who
    // may not change bookings.
    if (botons && !modifica)
        m[tBotoINI].pEnabled = false;
    m[tBotoFIN].pEnabled = reixa || buit || (botons && modifica);
}

void TVQRMMF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TZ72MantGridF::AplicaModificacions(parModificacions);
    if (!ComboServei)
        return;
    // The date while no day is shown; the service only in the empty window.
    Codi->setEnabled(fEstat != etMostra);
    ComboServei->setEnabled(fEstat == etBuit);
    // The same rule as in RecalculaSumes, applied again because a change of state can refresh the
    // controls without a new sum.
    LSumes->setVisible(fEstat != etBuit && Reixa->RowCount() > 0);
}

// Enter in the empty window leads from the date to the service and from there to the day itself.
// Setting Key to 0 marks the key as used, and the return keeps the framework from acting on it as
// well.
void TVQRMMF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && ComboServei->hasFocus() && fEstat == etBuit) {
        CarregaDia();
        Key = 0;
        return;
    }
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && Codi->hasFocus() && fEstat == etBuit) {
        ComboServei->setFocus();
        Key = 0;
        return;
    }
    TZ72MantGridF::FormKeyDown(Key, Shift);
}

// --- Purge ---

TVQRMAGF::TVQRMAGF(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(QStringLiteral("VQRMAGF"));
}

// Describes the purge dialog as a list of fields, in the order title, frame, date, service and the
// constant. The names "Fecha" and "Servicio" are those ExecutaProces looks up, so they must be
// changed in both methods.
tZ72LisrDefArrayObjecteFormulari TVQRMAGF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    constexpr TColor porpra = 0x800080;
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = Tx(51350, "Depuración de Reservas");
    titol.Color = porpra;
    tZ72DialegDefObjecteFormulari marc;
    marc.Tipus = tZ72DialegDefTipusObjecteMarc;
    marc.TexteLabelSenseTag = Tx(51351, "Se eliminarán las reservas hasta la fecha indicada, ésta incluida.");
    marc.LiniesDinsMarc = 2;
    marc.Color = porpra;
    tZ72DialegDefObjecteFormulari data;
    data.Tipus = tZ72DialegDefTipusObjecteEdit;
    data.Name = L("Fecha");
    data.TexteLabelSenseTag = Tx(51352, "Fecha");
    data.TipusEdit = tData;
    data.Longitud = 8;
    data.LongitudMaxima = 8;
    data.AdmetBuit = true;
    const QDate avui = parThread && parThread->DataUsuari().isValid() ? parThread->DataUsuari().date() : DataTreball();
    // Proposes the day before the working date. The limit itself is purged too, so with a working
    // date of 10 March the proposal is 9 March and the bookings of the 10th stay.
    data.ValorPredefinit = avui.addDays(-1);
    tZ72DialegDefObjecteFormulari servei;
    servei.Tipus = tZ72DialegDefTipusObjecteCombo;
    servei.Name = L("Servicio");
    const QStringList noms = NomsServeisReserves();
    // Caption and choices go in one text split by $, as in "Servicio$Almuerzo$Cena". The result
    // codes below use the same separator and must keep the same order, or a choice would return
    // the other service's code.
    servei.TexteLabelSenseTag = Tx(51353, "Servicio") + u'$' + noms.value(0) + u'$' + noms.value(1);
    servei.ValorsResultatRadiooCombo = ServeiDinar + u'$' + ServeiSopar;
    servei.ItemIndexPredefinitRadiooCombo = 1;
    servei.Longitud = 20;
    tZ72DialegDefObjecteFormulari enProces;
    enProces.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    enProces.Name = L("{MostrarOperacionEnProceso}");
    enProces.ValorPredefinit = L("S");
    return {titol, marc, data, servei, enProces};
}

// Purges up to the answered date and service. Resultat ends as 0 when the purge succeeded or there
// was no date, and as 1 when it failed; parParametres.Resultat separately tells the dialog whether
// to finish or go on asking.
void TVQRMAGF::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    parParametres.Resultat = rp_Ok;
    const tZ72Opcions& o = parParametres.Opcions;
    // A date answer comes as a date or as its typed text; a blank one purges nothing.
    QDate data;
    const QVariant v = o.fBuscaValorOpcio(L("Fecha"));
    if (v.typeId() == QMetaType::QDate)
        data = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime)
        data = v.toDateTime().date();
    else if (const QString t = v.toString().trimmed(); !t.isEmpty() && !t.startsWith(QLatin1String("00/00")))
        try {
            // A text that cannot be read as a date throws here; it is then treated as a blank
            // answer, and nothing is deleted on a guessed date. Text starting with "00/00" is an
            // unfilled date and is not parsed at all.
            data = DataDeText(t);
        } catch (...) {
            data = QDate();
        }
    const QString servei = o.fBuscaValorOpcio(L("Servicio")).toString().trimmed();
    if (!data.isValid()) {
        Resultat = 0;
        return;
    }
    QString error;
    Resultat = PurgaReserves(tVQTPC_B::Connexio(), data, servei, &error) ? 0 : 1;
    if (Resultat != 0) {
        // After a failure the dialog goes back to its questions with the error text, so the user
        // can try again without opening it anew.
        parParametres.Resultat = rp_ContinuaPreguntes;
        parParametres.DialegTitol = Tx(51350, "Depuración de Reservas");
        parParametres.DialegDescripcio = QStringLiteral("No se han podido depurar las reservas:\n") + error;
    }
}

// Runs the purge dialog under the access rights of the reservations operation, with the caller's
// window title as its caption, and hands back the dialog's result.
int MostraPurgaReserves(const QString& parCaption)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("CaptionVentana"), parCaption);
    return MostraTractamentAmbOpcions(ClasseTractament<TVQRMAGF>(), OperacioReserves, 7120, o);
}
