/*
 * Runs the task maintenance of the contacts window: a back end over the KDCRM table and the form
 * that edits one task at a time. The form's editors are tied to table fields by name, and the back
 * end adds its own rules around the base class's moves, inserts, writes and deletes. Browsing is
 * held to the user's own tasks by a filter, while a task of another user is reached only by its
 * number and by right. Each successful write or delete raises the owner's change counter, and
 * inserts and updates also have the task's alarm looked at again. The form must set its back end
 * before it builds the agenda pages, because both share the back end's agenda object.
 */
#include "KD.Operacions.Contactes.Tasques.h"

#include "KD.Operacions.Contactes.Pagines.h"

#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.KDCRRAF.h"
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
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Dates.h"
#include "Z72.Util.Exception.h"

// The window opened by MostraContactesCRM, which hands this pointer to ObreFinestraMDI; it can be
// null, so it is tested before use.
TKDCRTMF* KDCRTMF = nullptr;

namespace {

constexpr TColor kColor = 0xEA7500;
// Serves as the tag of Boto2LinA while that button repeats a task; the click handler reads the tag
// to choose between this action and the base one.
constexpr int kOperacioRepetir = 27210;

// Dereferences the main thread's data without a test, so it must exist before any code here runs.
tZ72DadesDeThread& Principal() { return *GLOB().ThreadPrincipal; }

QString Usuari() { return Principal().LUsuari().trimmed(); }

// A null field, an empty one and one of blanks only all come out as an empty string, so the
// callers need a single isEmpty test.
QString Text(const QVariant& v) { return v.toString().trimmed(); }

}  // namespace

// The agenda object asks for rights through OnDret, so the form and its agenda pages are judged by
// the same NivellAccesOperacio levels.
tKDCRTMF_B::tKDCRTMF_B(QObject* aOwner) : TZ72MANTRF_B(aOwner)
{
    NomTaula = QStringLiteral("KDCRM");
    fAgenda = new tKDCRMF_B(Principal(), this);
    fAgenda->OnDret = [](int parOperacio) { return NivellAccesOperacio(parOperacio); };
}

tKDCRTMF_B::~tKDCRTMF_B() = default;

// Gives the WHERE condition in brackets, so that it can be joined to another with AND. It is empty
// while fTotsElsUsuaris is set, which Moure does for the length of a search by number.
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
    fAgenda->TancaQueryCRM();
    TZ72MANTRF_B::TancaTaules();
}

// An empty result means either no record or a task without an owner. Eof and Bof are true together
// only when the set has no rows; one alone just means that the cursor is at an end.
QString tKDCRTMF_B::UsuariActual() const
{
    if (!Taula || (Taula->Eof() && Taula->Bof()))
        return {};
    return Text(Taula->FieldByName(QStringLiteral("X_USUARIO")));
}

// Without an owner there is nobody's right to ask about, so no record and an ownerless task both
// count as modifiable.
bool tKDCRTMF_B::PotModificarActual() const
{
    const QString u = UsuariActual();
    return u.isEmpty() || fAgenda->PotModificarTasca(u);
}

// Puts the user's own filter back and looks for the own task nearest in number to the one shown.
// With own tasks 100, 115 and 130 and another user's 120 on screen, next stops at 130 and previous
// at 115. The first match is the nearest only because the rows are walked in number order. Without
// a match it returns false and the editors are not reloaded.
bool tKDCRTMF_B::TornaAlsPropis(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj)
{
    // Read before the Refresh, since the row of the other user's task drops out of the set once
    // the own filter applies.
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
    // The owner is looked up before the move, so a task that the user may not see is refused
    // before any editor is loaded. A number with no owner found goes on to the base search, which
    // decides the result.
    if (parMoviment == t40MRM_BuscarCodi) {
        // A task of any user is reached by its number, when the user may see it.
        auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
        const QString numero = codi ? codi->TextSenseFormat().trimmed() : QString();
        const QString propietari = fAgenda->UsuariTasca(numero);
        if (!propietari.isEmpty() && !fAgenda->PotVeureTasca(propietari))
            return false;
        // The flag and the cleared filter go together: with the flag set, a call to
        // FiltrePerDefecte during the base search gives no condition either.
        fTotsElsUsuaris = true;
        const QString filtre = Taula->Q8CustomWhere;
        Taula->Q8CustomWhere.clear();
        bool ok = false;
        try {
            // If the base search throws, the flag and the earlier filter are restored before the
            // exception goes on; otherwise later moves would run over every user's tasks.
            ok = TZ72MANTRF_B::Moure(parMoviment, parLlistaObj);
        } catch (...) {
            fTotsElsUsuaris = false;
            Taula->Q8CustomWhere = filtre;
            throw;
        }
        fTotsElsUsuaris = false;
        // The own filter is set again but the table is not refreshed here, so the task just found
        // stays current. That is how the current row can belong to another user when the next or
        // previous move comes.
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
        // The contains test keeps the condition from being added twice. The brackets around the
        // search matter when it holds an OR: A OR B becomes (A OR B) AND own, whereas without them
        // the own condition would bind to B alone.
        if (!propis.isEmpty() && !Taula->Q8CustomWhere.contains(propis)) {
            Taula->Q8CustomWhere = Taula->Q8CustomWhere.isEmpty()
                                       ? propis
                                       : QStringLiteral("(") + Taula->Q8CustomWhere + QStringLiteral(") AND ") + propis;
            Taula->Refresh();
            Taula->First();
            // The narrowed search can be left without rows even though the base one succeeded;
            // that counts as a failed search.
            if (Taula->Eof())
                return false;
            CarregaEditorsDeCampsTaula(parLlistaObj);
            PrenRegistreMostrat();
        }
    }
    return ok;
}

// Inserts in two steps: the base class creates the record, with a number drawn by the agenda when
// the code is empty or with the typed one after a range check, and then the fields left blank are
// completed in a second write.
bool tKDCRTMF_B::Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
                      tZ72BDError& parTipusError)
{
    auto* codi = qobject_cast<tZ72Edit*>(BuscaEditorCodi(parLlistaObj));
    bool ok = false;
    if (codi && codi->TextSenseFormat().trimmed().isEmpty()) {
        ok = fAgenda->AltaNumeroAutomatic(
            [&](qint64 n) {
                // Each number tried is put in the editor first, because the base insert takes its
                // values from the editors. The outcome goes back as an error code.
                codi->setText(QString::number(n));
                tZ72BDError e = bdErr_No;
                if (TZ72MANTRF_B::Alta(parLlistaObj, false, parCampError, e))
                    return bdErr_No;
                // A failure for which the base gave no error is turned into bdErr_Otro; returned
                // as bdErr_No it would pass for a successful insert.
                return e == bdErr_No ? bdErr_Otro : e;
            },
            parTipusError, parCampError);
        // When the numbers are exhausted the last one tried is removed from the editor, which was
        // empty when the user began.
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
    // Defaults go only into blank fields, so an owner, status or kind already written by the
    // insert is kept. The date and hour stamp further down is set in every case.
    if (Text(Taula->FieldByName(QStringLiteral("X_USUARIO"))).isEmpty())
        Taula->SetFieldByName(QStringLiteral("X_USUARIO"), Usuari());
    if (Text(Taula->FieldByName(QStringLiteral("X_STATUS"))).isEmpty())
        Taula->SetFieldByName(QStringLiteral("X_STATUS"), QStringLiteral("P"));
    if (Text(Taula->FieldByName(QStringLiteral("X_TAREA"))).isEmpty())
        Taula->SetFieldByName(QStringLiteral("X_TAREA"), QStringLiteral("V"));
    QDateTime ara;
    QString hora;
    DonaDataHoraActualCRM(ara, hora);
    Taula->SetFieldByName(QStringLiteral("X_FECHA_R"), ara.date());
    Taula->SetFieldByName(QStringLiteral("X_HORA_R"), hora);
    Taula->Post();
    // The editors are loaded again after the Post so that they show the defaults and not the
    // blanks the user left.
    CarregaEditorsDeCampsTaula(parLlistaObj);
    PrenRegistreMostrat();
    // A new task has no earlier owner, hence the empty last argument.
    DespresEscriptura(Text(Taula->FieldByName(QStringLiteral("X_NUMERO"))), Usuari(), QString());
    return true;
}

bool tKDCRTMF_B::Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError)
{
    // Taken before the base write, which can change the owner through the USUARIO editor. The
    // right is judged on this earlier owner, and it is also needed afterwards to raise that user's
    // counter.
    const QString anterior = UsuariActual();
    if (!anterior.isEmpty() && !fAgenda->PotModificarTasca(anterior)) {
        parTipusError = bdErr_Otro;
        MissatgeError = QString::fromUtf8("No tiene acceso para modificar las tareas de otros usuarios.");
        return false;
    }
    if (Taula->State() != dsEdit && Taula->State() != dsInsert)
        Taula->Edit();
    QDateTime ara;
    QString hora;
    DonaDataHoraActualCRM(ara, hora);
    // The stamp is set before the base write so that it is saved with the same record; the table
    // has to be in an edit state by then.
    Taula->SetFieldByName(QStringLiteral("X_FECHA_R"), ara.date());
    Taula->SetFieldByName(QStringLiteral("X_HORA_R"), hora);
    if (!TZ72MANTRF_B::Grava(parLlistaObj, parTipusError, parCampError))
        return false;
    // UsuariActual is asked again and now gives the saved owner. A task passed from ANNA to PERE
    // therefore raises both counters, and one that stays with ANNA raises hers once.
    DespresEscriptura(Text(Taula->FieldByName(QStringLiteral("X_NUMERO"))), UsuariActual(), anterior);
    return true;
}

// A refusal is raised as an exception carrying its text, while false is left for a delete that the
// base class did not carry out.
bool tKDCRTMF_B::Esborra()
{
    // Must be read before the delete, as afterwards the cursor no longer stands on the deleted
    // task.
    const QString usuari = UsuariActual();
    if (!usuari.isEmpty() && !fAgenda->PotModificarTasca(usuari))
        throw Exception(QString::fromUtf8("No tiene acceso para borrar las tareas de otros usuarios."));
    const bool ok = TZ72MANTRF_B::Esborra();
    if (ok && !usuari.isEmpty())
        IncrementaContadorCRM(Principal(), usuari);
    return ok;
}

// To be called only after the write has succeeded. The counters are what tell an open agenda that
// its tasks have moved, so the user who loses a task needs the increment as much as the one who
// receives it.
void tKDCRTMF_B::DespresEscriptura(const QString& parNumero, const QString& parUsuari, const QString& parUsuariAnterior)
{
    if (!parUsuari.isEmpty())
        IncrementaContadorCRM(Principal(), parUsuari);
    if (!parUsuariAnterior.isEmpty() && parUsuariAnterior != parUsuari)
        IncrementaContadorCRM(Principal(), parUsuariAnterior);
    RevisaAlarmaTascaCRM(Principal(), parNumero);
}

TKDCRTMF::TKDCRTMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDCRTMF"));
    ColorMarcs = kColor;
    SetBackEnd(new tKDCRTMF_B(this));

    Codi->CampTaula = QStringLiteral("X_NUMERO");
    Codi->SetTipus(tNumericPositiu);
    // Nine digits give at most 999999999, which still fits the int that MostraContacteCRM takes.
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
    // Builds a combo from two lists matched by position: items holds the texts shown and valors
    // the values for the table field. Both need the same length and order, or a choice would store
    // another entry's letter.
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
    QStringList tasques{QStringLiteral("A. Ausencia"), QStringLiteral("D. Desplazamiento"), QStringLiteral("V. Visita"),
                        QString::fromUtf8("T. Teléfono"), QStringLiteral("C. Correo")};
    // Runs parallel to tasques, so every later addition is made to both lists.
    QStringList lletres{QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("V"), QStringLiteral("T"),
                        QStringLiteral("C")};
    QStringList noms;
    const QString definibles = CarregaTasquesDefiniblesCRM(Principal(), noms);
    // Stays at -1 for a definable kind that is not in use.
    IndexTascaDefinible1 = IndexTascaDefinible2 = IndexTascaDefinible3 = -1;
    for (int i = 0; i < definibles.size(); ++i) {
        // The definable kinds follow the five fixed ones. With definibles "13", kind 1 gets index
        // 5, kind 3 gets index 6, kind 2 keeps -1 and the other tasks come last at 7. Each digit
        // takes its name from the same position in noms, so that list must be at least as long.
        const int pos = int(tasques.size());
        if (definibles.at(i) == u'1')
            IndexTascaDefinible1 = pos;
        else if (definibles.at(i) == u'2')
            IndexTascaDefinible2 = pos;
        else
            IndexTascaDefinible3 = pos;
        tasques << QString(definibles.at(i)) + QStringLiteral(". ") + noms.at(i).trimmed();
        lletres << QString(definibles.at(i));
    }
    IndexTascaAltres = int(tasques.size());
    tasques << QStringLiteral("R. Otras Tareas");
    lletres << QStringLiteral("R");
    ComboTarea = combo("TAREA", "X_TAREA", xe, y, 220, tasques, lletres);
    fCamps.Etiqueta(p, QStringLiteral("LStatus"), 400, y + 3, 0, QStringLiteral("Estado"));
    ComboStatus = combo("STATUS", "X_STATUS", 480, y, 220,
                        {QStringLiteral("P. Pendiente"), QStringLiteral("V. Pendiente con Aviso"),
                         QStringLiteral("A. Anulado"), QStringLiteral("R. Realizado")},
                        {QStringLiteral("P"), QStringLiteral("V"), QStringLiteral("A"), QStringLiteral("R")});
    // The y += 30 inside an argument starts a new row, and calls passing plain y stay on it: from
    // 84 the dates go to 114, the addressee to 144, customer to 174, supplier to 204, user to 234
    // and the detail to 268. A field inserted here moves all the rows below it.
    fCamps.Afegeix(p, "FECHA_I", "X_FECHA_I", tData, 8, 0, 16, y += 30, xe, 100, 0, "Inicio");
    fCamps.Afegeix(p, "HORA_I", "X_HORA_I", tCaracter, 4, 0, 0, y, 260, 50, 0, QString());
    fCamps.Afegeix(p, "FECHA_F", "X_FECHA_F", tData, 8, 0, 400, y, 480, 100, 0, "Fin");
    fCamps.Afegeix(p, "HORA_F", "X_HORA_F", tCaracter, 4, 0, 0, y, 590, 50, 0, QString());
    fCamps.Etiqueta(p, QStringLiteral("LDestinatario"), 16, (y += 30) + 3, 0, QStringLiteral("Destinatario"));
    // No addressee is stored as one blank, not as an empty string. P already stands for the
    // supplier, so the pre-customer has L.
    ComboDestinatario = combo("TIP_DEST", "X_TIP_DEST", xe, y, 220,
                              {QStringLiteral("Ninguno"), QStringLiteral("Proveedor"), QStringLiteral("Vendedor"),
                               QStringLiteral("Precliente"), QStringLiteral("Cliente")},
                              {QStringLiteral(" "), QStringLiteral("P"), QStringLiteral("V"), QStringLiteral("L"),
                               QStringLiteral("C")});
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
    // The pages keep a reference to the agenda object, so they can be built only when the back end
    // is there to own it.
    if (Dades())
        Pagines = new tKDPaginesAgenda(PageControl, Dades()->Agenda());
}

// Null when there is no back end or it is of another class.
tKDCRTMF_B* TKDCRTMF::Dades() const { return qobject_cast<tKDCRTMF_B*>(BackEnd()); }

void TKDCRTMF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    if (auto* ultim = findChild<tZ72Edit*>(QStringLiteral("USUARIO")))
        PosaUltimControl(ultim);
    ColocaControls();
}

// The memo is added after the base class has gathered its controls, and the contains test keeps it
// from being listed twice if the list is loaded again.
void TKDCRTMF::CarregaLlistaObjectes()
{
    TZ72MANTRF::CarregaLlistaObjectes();
    if (Detalle && !vLlistaObj.contains(Detalle))
        vLlistaObj.append(Detalle);
}

void TKDCRTMF::ObraTaules()
{
    TZ72MANTRF::ObraTaules();
    TZ72MANTRF_B* b = BackEnd();
    if (!b || !b->Taula)
        return;
    // The window's own rights, and another user's task only with full right on it.
    auto drets = b->OnPotModificar;
    // The callback found here is copied and asked first, so this one can only narrow the rights. A
    // new record passes without the owner test, since the task on screen says nothing about the
    // one to be added.
    b->OnPotModificar = [this, drets](bool parAlta) {
        if (drets && !drets(parAlta))
            return false;
        return parAlta || Dades()->PotModificarActual();
    };
}

void TKDCRTMF::CarregaIdioma()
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

void TKDCRTMF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    AjustaPanellPrincipal(PanellPrincipal, MarcGeneral);
}

void TKDCRTMF::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72MANTRF::PreparaModificacions(parModificacions);
    if (PageControl->currentWidget() != Mant)
        return;
    // The button is offered only on the maintenance page. It is enabled while a task is shown, not
    // edited, and needs the right to change that task as well as at least AcNomesAlta, because
    // repeating a task adds new ones.
    tModificacions& b = parModificacions[tBoto2LinA];
    b.pVisible = true;
    b.pEnabled = fEstat == etMostra && fPosicio == poMRBotons && Dades() && Dades()->PotModificarActual()
                 && NivellAccesOperacio(OperacioContactesCRM) >= AcNomesAlta;
    b.pTag = 0;
}

void TKDCRTMF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TZ72MANTRF::AplicaModificacions(parModificacions);
    // Runs after the base class has applied its changes, so the repeat tag and captions are the
    // ones that remain. The tag test avoids setting and painting them again when they are already
    // in place.
    if (PageControl->currentWidget() == Mant && DonaTag(Boto2LinA) != kOperacioRepetir) {
        PosaTag(Boto2LinA, kOperacioRepetir);
        Boto2LinA->SetCaptionLlGran(QStringLiteral("R"));
        Boto2LinA->SetCaption2Lin(QStringLiteral("Repetir#Tarea"));
        Boto2LinA->setToolTip(QStringLiteral("Repetir la tarea"));
        Boto2LinA->update();
    }
}

void TKDCRTMF::Boto2LinAClick()
{
    // Any other tag means the button is doing its base class job at this moment.
    if (DonaTag(Boto2LinA) != kOperacioRepetir) {
        TZ72MANTRF::Boto2LinAClick();
        return;
    }
    tKDCRTMF_B* b = Dades();
    if (!b || !b->Taula || fEstat != etMostra)
        return;
    const QString numero = Text(b->Taula->FieldByName(QStringLiteral("X_NUMERO")));
    // The dialog is offered the task's end date; when that is empty or not valid it gets the
    // user's working date instead.
    const QVariant fi = b->Taula->FieldByName(QStringLiteral("X_FECHA_F"));
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), QStringLiteral("Repetir tarea"));
    opcions.fPosaValorOpcio(QStringLiteral("NumeroContactoCRM"), numero);
    opcions.fPosaValorOpcio(QStringLiteral("Asunto"), Text(b->Taula->FieldByName(QStringLiteral("X_ASUNTO"))));
    opcions.fPosaValorOpcio(QStringLiteral("Fecha"),
                            FormataDataCurta(fi.toDate().isValid() ? fi.toDate() : Principal().DataUsuari().date()));
    if (MostraTractamentAmbOpcions(ClasseTractament<TKDCRRAF>(), OperacioContactesCRM, AjudaRepeticioTascaCRM,
                                   opcions) == 1) {
        // The copies are the user's tasks now: the table sees them.
        b->Taula->Refresh();
        // The Refresh that brings in the copies can leave the cursor elsewhere, so the task that
        // was repeated is found again by the number read before the dialog opened.
        b->Taula->Locate(QStringLiteral("X_NUMERO"), {numero.toLongLong()});
    }
}

// Follows the same path as a number typed by the user, by filling the code editor and running
// CodiEnter. That call's outcome is read from the window: it must end up showing a record whose
// code is the one asked for.
bool TKDCRTMF::MostraTasca(const QString& parNumero)
{
    Codi->setText(parNumero.trimmed());
    CodiEnter();
    return fEstat == etMostra && Text(Codi->text()) == parNumero.trimmed();
}

void MostraContactesCRM()
{
    ObreFinestraMDI(KDCRTMF, OperacioContactesCRM);
}

// A task number of zero or less just opens the window. The message appears only when the window
// exists and could not show the task; parUsuari plays no part in the choice.
void MostraContacteCRM(int parTasca, const QString& parUsuari)
{
    Q_UNUSED(parUsuari);
    MostraContactesCRM();
    if (KDCRTMF && parTasca > 0 && !KDCRTMF->MostraTasca(QString::number(parTasca)))
        MostraMissatge(QString::fromUtf8("No se puede mostrar la tarea %1.").arg(parTasca), mtInformation, mbOK, 0,
                       QStringLiteral("Contactos"), bdAceptar);
}
