/*
 * Runs the agenda window, which has a maintenance page for one KDCRM task and planner pages for
 * many. The back end keeps the table on the logged-in user's rows, checks rights before a change
 * or a deletion, and raises the users' counters after it. The window's state, fEstat, decides what
 * leaving a page or closing does: a changed task is validated and saved, a new one not yet
 * completed is deleted. Planners, lists and other windows open a task by the same route as typing
 * its number and pressing Enter. While a planner is shown, a timer looks for changes and posts a
 * reload.
 */
#include "KD.Operacions.Contactes.h"

#include "KD.Operacions.Contactes.Pagines.h"
#include "KD.Operacions.Contactes.Mes.h"

#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.ConfiguracioContactes.h"
#include "KD.Operacions.Contactes.KDCRRAF.h"
#include "KD.Operacions.Contactes.Llistes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Memo.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Correu.DetallCorrespondencia.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.h"
#include "KD.Defs.Funcions.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"

#include <QCoreApplication>
#include <QApplication>
#include <QPointer>
#include <QMimeData>
#include <QFocusEvent>
#include <QTabWidget>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>

// ObreFinestraMDI is handed this pointer when the window is wanted, so code that goes on to use
// the window has to test it again after the opening, as KDMostraContacteCRM does.
TKDCRMF* KDCRMF = nullptr;

namespace {

// A date or time edit holds more than its separators.
bool Donat(const QString& parText)
{
    // One character other than a blank, slash, colon or underscore is enough: "__:__" counts as
    // not given, while "1_:__" counts as given although it is no complete time.
    for (const QChar c : parText)
        if (c != u' ' && c != u'/' && c != u':' && c != u'_')
            return true;
    return false;
}

constexpr TColor kColor = 0xEA7500;

// The pointer is dereferenced without a test, so the main thread's data has to exist before the
// back end or the window is built: both constructors already use it.
tZ72DadesDeThread& Principal() { return *GLOB().ThreadPrincipal; }

// Trimmed, as Text trims the column values, because ownership is decided by comparing the two
// strings: padding in X_USUARIO must not turn the user's own task into somebody else's.
QString Usuari() { return Principal().LUsuari().trimmed(); }

QString Text(const QVariant& v) { return v.toString().trimmed(); }

}  // namespace

tKDCRTMF_B::tKDCRTMF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = QStringLiteral("KDCRM");
    // Created before any table opens, since the other methods and Agenda() use it without a null
    // test.
    fAgenda = new tKDCRMF_B(Principal(), this);
    fAgenda->OnDret = [](int parOperacio) { return NivellAccesOperacio(parOperacio); };
}

tKDCRTMF_B::~tKDCRTMF_B() = default;

// Empty while fTotsElsUsuaris is set, which Moure does only for the length of a lookup by number.
// The parentheses keep the condition whole when Moure joins it with AND to the condition of a
// search.
QString tKDCRTMF_B::FiltrePerDefecte() const
{
    // The user's own tasks; the code goes through the one quoting function.
    if (fTotsElsUsuaris)
        return {};
    return QStringLiteral("(X_USUARIO=") + CometesSQL(Usuari()) + QLatin1Char(')');
}

void tKDCRTMF_B::ObraTaules()
{
    NomTaula = QStringLiteral("KDCRM");
    TZ72MANTRF_B::ObraTaules();
}

void tKDCRTMF_B::TancaTaules()
{
    // The base class has no knowledge of fAgenda, so the query that object holds has to be closed
    // here.
    fAgenda->TancaQueryCRM();
    TZ72MANTRF_B::TancaTaules();
}

QString tKDCRTMF_B::UsuariActual() const
{
    // Eof and Bof together mean a set without rows; one of them alone does not stop the field from
    // being read.
    if (!Taula || (Taula->Eof() && Taula->Bof()))
        return {};
    return Text(Taula->FieldByName(QStringLiteral("X_USUARIO")));
}

// With no task there is no owner, and the answer is yes, so that a blank window is not blocked. A
// caller that needs a real task has to test UsuariActual itself.
bool tKDCRTMF_B::PotModificarActual() const
{
    const QString u = UsuariActual();
    return u.isEmpty() || fAgenda->PotModificarTasca(u);
}

// Replaces whatever condition a search left in the table by the user's own filter. The comparison
// comes first so that blanking the window again and again does not query the table each time.
void tKDCRTMF_B::TornaAlFiltrePropi()
{
    if (!Taula || !Taula->Active() || fTotsElsUsuaris || Taula->Q8CustomWhere == FiltrePerDefecte())
        return;
    Taula->Q8CustomWhere = FiltrePerDefecte();
    Taula->Refresh();
}

// Steps by number, since the task shown is not among the user's own rows. From task 50 of another
// user, with own tasks 10, 40 and 60, next gives 60 and previous gives 40. Each scan stops at the
// first match, so it relies on the rows coming in number order. When nothing lies beyond, it
// returns false with the own filter already in place and the editors untouched.
bool tKDCRTMF_B::TornaAlsPropis(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj)
{
    // Read before the filter changes: after the Refresh the other user's row is no longer in the
    // set, and its number could not be recovered from the table.
    const qint64 actual = Taula->FieldByName(QStringLiteral("X_NUMERO")).toLongLong();
    Taula->Q8CustomWhere = FiltrePerDefecte();
    Taula->Refresh();
    bool trobat = false;
    if (parMoviment == t40MRM_Seguent) {
        for (Taula->First(); !Taula->Eof(); Taula->Next())
            if (Taula->FieldByName(QStringLiteral("X_NUMERO")).toLongLong() > actual) {
                trobat = true;
                break;
            }
    } else {
        for (Taula->Last(); !Taula->Bof(); Taula->Prior())
            if (Taula->FieldByName(QStringLiteral("X_NUMERO")).toLongLong() < actual) {
                trobat = true;
                break;
            }
    }
    if (!trobat)
        return false;
    CarregaEditorsDeCampsTaula(parLlistaObj);
    PrenRegistreMostrat();
    return true;
}

bool tKDCRTMF_B::Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj)
{
    if (parMoviment == t40MRM_BuscarCodi) {
        // A task of any user is reached by its number, when the user may see it.
        auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
        const QString numero = codi ? codi->TextSenseFormat().trimmed() : QString();
        // The owner is looked up before the table moves, so a task the user may not see never
        // reaches the editors. A number for which no owner is found is not refused here; the base
        // search decides what becomes of it.
        const QString propietari = fAgenda->UsuariTasca(numero);
        if (!propietari.isEmpty() && !fAgenda->PotVeureTasca(propietari))
            return false;
        // Both the flag and the condition in the table have to be lifted: the flag makes
        // FiltrePerDefecte empty if it is asked for during the search, and the cleared
        // Q8CustomWhere opens the set as it stands.
        fTotsElsUsuaris = true;
        const QString filtre = Taula->Q8CustomWhere;
        Taula->Q8CustomWhere.clear();
        bool ok = false;
        try {
            ok = TZ72MANTRF_B::Moure(parMoviment, parLlistaObj);
        } catch (...) {
            // The flag must not outlive a failed search, or every later filter would take in all
            // users' tasks. The condition goes back to exactly what it was, which may have been
            // that of a search.
            fTotsElsUsuaris = false;
            Taula->Q8CustomWhere = filtre;
            throw;
        }
        fTotsElsUsuaris = false;
        // Only the text of the condition changes here. No Refresh follows, because it would drop
        // the row just reached when it belongs to another user; the own rows are fetched again
        // later, by TornaAlsPropis for instance.
        Taula->Q8CustomWhere = FiltrePerDefecte();
        return ok;
    }
    // Next and previous from another user's task go on through the user's own.
    if ((parMoviment == t40MRM_Seguent || parMoviment == t40MRM_Anterior) && !UsuariActual().isEmpty()
        && UsuariActual() != Usuari())
        return TornaAlsPropis(parMoviment, parLlistaObj);
    const bool ok = TZ72MANTRF_B::Moure(parMoviment, parLlistaObj);
    if (ok && parMoviment == t40MRM_IniciaBuscar && Taula->Q8CustomWhere != FiltrePerDefecte()) {
        // A search by example keeps to the user's own tasks too.
        const QString propis = FiltrePerDefecte();
        // If the search condition already holds the user's filter, it is not added a second time
        // and the table is not read again.
        if (!propis.isEmpty() && !Taula->Q8CustomWhere.contains(propis)) {
            // The search condition is put in parentheses first. Without them "A OR B" would become
            // "A OR B AND own", in which AND binds tighter, and every row matching A would appear
            // whoever owns it.
            Taula->Q8CustomWhere = Taula->Q8CustomWhere.isEmpty()
                                       ? propis
                                       : QStringLiteral("(") + Taula->Q8CustomWhere + QStringLiteral(") AND ") + propis;
            Taula->Refresh();
            Taula->First();
            // The base search may have succeeded on rows of other users only. Once they are
            // filtered out nothing is left, and the search counts as failed.
            if (Taula->Eof())
                return false;
            CarregaEditorsDeCampsTaula(parLlistaObj);
            PrenRegistreMostrat();
        }
    }
    return ok;
}

bool tKDCRTMF_B::Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
                      tZ72BDError& parTipusError)
{
    auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
    bool ok = false;
    // A blank number asks for automatic numbering; a typed one is checked for its range and then
    // inserted as it is.
    if (codi && codi->TextSenseFormat().trimmed().isEmpty()) {
        ok = fAgenda->AltaNumeroAutomatic(
            [&](qint64 n) {
                // The number proposed goes into the code editor, so the base insertion takes it as
                // if it had been typed. The returned code tells AltaNumeroAutomatic how it went: a
                // failure that names no reason becomes bdErr_Otro, because bdErr_No would read as
                // success.
                codi->setText(QString::number(n));
                tZ72BDError e = bdErr_No;
                if (TZ72MANTRF_B::Alta(parLlistaObj, false, parCampError, e))
                    return bdErr_No;
                return e == bdErr_No ? bdErr_Otro : e;
            },
            parTipusError, parCampError);
        // Past the highest number allowed, the last proposal must not stay in the editor looking
        // like a number the user typed.
        if (!ok && parTipusError == bdErr_ClaveMaximaSuperada)
            codi->clear();
    } else {
        if (codi && !tKDCRMF_B::NumeroDinsRang(codi->TextSenseFormat(), parTipusError, parCampError))
            return false;
        ok = TZ72MANTRF_B::Alta(parLlistaObj, parPerReferencia, parCampError, parTipusError);
    }
    if (!ok)
        return false;
    // A new task is the user's own, pending, on the working date.
    if (Taula->State() != dsEdit && Taula->State() != dsInsert)
        Taula->Edit();
    // The three defaults fill only blank columns, so a value the base insertion has already
    // written is kept. "P" and "A" are letters of the status and kind combos, which find their
    // entry by them.
    if (Text(Taula->FieldByName(QStringLiteral("X_USUARIO"))).isEmpty())
        Taula->SetFieldByName(QStringLiteral("X_USUARIO"), Usuari());
    if (Text(Taula->FieldByName(QStringLiteral("X_STATUS"))).isEmpty())
        Taula->SetFieldByName(QStringLiteral("X_STATUS"), QStringLiteral("P"));
    if (Text(Taula->FieldByName(QStringLiteral("X_TAREA"))).isEmpty())
        Taula->SetFieldByName(QStringLiteral("X_TAREA"), QStringLiteral("A"));
    QDateTime ara;
    QString hora;
    // Fills both variables: the date and hour of the write, which Alta and Grava both stamp on the
    // row.
    DonaDataHoraActualCRM(ara, hora);
    Taula->SetFieldByName(QStringLiteral("X_FECHA_R"), ara.date());
    Taula->SetFieldByName(QStringLiteral("X_HORA_R"), hora);
    // From here the task exists in the table, although the user has yet to fill it in. That is why
    // giving up a new task means deleting a row, which EsborraTascaProvisional does.
    Taula->Post();
    CarregaEditorsDeCampsTaula(parLlistaObj);
    PrenRegistreMostrat();
    DespresEscriptura(Text(Taula->FieldByName(QStringLiteral("X_NUMERO"))), Usuari(), QString());
    return true;
}

bool tKDCRTMF_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    // The owner is read before the base writes the editors, since X_USUARIO is one of the fields
    // that can be edited. The right is checked against this stored owner, not the one typed, and
    // the value is needed again afterwards to tell the previous user's counter.
    const QString anterior = UsuariActual();
    if (!anterior.isEmpty() && !fAgenda->PotModificarTasca(anterior)) {
        parTipusError = bdErr_Otro;
        // The refusal goes back through the error code and MissatgeError, with nothing written;
        // Esborra has no such parameters and throws instead.
        MissatgeError = QString::fromUtf8("No tiene acceso para modificar las tareas de otros usuarios.");
        return false;
    }
    if (Taula->State() != dsEdit && Taula->State() != dsInsert)
        Taula->Edit();
    // Stamped before the base call, so that date, hour and edited fields go out in the same write.
    QDateTime ara;
    QString hora;
    DonaDataHoraActualCRM(ara, hora);
    Taula->SetFieldByName(QStringLiteral("X_FECHA_R"), ara.date());
    Taula->SetFieldByName(QStringLiteral("X_HORA_R"), hora);
    if (!TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError))
        return false;
    DespresEscriptura(Text(Taula->FieldByName(QStringLiteral("X_NUMERO"))), UsuariActual(), anterior);
    return true;
}

bool tKDCRTMF_B::Esborra()
{
    // Kept from before the deletion: afterwards the table stands on another row or on none, and
    // the counter to raise could no longer be told from it.
    const QString usuari = UsuariActual();
    if (!usuari.isEmpty() && !fAgenda->PotModificarTasca(usuari))
        throw Exception(QString::fromUtf8("No tiene acceso para borrar las tareas de otros usuarios."));
    const bool ok = TZ72MANTRF_B::Esborra();
    if (ok && !usuari.isEmpty())
        IncrementaContadorCRM(Principal(), usuari);
    return ok;
}

// A save that leaves the owner alone raises one counter. One that hands the task from user A to
// user B raises both, so that the agenda losing the task notices as well as the one gaining it.
// The alarm is looked at last, when the row already holds its new values. Deletion does not come
// through here.
void tKDCRTMF_B::DespresEscriptura(const QString& parNumero, const QString& parUsuari, const QString& parUsuariAnterior)
{
    if (!parUsuari.isEmpty())
        IncrementaContadorCRM(Principal(), parUsuari);
    if (!parUsuariAnterior.isEmpty() && parUsuariAnterior != parUsuari)
        IncrementaContadorCRM(Principal(), parUsuariAnterior);
    RevisaAlarmaTascaCRM(Principal(), parNumero);
}

TKDCRMF::TKDCRMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDCRMF"));
    // Remembered apart from the page control's current page, so that PageControlChanging can tell
    // which page is being left. PageControlChange brings it up to date once a change is complete.
    fPaginaMostrada = Mant;
    ColorMarcs = kColor;
    // The back end has to be in place before the planner pages are built further down, because
    // they are given its Agenda().
    SetBackEnd(new tKDCRTMF_B(this));

    Codi->CampTaula = QStringLiteral("X_NUMERO");
    Codi->SetTipus(tNumericPositiu);
    // Nine digits give at most 999999999, which still fits the int through which tasks are passed
    // to KDMostraContacteCRM and MostraCRM.
    Codi->SetMaxLength(9);
    Codi->Longitud = 9;
    Descrip->CampTaula = QStringLiteral("X_ASUNTO");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(40);
    Descrip->Longitud = 40;
    Descrip->Majuscules = false;

    QWidget* p = PanellPrincipal;
    const int xe = 150;
    int y = 84;
    // The two lists run in parallel: the first holds what the user sees, the second what X_TAREA,
    // X_STATUS or X_TIP_DEST stores. An entry added to one needs its partner at the same position
    // in the other, or a different letter is saved from the one chosen.
    auto combo = [&](const char* nom, const char* camp, int x, int yy, int ample, const QStringList& items,
                     const QStringList& valors) {
        auto* c = new tZ72ComboBox(p);
        c->setObjectName(QLatin1String(nom));
        c->CampTaula = QLatin1String(camp);
        c->SetItems(items);
        c->SetItemsFitxer(valors);
        c->setGeometry(x, yy, ample, 24);
        return c;
    };
    fCamps.Etiqueta(p, QStringLiteral("LTarea"), 16, y + 3, 0, QStringLiteral("Tarea"));
    // Correspondence tasks are written by the correspondence window, not typed here.
    QStringList noms;
    const QString definibles = CarregaTasquesDefiniblesCRM(Principal(), noms);
    // Texts, letters and positions come back together from one call. How many definable kinds
    // there are depends on what was loaded, so the positions of these and of the last kind are
    // taken from the result and must not be written as constants.
    fComboTasques = ComboTasquesCRM({TextIdiomaOReserva(37024, QStringLiteral("A. Ausencia")),
                                     TextIdiomaOReserva(37025, QStringLiteral("D. Desplazamiento")),
                                     TextIdiomaOReserva(37026, QStringLiteral("V. Visita")),
                                     TextIdiomaOReserva(37027, QString::fromUtf8("T. Teléfono")),
                                     TextIdiomaOReserva(37028, QStringLiteral("C. Correo"))},
                                    definibles, noms, TextIdiomaOReserva(37029, QStringLiteral("R. Otras Tareas")));
    IndexTascaDefinible1 = fComboTasques.Definible1;
    IndexTascaDefinible2 = fComboTasques.Definible2;
    IndexTascaDefinible3 = fComboTasques.Definible3;
    IndexTascaAltres = fComboTasques.Altres;
    ComboTarea = combo("TAREA", "X_TAREA", xe, y, 220, fComboTasques.Textos, fComboTasques.Lletres);
    ComboTarea->setMaxVisibleItems(int(fComboTasques.Textos.size()));
    fCamps.Etiqueta(p, QStringLiteral("LStatus"), 400, y + 3, 0, QStringLiteral("Estado"));
    ComboStatus = combo("STATUS", "X_STATUS", 480, y, 220,
                        {TextIdiomaOReserva(37036, QStringLiteral("P. Pendiente")),
                         TextIdiomaOReserva(37037, QStringLiteral("V. Pendiente con Aviso")),
                         TextIdiomaOReserva(37038, QStringLiteral("A. Anulado")),
                         TextIdiomaOReserva(37039, QStringLiteral("R. Realizado"))},
                        {QStringLiteral("P"), QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("R")});
    // The variable y moves on inside the call that starts a row, and the calls that follow reuse
    // it. From 84 the dates fall at 114, the addressee at 144, the numbers at 174 and 204, the
    // user at 234 and the detail at 268. Moving or removing a row-starting call shifts everything
    // below it.
    fCamps.Afegeix(p, "FECHA_I", "X_FECHA_I", tData, 8, 0, 16, y += 30, xe, 100, 0, "Inicio");
    // Times show as "hh:mm" and are stored "HHMM" (the framework's time edits).
    fCamps.Afegeix(p, "HORA_I", "X_HORA_I", tHora, 5, 0, 0, y, 260, 50, 0, QString());
    fCamps.Afegeix(p, "FECHA_F", "X_FECHA_F", tData, 8, 0, 400, y, 480, 100, 0, "Fin");
    fCamps.Afegeix(p, "HORA_F", "X_HORA_F", tHora, 5, 0, 0, y, 590, 50, 0, QString());
    fCamps.Etiqueta(p, QStringLiteral("LDestinatario"), 16, (y += 30) + 3, 0, QStringLiteral("Destinatario"));
    // Prospective customers are listed only while the company uses them.
    QStringList destins{TextIdiomaOReserva(37031, QStringLiteral("Proveedor")), TextIdiomaOReserva(37032, QStringLiteral("Vendedor"))};
    QStringList lletresDesti{QStringLiteral("P"), QStringLiteral("V")};
    const bool preclients = PreclientsActius(&Principal());
    // Positions in the combo: supplier 0, vendor 1, then prospect 2 and customer 3, or customer 2
    // when prospects are not in use. The prospect's -1 equals the index of a combo with nothing
    // chosen, so it has to be tested before it is compared.
    IndexDestinatariPCL = preclients ? 2 : -1;
    IndexDestinatariCLI = preclients ? 3 : 2;
    if (preclients) {
        destins << TextIdiomaOReserva(37033, QStringLiteral("Precliente"));
        lletresDesti << QStringLiteral("L");
    }
    destins << TextIdiomaOReserva(37034, QStringLiteral("Cliente"));
    lletresDesti << QStringLiteral("C");
    ComboDestinatario = combo("TIP_DEST", "X_TIP_DEST", xe, y, 220, destins, lletresDesti);
    fCamps.Afegeix(p, "NUM_CLI", "X_NUM_CLI", tNumericPositiu, 5, 0, 16, y += 30, xe, 70, 0, "Cliente");
    fCamps.Afegeix(p, "NUM_PCL", "X_NUM_PCL", tNumericPositiu, 5, 0, 400, y, 480, 70, 0, "Precliente");
    fCamps.Afegeix(p, "NUM_PRO", "X_NUM_PRO", tNumericPositiu, 5, 0, 16, y += 30, xe, 70, 0, "Proveedor");
    fCamps.Afegeix(p, "NUM_VEN", "X_NUM_VEN", tNumericPositiu, 2, 0, 400, y, 480, 40, 0, "Vendedor");
    fCamps.Afegeix(p, "USUARIO", "X_USUARIO", tCaracter, 10, 0, 16, y += 30, xe, 110, 0, "Usuario")->Majuscules = true;
    fCamps.Etiqueta(p, QStringLiteral("LDetalle"), 16, (y += 34) + 3, 0, QStringLiteral("Detalle"));
    Detalle = new tZ72Memo(p);
    Detalle->setObjectName(QStringLiteral("DETALLE"));
    Detalle->SetCampTaula(QStringLiteral("X_DETALLE"));
    Detalle->setGeometry(xe, y, 560, 90);
    // Takes the place of ComboTarea, on the same rectangle, for a correspondence task, whose
    // letter "O" is not among the kinds offered for typing. AplicaModificacions shows one or the
    // other; this one stays disabled, as it has nothing to choose.
    TareaCorrespondencia = new tZ72ComboBox(p);
    TareaCorrespondencia->setObjectName(QStringLiteral("TareaCorrespondencia"));
    TareaCorrespondencia->SetItems({TextIdiomaOReserva(37030, QStringLiteral("O. Correspondencia"))});
    TareaCorrespondencia->SetItemsFitxer({QStringLiteral("O")});
    TareaCorrespondencia->setCurrentIndex(0);
    TareaCorrespondencia->setGeometry(ComboTarea->geometry());
    TareaCorrespondencia->setEnabled(false);
    TareaCorrespondencia->hide();
    if (tZ72Edit* hf = Camp("HORA_F")) {
        // A plain line edit bound to no column: it repeats the end time for the eye while the real
        // field is hidden, and is not itself saved.
        HoraFCorrespondencia = new QLineEdit(p);
        HoraFCorrespondencia->setObjectName(QStringLiteral("HoraFCorrespondencia"));
        HoraFCorrespondencia->setGeometry(hf->geometry());
        HoraFCorrespondencia->setEnabled(false);
        HoraFCorrespondencia->hide();
    }
    PanelDetalleCorrespondencia = new QWidget(p);
    PanelDetalleCorrespondencia->setObjectName(QStringLiteral("PanelDetalleCorrespondencia"));
    PanelDetalleCorrespondencia->setGeometry(Detalle->geometry());
    FrameDetalleCorrespondenciaMant = new TZ72DetallCorrespondencia(PanelDetalleCorrespondencia);
    FrameDetalleCorrespondenciaMant->setObjectName(QStringLiteral("FrameDetalleCorrespondenciaMant"));
    FrameDetalleCorrespondenciaMant->setGeometry(0, 0, Detalle->width(), Detalle->height());
    PanelDetalleCorrespondencia->hide();
    // Without a back end of the expected class there are no planners and no Interaccio; the tests
    // of Pagines throughout the window cover that case.
    if (Dades()) {
        Pagines = new tKDPaginesAgenda(PageControl, Dades()->Agenda());
        Pagines->OnObreTasca = [this](const QString& n, const QString& u) { Manteniment_MostraPestanya(n, u); };
        for (QListWidget* l : {static_cast<QListWidget*>(Pagines->SinAsignar), static_cast<QListWidget*>(Pagines->Pendientes)})
            connect(l, &QListWidget::itemSelectionChanged, this, [this] { MostraSeleccioADetall(); });
        for (tZ72DBPlanner* pl : {Pagines->PlannerDia, Pagines->PlannerSetmana, Pagines->PlannerAltresUsuaris}) {
            // The two callbacks split a drag in two: this one only says whether the cell under the
            // pointer would take the task, and OnDragDrop does the writing. Each captures its own
            // planner, because three planners share the same handlers.
            pl->OnDragOver = [this, pl](const QMimeData* d, const QPoint& p) { return AcceptaDeixarPlanner(pl, d, p); };
            pl->OnDragDrop = [this, pl](const QMimeData* d, const QPoint& p) { DeixaAlPlanner(pl, d, p); };
            pl->OnClicCapcalera = [this, pl](int s) { ClicCapcaleraAgenda(pl, s); };
            pl->OnItemsOcults = [this, pl](bool amunt, bool visible) { MostraIndicadorItemsOcults(pl, amunt, visible); };
        }
        Interaccio = new tKDInteraccioAgenda(*this, *Pagines);
        Pagines->OnDretLlista = [this](tKDLlistaEsperaCRM* l) { return DretAgenda(l == Pagines->SinAsignar); };
    }
    // Whose task is shown, under the title while it is another user's.
    LabelUsuari = new QLabel(PanellPrincipal);
    LabelUsuari->setObjectName(QStringLiteral("LabelUsuari"));
    LabelUsuari->setText(QStringLiteral("Usuario:"));
    LabelUsuari->hide();
    LabelNomUsuari = new QLabel(PanellPrincipal);
    LabelNomUsuari->setObjectName(QStringLiteral("LabelNomUsuari"));
    LabelNomUsuari->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont negreta = LabelNomUsuari->font();
    negreta.setBold(true);
    LabelNomUsuari->setFont(negreta);
    LabelNomUsuari->hide();
    Manteniment_Usuari = Usuari();
    IDTimer = new QTimer(this);
    IDTimer->setObjectName(QStringLiteral("IDTimer"));
    // The timer is only prepared here. PageControlChange starts it on arriving at a planner page
    // and stops it on every page change.
    IDTimer->setInterval(IntervalContadorsCRM);
    connect(IDTimer, &QTimer::timeout, this, &TKDCRMF::ID_OnTimer);
}

tKDCRTMF_B* TKDCRMF::Dades() const { return qobject_cast<tKDCRTMF_B*>(BackEnd()); }

void TKDCRMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    if (auto* ultim = findChild<tZ72Edit*>(QStringLiteral("USUARIO")))
        PosaUltimControl(ultim);
    ColocaControls();
    ConnectaBotonsAgenda();
    for (const char* nom : {"FECHA_I", "HORA_I", "FECHA_F", "HORA_F"})
        if (tZ72Edit* e = Camp(nom)) {
            e->installEventFilter(this);
            // A date typed with its four-digit year fits before it is shortened; a blank time
            // stays blank.
            if (e->Tipus() == tData)
                e->SetMaxLength(10);
            else
                e->Opcions |= toe_AcceptaHoraEnBlanc;
        }
    // The pending list follows the working date the user sets in its dialog.
    if (ExisteixGLOB())
        GLOB().OnSetDataPrograma = [finestra = QPointer<TKDCRMF>(this)](tZ72GLOB&) {
            // The hook is stored in GLOB and can be called after this window has gone. The
            // clean-up runs before the test, so a window destroyed by it already reads as null
            // through the QPointer.
            NetejaFinestresTancades();
            if (finestra)
                finestra->CanviDataProgramaCRM();
        };
    // The kind and the addressee decide which fields can be typed.
    for (tZ72ComboBox* c : {ComboTarea, ComboDestinatario, ComboStatus})
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
            if (PageControl->currentWidget() == Mant)
                RefrescaBotonsSegonsPosicio();
        });
}

// Searches by object name, so the names given in the constructor are what ties the rest of the
// code to the fields. After a renaming this returns null, and callers that test for it would
// simply skip the field.
tZ72Edit* TKDCRMF::Camp(const char* parNom) const
{
    return findChild<tZ72Edit*>(QLatin1String(parNom));
}

void TKDCRMF::CarregaLlistaObjectes()
{
    TZ72MANTRF::CarregaLlistaObjectes();
    // The base list is rebuilt on each call, so the memo is added only when it is not there, and
    // never appears twice.
    if (Detalle && !vLlistaObj.contains(Detalle))
        vLlistaObj.append(Detalle);
}

void TKDCRMF::ObraTaules()
{
    TZ72MANTRF::ObraTaules();
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula)
        return;
    // The window's own rights, and another user's task only with full right on it.
    auto drets = b->OnPotModificar;
    // The earlier handler is copied into the lambda and asked first; a refusal from it is final.
    // Then the owner of the task shown decides, except for a new task, which has no other owner to
    // protect.
    b->OnPotModificar = [this, drets](bool parAlta) {
        if (drets && !drets(parAlta))
            return false;
        return parAlta || Dades()->PotModificarActual();
    };
    Manteniment_Usuari = Usuari();
    // A user without any access to the contacts window is told so and the window closes.
    if (NivellAccesOperacio(DretFinestraContactesCRM) == AcNingun) {
        ComprovaDretOperacio(DretFinestraContactesCRM);
        // Posted and not called, so that the window closes once this opening has returned, not in
        // the middle of it. Qt deletes the posted event.
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_TancaFinestra));
        return;
    }
    if (!Pagines)
        return;
    Pagines->CarregaUsuaris();
    Pagines->SetFiltreTasques(FiltreTasquesCRM(Principal(), Usuari()));
    // The other users' agendas only with some right over them.
    if (QWidget* altres = findChild<QWidget*>(QStringLiteral("OtrosUsuarios")))
        PageControl->setTabVisible(PageControl->indexOf(altres), NivellAccesOperacio(DretTasquesAltresUsuarisCRM) != AcNingun);
    // The page the window was left on, else the one the caller asked for.
    QString pagina = QStringLiteral("ListaDiaria");
    // PestanyaActual is left by TancaTaules, so closing and reopening the tables brings the user
    // back to the same page. It wins over the caller's request, and with neither option the day
    // page is shown.
    if (Opcions.ExisteixOpcio(QStringLiteral("PestanyaActual")))
        pagina = Opcions.fBuscaValorOpcio(QStringLiteral("PestanyaActual")).toString();
    else if (Opcions.fBuscaValorOpcio(QStringLiteral("ActivarPestanayaManteniment")).toString() == QStringLiteral("S"))
        pagina = QStringLiteral("Mant");
    QWidget* w = pagina == QStringLiteral("Mant") ? Mant : PageControl->findChild<QWidget*>(pagina);
    // A name that matches no page, or a page whose tab has just been hidden for lack of right,
    // falls back to the maintenance page.
    if (!w || PageControl->indexOf(w) < 0 || !PageControl->isTabVisible(PageControl->indexOf(w)))
        w = Mant;
    // Setting the page that is already current gives no change signal, so in that case the work of
    // arriving on a page is called by hand.
    if (PageControl->currentWidget() != w)
        PageControl->setCurrentWidget(w);
    else
        PageControlChange();
    if (w == Mant) {
        SetPosicio(poMRCodi);
        EnfocaCodi();
    }
}

bool TKDCRMF::PotTancarTaules()
{
    // A planner page holds no record to save: the tables close where the user is, so that they
    // open again on the same page.
    if (NumeroPagina(PageControl->currentWidget()) > 0)
        return true;
    return TZ72MANTRF::PotTancarTaules();
}

void TKDCRMF::TancaTaules()
{
    if (QWidget* w = PageControl->currentWidget())
        Opcions.fPosaValorOpcio(QStringLiteral("PestanyaActual"), w == Mant ? QStringLiteral("Mant") : w->objectName());
    // No tick may look for changes while the tables are closed; opening them again on a planner
    // page restarts it.
    if (IDTimer)
        IDTimer->stop();
    TZ72MANTRF::TancaTaules();
    // The maintenance page is left blank, on its number, with the task kind as the active control.
    if (PageControl->currentWidget() == Mant) {
        SetPosicio(poMRCodi);
        if (ComboTarea && ComboTarea->isEnabled())
            ComboTarea->setFocus(Qt::OtherFocusReason);
    }
}

// 0 stands for the maintenance page, an unknown page and null alike, so "> 0" is the test for a
// planner. The numbers also serve as the page to go back to and tell the header clicks of page 2
// from those of page 4.
int TKDCRMF::NumeroPagina(QWidget* parPagina) const
{
    const QString n = parPagina ? parPagina->objectName() : QString();
    if (n == QStringLiteral("ListaDiaria"))
        return 1;
    if (n == QStringLiteral("ListaSemanal"))
        return 2;
    if (n == QStringLiteral("ListaMensual"))
        return 3;
    if (n == QStringLiteral("OtrosUsuarios"))
        return 4;
    return 0;
}

void TKDCRMF::EsborraTascaProvisional()
{
    tKDCRTMF_B* b = Dades();
    // The number is the one in the code editor, and its owner is looked up afresh. If the task is
    // already gone or belongs to someone else nothing is deleted, but the window is still blanked
    // below.
    const QString numero = Codi->TextSenseFormat().trimmed();
    // The task just created, by its number: never whatever record the table stands on.
    if (b && !numero.isEmpty() && b->Agenda().UsuariTasca(numero) == Usuari()) {
        // An edit still open on the row is dropped first, so that it cannot be written after the
        // row has been deleted.
        if (b->Taula && (b->Taula->State() == dsEdit || b->Taula->State() == dsInsert))
            b->Taula->Cancel();
        if (b->Agenda().KDCRMEsborraRegistreCRM(numero))
            IncrementaContadorCRM(Principal(), Usuari());
        if (b->Taula)
            b->Taula->Refresh();
    }
    PosaTotEnBlanc();
}

bool TKDCRMF::PageControlChanging(int parNovaPagina)
{
    const bool planner = NumeroPagina(PageControl->widget(parNovaPagina)) > 0;
    if (planner || PageControl->widget(parNovaPagina) == EdGlo) {
        // Leaving with a changed task: it is validated, then saved when going to a planner, and a
        // failure in either returns false and keeps the page. Going to EdGlo only validates.
        // Leaving in the middle of a new task deletes it, without validation or question.
        if (fPaginaMostrada == Mant) {
            if (fEstat == etModificant && !Manteniment_ValidaRegistre(true))
                return false;
            // A planner page leaves the maintenance page blank: the changes made to the task
            // shown are saved first, and a refused save keeps the page.
            if (planner && fEstat == etModificant && GravaModificacions(false, false) != mrYes)
                return false;
            if (fEstat == etAlta)
                EsborraTascaProvisional();
        }
    }
    return TZ72MANTRF::PageControlChanging(parNovaPagina);
}

void TKDCRMF::PageControlChange()
{
    if (IDTimer)
        IDTimer->stop();
    const int n = NumeroPagina(PageControl->currentWidget());
    // The planner pages hold no record: the task the maintenance page showed is let go (and its
    // lock with it), so that the number field is open for the next task when it is shown again.
    if (n > 0) {
        if (fEstat != etBuit)
            PosaTotEnBlanc();
        // Reaching a planner settles any pending return, so the page noted by an earlier jump to
        // the maintenance page is forgotten.
        Manteniment_BotoINTHadeTornarAPlanneralaPestanya = 0;
    }
    TZ72MANTRF::PageControlChange();
    // Updated only after the base has finished the change, so until then it still names the page
    // that was left.
    fPaginaMostrada = PageControl->currentWidget();
    if (PageControl->currentWidget() == Mant) {
        MostraUsuariTasca();
        if (fEstat == etBuit) {
            SetPosicio(poMRCodi);
            EnfocaCodi();
        }
    }
    if (n > 0) {
        // On a planner no task of another user is being shown, so the user in force is again the
        // one logged in.
        Manteniment_Usuari = Usuari();
        if (IDTimer)
            IDTimer->start();
    }
}

// Closing during a new task drops the row already inserted and lets the window go without asking;
// in every other state the base class decides, questions included.
bool TKDCRMF::FormCloseQuery()
{
    if (PageControl->currentWidget() == Mant && fEstat == etAlta) {
        EsborraTascaProvisional();
        return true;
    }
    return TZ72MANTRF::FormCloseQuery();
}

void TKDCRMF::ID_OnTimer()
{
    if (!Pagines || !Pagines->EsPaginaPlanner())
        return;
    // Propi travels as 1 or 0 in the posted message, and event() hands it to RellegirDades. It
    // separates a change in the user's own tasks, which can move his next alarm, from one that
    // only needs the planners redrawn.
    const tKDCanviAgendaCRM c = Pagines->ComprovaCanvis();
    // The reload runs after the timer's event, never inside it.
    if (c.Canviat)
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_RellegirDadesCRM, c.Propi ? 1 : 0));
}

void TKDCRMF::RellegirDades(bool parPropi)
{
    // This runs from a posted message, so the connection may have been closed since the timer sent
    // it.
    if (!Pagines || !Principal().ConnexioEmpresa().Connected())
        return;
    // Another workstation's change reaches the calendar's marks only by reading them again.
    Pagines->Recarrega(true);
    if (parPropi)
        CalculaSeguentAlarmaCRM(Principal());
}

bool TKDCRMF::event(QEvent* e)
{
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_RellegirDadesCRM)) {
        RellegirDades(static_cast<tZ72MissatgeEvent*>(e)->WParam.toInt() & 0xFF);
        return true;
    }
    if (e->type() == tZ72MissatgeEvent::Tipus(WM_RefrescaPestanyaActualCRM)) {
        PageControlChange();
        if (Pagines)
            Pagines->Recarrega(true);
        return true;
    }
    return TZ72MANTRF::event(e);
}

bool TKDCRMF::eventFilter(QObject* watched, QEvent* e)
{
    // Leaving the kind moves on to the addressee; leaving an addressee's number names the subject.
    // The window sees every event of the application once (its key preview), so these fields
    // need no filter of their own.
    if (e->type() == QEvent::FocusOut) {
        // A message box or a combo's list taking the focus is no leaving of the field.
        const auto motiu = static_cast<QFocusEvent*>(e)->reason();
        if (motiu != Qt::ActiveWindowFocusReason && motiu != Qt::PopupFocusReason) {
            if (watched == ComboTarea)
                TareaExit();
            else if (auto* numero = qobject_cast<tZ72Edit*>(watched);
                     numero && numero->objectName().startsWith(QLatin1String("NUM_"))
                     && PanellPrincipal->isAncestorOf(numero))
                NumDestinatariExit(numero);
        }
    }
    auto* edit = qobject_cast<tZ72Edit*>(watched);
    if (edit && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        tZ72Edit* fi = Camp("FECHA_I");
        tZ72Edit* hi = Camp("HORA_I");
        tZ72Edit* ff = Camp("FECHA_F");
        // The proposals below depend on a start date. Without one the empty fields stay empty,
        // which lets a task be left undated.
        const bool donadaFI = fi && !DataCampCRM(fi->text()).isNull();
        if (e->type() == QEvent::FocusIn) {
            // Entering an empty start time proposes the current time, and entering an empty end
            // date copies the start date. A field that already holds something is not touched, so
            // the user's values survive walking through the fields.
            if (edit == hi && !Donat(hi->text()) && donadaFI)
                hi->setText(QTime::currentTime().toString(QStringLiteral("HH:mm")));
            else if (edit == ff && !Donat(ff->text()) && donadaFI)
                ff->setText(fi->text());
            // Entered by any means, a date or time is all selected (once the click that entered
            // it has placed its cursor): what the user types replaces the value the window
            // proposed whole, never mixes with it.
            if (Donat(edit->text()))
                QTimer::singleShot(0, edit, [edit] {
                    if (edit->hasFocus())
                        edit->selectAll();
                });
        } else {
            // Ten characters is a date with its four-digit year, such as 05/03/2024; on leaving it
            // is cut to the short form, 05/03/24, in which the window writes its dates. Shorter
            // texts are left as typed.
            if (edit->Tipus() == tData && edit->text().size() == 10)
                edit->setText(DataCurtaCRM(edit->text()));
            if (edit == hi)
                HoraIValida();
        }
    }
    return TZ72MANTRF::eventFilter(watched, e);
}

// Answering true swallows the key. With a blank number and no full right, only Enter is swallowed
// and other keys follow their normal course; with a number typed, the base class looks the task
// up.
bool TKDCRMF::CodiKeyDown(int parKey)
{
    // The key that would begin a new task on a blank number is dropped without full right.
    if (Codi->TextSenseFormat().trimmed().isEmpty() && !DretsAgenda().TotalAgenda)
        return parKey == Qt::Key_Return || parKey == Qt::Key_Enter;
    return TZ72MANTRF::CodiKeyDown(parKey);
}

namespace {

bool PotEnfocar(const QWidget* w)
{
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

}  // namespace

void TKDCRMF::TareaExit()
{
    if (PageControl->currentWidget() != Mant)
        return;
    // The kind decides which fields are enabled, so the state is refreshed before looking for the
    // next field to enter.
    if (DretsAgenda().TotalAgenda && (fEstat == etBuit || fEstat == etAlta) && ComboTarea->isEnabled()
        && ComboTarea->currentIndex() >= 0 && fPosicio != poMRBotons)
        RefrescaBotonsSegonsPosicio();
    if (fEstat != etAlta)
        return;
    // Only a move to another field of the task: a click on the bar keeps its own target.
    QWidget* desti = QApplication::focusWidget();
    if (!desti || !PanellPrincipal->isAncestorOf(desti))
        return;
    // After the move under way, so that the field it was going to is left whole.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // This runs later from the event queue, when the user may have saved, cancelled or
            // changed page, so the conditions tested on entry are tested again.
            if (fEstat != etAlta || PageControl->currentWidget() != Mant)
                return;
            if (PotEnfocar(ComboDestinatario) && ComboDestinatario->currentIndex() < 0) {
                // With no addressee kind chosen the customer is proposed and the focus stays where
                // it is; the combo's signal then refreshes the fields that go with it.
                ComboDestinatario->setCurrentIndex(IndexDestinatariCLI);
                return;
            }
            // The first of the four number fields that can take the focus wins, and the subject
            // when none can. A field that already has the focus is left alone, so its selection is
            // not disturbed.
            for (QWidget* w : {static_cast<QWidget*>(Camp("NUM_PRO")), static_cast<QWidget*>(Camp("NUM_VEN")),
                               static_cast<QWidget*>(Camp("NUM_PCL")), static_cast<QWidget*>(Camp("NUM_CLI")),
                               static_cast<QWidget*>(Descrip)})
                if (PotEnfocar(w)) {
                    if (!w->hasFocus())
                        w->setFocus(Qt::TabFocusReason);
                    return;
                }
        },
        Qt::QueuedConnection);
}

void TKDCRMF::NumDestinatariExit(tZ72Edit* parCamp)
{
    // The subject is only ever proposed: once it holds any text, changing the addressee no longer
    // rewrites it.
    if (fEstat == etBuit || !Descrip || !Descrip->text().trimmed().isEmpty())
        return;
    const QString numero = parCamp->TextSenseFormat().trimmed();
    if (numero.isEmpty())
        return;
    const QString nom = parCamp->objectName();
    // The kind is told from the field being left, not from the combo: NUM_PRO gives P, NUM_VEN
    // gives V, NUM_PCL gives L, and any other NUM_ field is taken as the customer's, C.
    const QString tipus = nom == QLatin1String("NUM_PRO")   ? QStringLiteral("P")
                          : nom == QLatin1String("NUM_VEN") ? QStringLiteral("V")
                          : nom == QLatin1String("NUM_PCL") ? QStringLiteral("L")
                                                             : QStringLiteral("C");
    // An addressee that is not there names nothing.
    const QString destinatari = NomDestinatariCRM(Principal().ConnexioEmpresa(), tipus, numero);
    if (destinatari.isEmpty())
        return;
    // Same order as the five fixed kinds passed to ComboTasquesCRM in the constructor, so that
    // "Visita a" goes with "V. Visita". A kind added or moved there has to be moved here too; the
    // remaining kinds use the general "Tarea con".
    const QStringList prefixos{TextIdiomaOReserva(37106, QStringLiteral("Ausencia")),
                               TextIdiomaOReserva(37107, QStringLiteral("Desplazamiento a")),
                               TextIdiomaOReserva(37108, QStringLiteral("Visita a")),
                               TextIdiomaOReserva(37109, QStringLiteral("Llamar a")),
                               TextIdiomaOReserva(37110, QStringLiteral("Correo a"))};
    Descrip->setText(AsuntoDestinatariCRM(fComboTasques, ComboTarea->currentIndex(), prefixos,
                                          TextIdiomaOReserva(37111, QStringLiteral("Tarea con")), destinatari));
}

void TKDCRMF::CanviDataProgramaCRM()
{
    if (Pagines && Dades() && Dades()->Taula)
        Pagines->Pendientes_Carrega();
}

void TKDCRMF::HoraIValida()
{
    tZ72Edit* fi = Camp("FECHA_I");
    tZ72Edit* hi = Camp("HORA_I");
    tZ72Edit* ff = Camp("FECHA_F");
    tZ72Edit* hf = Camp("HORA_F");
    // The end is proposed only for a new task whose end time is still blank. A time already typed
    // is not replaced, and an existing task without an end is not given one by passing through its
    // start time.
    if (fEstat != etAlta || !fi || !hi || !ff || !hf || !hf->text().trimmed().isEmpty())
        return;
    const tKDPropostaFiCRM p = ProposaFiCRM(fi->text(), ff->text(), hi->text(), DonaIntervalCRM(Principal()));
    if (!p.Proposa)
        return;
    ff->setText(p.FechaF);
    hf->setText(p.HoraF.toString(QStringLiteral("HH:mm")));
}

bool TKDCRMF::Manteniment_ValidaRegistre(bool parMostrarMissatgeiEnfocar)
{
    tZ72Edit* fi = Camp("FECHA_I");
    tZ72Edit* hi = Camp("HORA_I");
    tZ72Edit* ff = Camp("FECHA_F");
    tZ72Edit* hf = Camp("HORA_F");
    // A field that cannot be found makes the task invalid without any message.
    if (!fi || !hi || !ff || !hf)
        return false;
    tKDCampsTascaCRM c;
    c.FechaI = fi->text();
    c.HoraI = hi->text();
    c.FechaF = ff->text();
    c.HoraF = hf->text();
    // Besides the texts, the validator is told which fields can be typed at all, so it can tell an
    // end left out by the user from one that the kind of task does not ask for.
    c.FechaFActiu = ff->isEnabled();
    c.HoraFActiu = hf->isEnabled();
    c.TipoDestinatarioActiu = ComboDestinatario->isEnabled();
    c.Tarea = ComboTarea->currentIndex();
    c.TipoDestinatario = ComboDestinatario->currentIndex();
    c.Status = ComboStatus->currentIndex();
    // Without planner pages the minimum date is a null date, and the validator has to cope with
    // it.
    const QDate minim = Pagines ? Pagines->DataMinima() : QDate();
    const tKDFallTascaCRM r = ValidaTascaCRM(c, minim, Principal().ValorINI(QStringLiteral("I_EJERCIC")).toInt(),
                                             QDateTime::currentDateTime());
    if (r.Valid())
        return true;
    if (parMostrarMissatgeiEnfocar) {
        // Spanish texts for when the language table has none, keyed by the validator's message
        // number. A new failure needs an entry here, because a number that is not found gives an
        // empty text.
        static const QHash<int, const char*> reserves{
            {TextFaltaHoraInicialCRM, "Falta la hora de inicio."}, {TextFaltaHoraFinalCRM, "Falta la hora final."},
            {TextFaltaDataInicialCRM, "Falta la fecha de inicio."}, {TextFaltaDataFinalCRM, "Falta la fecha final."},
            {TextFiNoPosteriorCRM, "El final de la tarea debe ser posterior a su inicio."},
            {TextFaltaTareaCRM, "Falta el tipo de tarea."}, {TextFaltaDestinatariCRM, "Falta el tipo de destinatario."},
            {TextFaltaStatusCRM, "Falta el estado de la tarea."},
            {TextMassaDiesCRM, "Una tarea no puede durar más de 31 días."},
            {TextForaExerciciCRM, "La fecha está fuera de los ejercicios de la agenda."}};
        MostraMissatge(TextIdiomaOReserva(r.Missatge, QString::fromUtf8(reserves.value(r.Missatge, ""))), mtWarning, mbOK,
                       0, TextIdiomaOReserva(37000, QStringLiteral("Contactos")), bdAceptar);
        // The validator names the field at fault and the cursor goes there. A name not listed
        // below ends at the status combo, so a new name has to be added to the chain.
        QWidget* focus = nullptr;
        if (r.Camp == QStringLiteral("HoraI"))
            focus = hi;
        else if (r.Camp == QStringLiteral("HoraF"))
            focus = hf;
        else if (r.Camp == QStringLiteral("FechaI"))
            focus = fi;
        else if (r.Camp == QStringLiteral("FechaF"))
            focus = ff;
        else if (r.Camp == QStringLiteral("Tarea"))
            focus = ComboTarea;
        else if (r.Camp == QStringLiteral("TipoDestinatario"))
            focus = ComboDestinatario;
        else
            focus = ComboStatus;
        if (focus && focus->isVisible() && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

bool TKDCRMF::ComprovaRegistre()
{
    if (!TZ72MANTRF::ComprovaRegistre())
        return false;
    if (!Manteniment_ValidaRegistre(true))
        return false;
    // Only the number of the chosen addressee kind is kept: one typed under another kind before
    // the kind changed is not saved with the task.
    const QString desti = ComboDestinatario->currentIndex() >= 0 ? ComboDestinatario->ValorFitxer().trimmed() : QString();
    const struct { const char* camp; const char* lletra; } numeros[] = {
        {"NUM_PRO", "P"}, {"NUM_VEN", "V"}, {"NUM_PCL", "L"}, {"NUM_CLI", "C"}};
    // With C chosen, NUM_CLI is kept and a number left in NUM_PRO is cleared. With no kind chosen
    // the letter is empty, matches none of the four, and all of them are cleared.
    for (const auto& n : numeros)
        if (tZ72Edit* e = Camp(n.camp); e && desti != QLatin1String(n.lletra) && !e->text().trimmed().isEmpty())
            e->clear();
    return true;
}

void TKDCRMF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    fCamps.CarregaIdioma();
    setWindowTitle(QStringLiteral("Contactos"));
    if (TitolFitxer) {
        TitolFitxer->setText(TextIdiomaOReserva(7350, QStringLiteral("Contactos y tareas CRM")));
        TitolFitxer->adjustSize();
    }
    if (LabelCodi)
        LabelCodi->SetCaption(QString::fromUtf8("&Número"));
    if (LabelDescrip)
        LabelDescrip->SetCaption(QStringLiteral("&Asunto"));
}

void TKDCRMF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    AjustaPanellPrincipal(PanellPrincipal, MarcGeneral);
}

void TKDCRMF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72MANTRF::PreparaModificacions(parModificacions);
    PreparaBotonsAgenda(parModificacions);
}

void TKDCRMF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TZ72MANTRF::AplicaModificacions(parModificacions);
    if (Pagines && Pagines->EsPaginaPlanner()) {
        PosaDretsLlista(true);
        PosaDretsLlista(false);
    }
    if (PageControl->currentWidget() == Mant) {
        // Another user's task is typed into only with the full right over his tasks.
        const bool w = fEstat == etBuit || (Dades() && Dades()->PotModificarActual() && TeDretModificar());
        const bool corr = EsTascaCorrespondencia();
        // All enabling and showing is worked out in one place from the right, the correspondence
        // case and the two combo positions; the lines below only carry it out. It uses the current
        // indexes, so it must run after the combos have their values.
        const tKDEditorsTascaCRM e = EditorsTascaCRM(w, corr, ComboTarea->currentIndex(),
                                                     ComboDestinatario->currentIndex(), IndexDestinatariPCL);
        auto posa = [this](const char* nom, bool actiu) {
            if (QWidget* c = findChild<QWidget*>(QLatin1String(nom)))
                c->setEnabled(actiu);
        };
        ComboTarea->setEnabled(e.Tarea);
        ComboDestinatario->setEnabled(e.TipoDestinatario);
        ComboStatus->setEnabled(e.Status);
        Detalle->setEnabled(e.Detalle);
        if (Descrip)
            Descrip->setEnabled(e.Asunto);
        posa("NUM_PRO", e.NumPRO);
        posa("NUM_VEN", e.NumVEN);
        // The second test is needed when prospects are not in use: their index is then -1, the
        // same as a combo with no choice, and the field would pass for the chosen one.
        posa("NUM_PCL", e.NumPCL && IndexDestinatariPCL >= 0);
        posa("NUM_CLI", e.NumCLI);
        posa("FECHA_I", e.FechaI);
        posa("HORA_I", e.HoraI);
        posa("FECHA_F", e.FechaF);
        posa("HORA_F", e.HoraF);
        ComboTarea->setVisible(e.TareaVisible);
        TareaCorrespondencia->setVisible(e.TareaCorrespondenciaVisible);
        Detalle->setVisible(e.DetalleVisible);
        // The memo and the correspondence panel share one rectangle, so exactly one of them is
        // shown; the two kind controls and the two end times are paired in the same way.
        PanelDetalleCorrespondencia->setVisible(!e.DetalleVisible);
        if (tZ72Edit* hf = Camp("HORA_F"))
            hf->setVisible(e.HoraFVisible);
        if (HoraFCorrespondencia) {
            HoraFCorrespondencia->setVisible(!e.HoraFVisible);
            // The separators are removed and put back, so "10:30" and "1030" both show as 10:30. A
            // text that does not come to four characters is shown without a colon.
            const QString h = Camp("HORA_F") ? Camp("HORA_F")->text().trimmed().remove(u':') : QString();
            HoraFCorrespondencia->setText(h.size() == 4 ? h.left(2) + u':' + h.mid(2) : h);
        }
    }
}

void TKDCRMF::PosaTotEnBlanc()
{
    TZ72MANTRF::PosaTotEnBlanc();
    // The change of user comes before the labels are hidden, so a blank window no longer refers to
    // the owner of the last task. During a sequential search the table's filter is left alone,
    // because resetting it would replace the condition being searched with.
    Manteniment_Usuari = Usuari();
    // Back on the user's own tasks (a task of another user may have been reached by its number).
    if (tKDCRTMF_B* b = Dades(); b && !BuscantSequencial)
        b->TornaAlFiltrePropi();
    if (LabelUsuari)
        LabelUsuari->hide();
    if (LabelNomUsuari)
        LabelNomUsuari->hide();
}

void TKDCRMF::NotificacioLecturaRegistre()
{
    TZ72MANTRF::NotificacioLecturaRegistre();
    RefrescaBotonsSegonsPosicio();
    // Set before MostraUsuariTasca, which reads it to decide whether the owner's name is shown.
    // With no owner in the row the previous value stays.
    if (tKDCRTMF_B* b = Dades(); b && !b->UsuariActual().isEmpty())
        Manteniment_Usuari = b->UsuariActual();
    MostraUsuariTasca();
    // A correspondence task shows the sending it was written for (its number is the task's).
    if (FrameDetalleCorrespondenciaMant && EsTascaCorrespondencia())
        FrameDetalleCorrespondenciaMant->MostraCRM(Codi->TextSenseFormat().trimmed().toInt(), &Principal().ConnexioEmpresa());
    // An unassigned task has no times either.
    tZ72Edit* fi = Camp("FECHA_I");
    tZ72Edit* ff = Camp("FECHA_F");
    // Both dates have to be blank: a task with only one of them keeps its times. Only the editors
    // are cleared, not the row.
    if (fi && ff && fi->text().trimmed().isEmpty() && ff->text().trimmed().isEmpty())
        for (const char* nom : {"HORA_I", "HORA_F"})
            if (tZ72Edit* h = Camp(nom))
                h->clear();
}

void TKDCRMF::MostraUsuariTasca()
{
    if (!LabelUsuari || !LabelNomUsuari || !TitolFitxer)
        return;
    const QString codi = Manteniment_Usuari.trimmed();
    const bool altre = !codi.isEmpty() && codi != Usuari();
    LabelUsuari->setVisible(altre);
    LabelNomUsuari->setVisible(altre);
    if (!altre)
        return;
    QString nom;
    if (Pagines) {
        // Codes and names are parallel lists, so the position in one serves for the other. A code
        // that is not listed, or has no name, is shown alone in place of "code-name".
        const int i = int(Pagines->LlistaTotsUsuarisL.indexOf(codi));
        if (i >= 0)
            nom = Pagines->LlistaTotsUsuarisNom.value(i).trimmed();
    }
    LabelNomUsuari->setText(nom.isEmpty() ? codi : codi + QLatin1Char('-') + nom);
    // Under the title, both ending at its right edge; a name reaching into the frame keeps its
    // first letter.
    const QRect titol = TitolFitxer->geometry();
    const int y = titol.bottom() + 2;
    auto colocaNom = [&] {
        const int ample = LabelNomUsuari->fontMetrics().horizontalAdvance(LabelNomUsuari->text()) + 4;
        // QRect::right() is the last pixel inside, hence the + 1. A title starting at 300 and 200
        // wide ends at 499; a name 120 wide then starts at 380 and ends at 499 too.
        LabelNomUsuari->setGeometry(titol.right() + 1 - ample, y, ample, 18);
    };
    colocaNom();
    // Both must hold for a collision: the name starts to the left of the frame's right edge, and
    // the frame reaches down to the name's row. The text is then cut to one letter and placed
    // again, as its width has changed; the "Usuario:" label is placed afterwards because it hangs
    // from the name's left edge.
    if (MarcGeneral && LabelNomUsuari->x() < MarcGeneral->geometry().right() + 1
        && MarcGeneral->geometry().bottom() >= y && LabelNomUsuari->text().size() > 1) {
        LabelNomUsuari->setText(LabelNomUsuari->text().left(1));
        colocaNom();
    }
    const int ampleU = LabelUsuari->fontMetrics().horizontalAdvance(LabelUsuari->text()) + 6;
    LabelUsuari->setGeometry(LabelNomUsuari->x() - ampleU, y, ampleU, 18);
    LabelUsuari->raise();
    LabelNomUsuari->raise();
}

void TKDCRMF::TornaAlCodi()
{
    // A window opened on a planner page stays there.
    const QString pagina = Opcions.ExisteixOpcio(QStringLiteral("PestanyaActual"))
                               ? Opcions.fBuscaValorOpcio(QStringLiteral("PestanyaActual")).toString()
                               : QStringLiteral("Mant");
    if (pagina != QStringLiteral("Mant") && NumeroPagina(PageControl->currentWidget()) > 0)
        return;
    TZ72MANTRF::TornaAlCodi();
}

void TKDCRMF::RepeteixTasca()
{
    tKDCRTMF_B* b = Dades();
    // Only a stored task with no changes under way can be repeated: the values come from the
    // table, not from the editors, and would miss what was typed and not yet saved.
    if (!b || !b->Taula || fEstat != etMostra)
        return;
    const QString numero = Text(b->Taula->FieldByName(QStringLiteral("X_NUMERO")));
    const QVariant fi = b->Taula->FieldByName(QStringLiteral("X_FECHA_F"));
    // The repetition window receives the task by these option names alone, so a key changed here
    // has to be changed where it is read.
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), QStringLiteral("Repetir tarea"));
    opcions.fPosaValorOpcio(QStringLiteral("NumeroContactoCRM"), numero);
    opcions.fPosaValorOpcio(QStringLiteral("Asunto"), Text(b->Taula->FieldByName(QStringLiteral("X_ASUNTO"))));
    // The repetition starts from the end date of the task (fi is the end here), or from the user's
    // working date when the task has none.
    opcions.fPosaValorOpcio(QStringLiteral("Fecha"),
                            FormataDataCurta(fi.toDate().isValid() ? fi.toDate() : Principal().DataUsuari().date()));
    if (MostraTractamentAmbOpcions(ClasseTractament<TKDCRRAF>(), OperacioContactesCRM, AjudaRepeticioTascaCRM,
                                   opcions) == 1) {
        // The copies are the user's tasks now: the table sees them.
        b->Taula->Refresh();
        // Reading the table again may leave it on another row, so it is put back on the task that
        // was repeated, the one the window still shows.
        b->Taula->Locate(QStringLiteral("X_NUMERO"), {numero.toLongLong()});
    }
}

bool TKDCRMF::MostraTasca(const QString& parNumero)
{
    // As the user does: the number typed in the code field, then Enter.
    Codi->setFocus(Qt::OtherFocusReason);
    Codi->setText(parNumero.trimmed());
    CodiKeyDown(Qt::Key_Return);
    // The key handler's answer does not say whether a task was found, so success is judged by its
    // effect: a task is on show and its number is the one asked for.
    return fEstat == etMostra && Text(Codi->text()) == parNumero.trimmed();
}

void MostraContactesCRM()
{
    ObreFinestraMDI(KDCRMF, OperacioContactesCRM);
}

bool TKDCRMF::Manteniment_MostraPestanya(const QString& parNumero, const QString& parUsuario)
{
    // Noted before the page changes, while the planner the user came from is still current. Coming
    // from the maintenance page it is 0, meaning no page to go back to.
    Manteniment_BotoINTHadeTornarAPlanneralaPestanya = NumeroPagina(PageControl->currentWidget());
    if (parNumero.trimmed().isEmpty() || !Dades())
        return false;
    // Another user's task: only with the right to see it (changing it needs the full right).
    const QString usuari = parUsuario.trimmed().isEmpty() ? Dades()->Agenda().UsuariTasca(parNumero) : parUsuario.trimmed();
    // An owner that could not be found is not refused here; such a number fails further on, when
    // MostraTasca does not find it.
    if (!usuari.isEmpty() && !Dades()->Agenda().PotVeureTasca(usuari))
        return false;
    if (PageControl->currentWidget() != Mant)
        PageControl->setCurrentWidget(Mant);
    // The change can be refused by PageControlChanging, so the page reached is checked before
    // anything is typed into the code field.
    if (PageControl->currentWidget() != Mant)
        return false;
    if (!MostraTasca(parNumero))
        return false;
    Manteniment_Usuari = Dades()->UsuariActual();
    RefrescaBotonsSegonsPosicio();
    return true;
}

void TKDCRMF::KDMostraContacteCRM(int parNumero, const QString& parUsuario)
{
    if (NivellAccesOperacio(OperacioContactesCRM) == AcNingun)
        return;
    NetejaFinestresTancades();
    // A report-definition form in front (the one a preview's go-to came from) is closed first.
    if (QWidget* activa = QApplication::activeWindow();
        activa && qstrcmp(activa->metaObject()->className(), "TZ72LISRF") == 0)
        activa->close();
    tZ72Opcions opcions;
    // ObraTaules reads this option to open on the maintenance page instead of the day page.
    opcions.fPosaValorOpcio(QStringLiteral("ActivarPestanayaManteniment"), QStringLiteral("S"));
    ObreFinestraMDIAmbOpcions(KDCRMF, OperacioContactesCRM, opcions);
    // Without access to the window it is on its way out: no task is shown.
    if (!KDCRMF || parNumero <= 0 || NivellAccesOperacio(DretFinestraContactesCRM) == AcNingun)
        return;
    try {
        if (!KDCRMF->Manteniment_MostraPestanya(QString::number(parNumero), parUsuario))
            MostraMissatge(QString::fromUtf8("No se puede mostrar la tarea %1.").arg(parNumero), mtInformation, mbOK, 0,
                           QStringLiteral("Contactos"), bdAceptar);
    } catch (...) {
        // Positioning the window never ends the caller.
    }
}

void TKDCRMF::BotoConfigClick()
{
    if (!Pagines || !Pagines->EsPaginaAltresUsuaris()) {
        TZ72MANTRF::BotoConfigClick();
        return;
    }
    const QString jo = Usuari();
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("UsuariActiu"), jo);
    opcions.fPosaValorOpcio(QStringLiteral("LlistaTotsUsuarisL"), Pagines->LlistaTotsUsuarisL);
    opcions.fPosaValorOpcio(QStringLiteral("LlistaTotsUsuarisNom"), Pagines->LlistaTotsUsuarisNom);
    opcions.fPosaValorOpcio(QStringLiteral("LlistaActiusUsuarisL"), Pagines->LlistaActiusUsuarisL);
    opcions.fPosaValorOpcio(QStringLiteral("FiltreAltresUsuaris"), TextFiltreAltresUsuarisCRM(Pagines->LlistaActiusUsuarisL));
    // The stored filter is read again before the dialog opens, so the dialog starts from what is
    // saved and not from what the pages were last given.
    Pagines->SetFiltreTasques(FiltreTasquesCRM(Principal(), jo));
    opcions.fPosaValorOpcio(QStringLiteral("FiltreTasques"), Pagines->FiltreTasques());
    if (MostraFinestraModalAmbOpcions<TKDCRCFF>(OperacioContactesCRM, opcions) != mrOk)
        return;
    AplicaFiltreUsuarisConfigCRM(Principal(), jo, opcions.fBuscaValorOpcio(QStringLiteral("FiltreAltresUsuaris")).toString(),
                                 Pagines->LlistaTotsUsuarisL);
    const QString filtre = NetejaFiltreTasquesCRM(opcions.fBuscaValorOpcio(QStringLiteral("FiltreTasques")).toString());
    // Receives the new filter and the one in force, so SetFiltreTasques has to come after it: the
    // other way round both would be the same and the change could not be seen.
    AplicaFiltreTasquesConfigCRM(Principal(), jo, filtre, Pagines->FiltreTasques());
    Pagines->SetFiltreTasques(filtre);
    PageControlChange();
    Pagines->Recarrega();
}

void TKDCRMF::BotoSUPClick()
{
    if (!Pagines || !Pagines->EsPaginaPlanner()) {
        EsborraRegistreManteniment();
        return;
    }
    // The selected planner item first, else the selected wait-list entry.
    if (EsborraItemSeleccionat())
        RefrescaBotonsSegonsPosicio();
    else if (Pagines->SinAsignar->Seleccionat() >= 0)
        Pagines->EsborraEntrada(Pagines->SinAsignar);
    else if (Pagines->Pendientes->Seleccionat() >= 0)
        Pagines->EsborraEntrada(Pagines->Pendientes);
    RefrescaBotonsSegonsPosicio();
}

void TKDCRMF::ClicCapcaleraAgenda(tZ72DBPlanner* parPlanner, int parSeccio)
{
    if (!Pagines || !parPlanner || parPlanner != DBPlanner())
        return;
    // Only the week page and the other users' page react to their headers; the planner test above
    // discards a signal from one that is not the current page's.
    const int pagina = NumeroPagina(PageControl->currentWidget());
    if (pagina != 2 && pagina != 4)
        return;
    // The planner lets the focus go to the bar first, as the last-record button does.
    if (parPlanner->hasFocus() && BotoFIN->isEnabled())
        BotoFINClick();
    // Section 0 is the leading edge, sections 1 to Posicions() are the columns, and anything
    // beyond is the trailing edge. Column data counts from 0, hence the parSeccio - 1 below.
    const int posicions = parPlanner->Posicions();
    const bool voraDavant = parSeccio == 0;
    const bool voraDarrere = parSeccio > posicions;
    if (pagina == 4) {
        if (voraDavant || voraDarrere) {
            // The previous or next user, as the keys - and + do, once the click is over.
            QMetaObject::invokeMethod(
                this,
                [f = QPointer<TKDCRMF>(this), sentit = voraDavant ? -1 : 1] {
                    // The window may have closed or changed page before the queued call arrives,
                    // so all of it is tested again through the QPointer.
                    if (f && f->Interaccio && f->Pagines && f->Pagines->EsPaginaAltresUsuaris())
                        f->Interaccio->CanviaUsuariActiu(sentit);
                },
                Qt::QueuedConnection);
            return;
        }
        if (Pagines->FixaUsuariActiuAltres(parPlanner->DBPlanner_UsuariActiu(parSeccio - 1)))
            RefrescaBotonsSegonsPosicio();
        return;
    }
    if (voraDavant || voraDarrere) {
        Pagines->DesplacaIniciSetmana(voraDavant ? -1 : 1);
        RefrescaBotonsSegonsPosicio();
        return;
    }
    // A day of the week on the day page.
    const QDate dia = parPlanner->LlegeixDay().addDays(parSeccio - 1);
    QWidget* diaria = PageControl->findChild<QWidget*>(QStringLiteral("ListaDiaria"));
    if (!diaria)
        return;
    PageControl->setCurrentWidget(diaria);
    if (PageControl->currentWidget() != diaria)
        return;
    Pagines->FixaData(dia);
    RefrescaBotonsSegonsPosicio();
}

void TKDCRMF::MostraIndicadorItemsOcults(tZ72DBPlanner* parPlanner, bool parAmunt, bool parVisible)
{
    QLabel* fletxa = Pagines ? Pagines->IndicadorItemsOcults(parPlanner, parAmunt) : nullptr;
    if (!fletxa || !fletxa->parentWidget())
        return;
    if (parVisible) {
        // At the side bar's left, clear of the hours: the upper one in the header's corner, 19
        // pixels above its bottom; the lower one at the foot of the rows shown.
        const QWidget* vista = fletxa->parentWidget();
        const int x = 2;
        // With a header 40 high the upper arrow goes at 21. With a view 400 high and an arrow of
        // 16, the lower one goes at 381, three pixels clear of the bottom.
        const int y = parAmunt ? parPlanner->AltCapcalera() - 19 : vista->height() - fletxa->height() - 3;
        fletxa->move(x, y);
        fletxa->raise();
    }
    fletxa->setVisible(parVisible);
}

bool TKDCRMF::AcceptaDeixarPlanner(tZ72DBPlanner* parPlanner, const QMimeData* parDades, const QPoint& parPunt) const
{
    int posicio = -1;
    QDateTime inici;
    if (!Pagines || !parPlanner->CelaA(parPunt, posicio, inici))
        return false;
    // A drag from the legend carries the number of a kind, turned here into its letter for the
    // check against the task filter. A drag from a waiting list leaves the letter null, and any
    // other content is refused.
    QChar lletra;
    if (parDades->hasFormat(QLatin1String(MimeTipusTascaCRM)))
        lletra = LletraTascaLlegendaCRM(tCRMtareas(parDades->data(QLatin1String(MimeTipusTascaCRM)).toInt()));
    else if (!parDades->hasFormat(QLatin1String(MimeLlistaCRM)))
        return false;
    const bool altres = parPlanner->Mode() == tModePlanner::Usuaris;
    return AcceptaDeixarAgendaCRM(inici.date(), Pagines->Exercici, lletra, Pagines->FiltreTasques(), altres,
                                  parPlanner->DBPlanner_UsuariActiu(posicio), Usuari(),
                                  NivellAccesOperacio(DretTasquesAltresUsuarisCRM) == AcTotal);
}

void TKDCRMF::DeixaAlPlanner(tZ72DBPlanner* parPlanner, const QMimeData* parDades, const QPoint& parPunt)
{
    int posicio = -1;
    QDateTime inici;
    if (!Pagines || !parPlanner->CelaA(parPunt, posicio, inici))
        return;
    // Only the planner with one column per user names a user. On the others it is empty, and the
    // task is written without naming a new owner.
    const QString usuari = parPlanner->Mode() == tModePlanner::Usuaris ? parPlanner->DBPlanner_UsuariActiu(posicio) : QString();
    if (parDades->hasFormat(QLatin1String(MimeTipusTascaCRM))) {
        CreaTascaDesDeLlegenda(tCRMtareas(parDades->data(QLatin1String(MimeTipusTascaCRM)).toInt()), inici, usuari);
        return;
    }
    const QString font = QString::fromUtf8(parDades->data(QLatin1String(MimeLlistaCRM)));
    // The text dragged is a letter for the list, one separator character and the task's key: "P",
    // a separator and "125" look for row 125 of the pending list. Any other first letter means the
    // unassigned list.
    tKDLlistaEsperaCRM* llista = font.startsWith(u'P') ? Pagines->Pendientes : Pagines->SinAsignar;
    const int i = llista->FilaDe(font.mid(2));
    // The list may have been reloaded during the drag and the task gone from it; then nothing is
    // written.
    if (i < 0 || !parPlanner->Escriptura)
        return;
    // The task keeps its length; an undated one takes one slot.
    tKDPlannerItem it = llista->Entrades[i];
    // A task from 9:00 to 10:30 lasts 5400 seconds, so dropped at 14:00 it ends at 15:30. One
    // without dates, or whose end is not after its start, takes a slot: an interval of 15 gives
    // 900 seconds.
    qint64 durada = it.ItemRealStartTime.isValid() && it.ItemRealEndTime.isValid()
                        ? it.ItemRealStartTime.secsTo(it.ItemRealEndTime)
                        : 0;
    if (durada <= 0)
        durada = qint64(parPlanner->Interval()) * 60;
    if (parPlanner->Escriptura->EscriuItem(parPlanner->Context, it, inici, inici.addSecs(durada), usuari))
        Pagines->Recarrega();
    parPlanner->setFocus(Qt::OtherFocusReason);
}

bool TKDCRMF::CreaTascaDesDeLlegenda(tCRMtareas parTipus, const QDateTime& parInici, const QString& parUsuari)
{
    const int pagina = NumeroPagina(PageControl->currentWidget());
    if (PageControl->currentWidget() != Mant)
        PageControl->setCurrentWidget(Mant);
    if (PageControl->currentWidget() != Mant)
        return false;
    // The same steps as a user beginning a task: a blank number and Enter, which reaches Alta and
    // its automatic numbering. Without full right CodiKeyDown drops the Enter, the state does not
    // become etAlta, and the method returns false with nothing created.
    Codi->setFocus(Qt::OtherFocusReason);
    Codi->clear();
    CodiKeyDown(Qt::Key_Return);
    if (fEstat != etAlta)
        return false;
    // Noted only once the new task exists, so a refused creation does not leave a page to return
    // to.
    Manteniment_BotoINTHadeTornarAPlanneralaPestanya = pagina;
    if (!parUsuari.trimmed().isEmpty()) {
        Manteniment_Usuari = parUsuari.trimmed();
        if (tZ72Edit* u = Camp("USUARIO"))
            u->setText(Manteniment_Usuari);
    }
    ComboTarea->setCurrentIndex(IndexComboTascaCRM(parTipus));
    // The end is one agenda interval after the start and carries its own date: 23:45 plus 30
    // minutes is 00:15 of the next day, so the start date cannot be reused for it.
    const QDateTime fi = parInici.addSecs(qint64(DonaIntervalCRM(Principal())) * 60);
    Camp("FECHA_I")->setText(parInici.date().toString(QStringLiteral("dd/MM/yy")));
    Camp("HORA_I")->setText(parInici.time().toString(QStringLiteral("HH:mm")));
    // A mail task is given no end, and both fields are emptied in case something had been proposed
    // in them.
    if (parTipus == ttarea_Correo) {
        Camp("FECHA_F")->clear();
        Camp("HORA_F")->clear();
    } else {
        Camp("FECHA_F")->setText(fi.date().toString(QStringLiteral("dd/MM/yy")));
        Camp("HORA_F")->setText(fi.time().toString(QStringLiteral("HH:mm")));
    }
    ComboStatus->setCurrentIndex(0);
    // The kind decides whether an addressee can be given, so the fields are refreshed before the
    // combo's enabled state is read, and once more after the customer is proposed, to open its
    // number field.
    RefrescaBotonsSegonsPosicio();
    if (ComboDestinatario->isEnabled() && parTipus != ttarea_Ausente)
        ComboDestinatario->setCurrentIndex(IndexDestinatariCLI);
    RefrescaBotonsSegonsPosicio();
    ComboTarea->setFocus(Qt::OtherFocusReason);
    return true;
}

void TKDCRMF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // The planner interaction has first choice of each key. Further down, setting Key to 0 marks
    // it as used, since the parameter is a reference the caller can read back.
    if (Interaccio && Interaccio->Tecla(Key, Shift))
        return;
    // N and A act as shortcuts only when pressed alone on a planner page; with Shift, Ctrl or Alt,
    // or on the maintenance page, they go on to the base class.
    const bool senseModificador = !(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (Pagines && Pagines->EsPaginaPlanner() && senseModificador) {
        tKDLlistaEsperaCRM* llista = Key == Qt::Key_N ? Pagines->SinAsignar : Key == Qt::Key_A ? Pagines->Pendientes : nullptr;
        if (llista) {
            Key = 0;
            if (llista->count() > 0) {
                llista->setFocus(Qt::OtherFocusReason);
                llista->setCurrentRow(0);
            } else if (BotoINT->isEnabled()) {
                // An empty list passes the focus on.
                BotoINT->setFocus(Qt::OtherFocusReason);
            }
            return;
        }
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            // The pending list is asked first, so it wins if both lists have a selection. With
            // none selected, Enter continues to the base class.
            for (tKDLlistaEsperaCRM* l : {Pagines->Pendientes, Pagines->SinAsignar})
                if (l->Seleccionat() >= 0) {
                    Key = 0;
                    // Copied and not referenced, because opening the task changes the page, and
                    // the entry must stay valid whatever happens to the list meanwhile.
                    const tKDPlannerItem it = l->Entrades[l->Seleccionat()];
                    Manteniment_MostraPestanya(it.DBKey, ObteUsuario_DeItem(it));
                    return;
                }
        }
    }
    TZ72MANTRF::FormKeyDown(Key, Shift);
}
