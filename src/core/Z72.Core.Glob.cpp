/*
 * Holds the one program-wide state and runs the protocol for opening, closing, creating and
 * deleting a company. Company work goes through the main thread's context, ThreadPrincipal, while
 * framework messages travel as Qt events to the main window and the registered MDI children. A
 * switch of company asks the children for permission, makes them close their tables, changes the
 * database, reloads the access rights and then tells them to open their tables again. Windows and
 * rights are reached through hooks, mostly with a default when unset. GLOB() works only while a
 * tZ72GLOBInstancia lives.
 */
#include "Z72.Core.Glob.h"

#include "Z72.Core.BDLock.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.SQL.h"
#include "Z72.Core.SenyalsTancament.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace {

// Borrowed pointer: the tZ72GLOBInstancia that sets it owns the object and clears it again on
// destruction.
tZ72GLOB* gGlob = nullptr;

// Same year and company as the context's open one, each filled with zeros to 4 characters.
bool EsEmpresaOberta(tZ72DadesDeThread& context, const QString& exercici, const QString& empresa)
{
    // Padding makes "1" and "0001" the same company. Longer text is not cut, so year "2019" does
    // not match "19", which becomes "0019". A blank text becomes "0000", which is why
    // EsborraEmpresa rules out blanks before calling.
    return exercici.trimmed().rightJustified(4, u'0') == context.Exercici().trimmed().rightJustified(4, u'0')
        && empresa.trimmed().rightJustified(4, u'0') == context.NumEmpresa().trimmed().rightJustified(4, u'0');
}

}  // namespace

// The number is carried in the event type itself: WM_ObraTaules (0x5F4, 1524) becomes type 2524,
// as QEvent::User is 1000, and Numero() subtracts it again.
tZ72MissatgeEvent::tZ72MissatgeEvent(int parNumero, const QVariant& parWParam, const QVariant& parLParam)
    : QEvent(Tipus(parNumero)), WParam(parWParam), LParam(parLParam)
{
}

tZ72GLOB::tZ72GLOB()
    : ThreadPrincipal(std::make_unique<tZ72DadesDeThread>()),
      LockUsuariPerThreadPrincipal(std::make_unique<tZ72BDLock>()),
      UltimWBTRAoWBEMPusataInformes(VariantNull()),
      UltimWBTRAusataInformes(VariantNull()),
      UltimWBEMPusataInformes(VariantNull())
{
}

// Defined here because the header only forward-declares tZ72BDLock, and unique_ptr needs the
// complete type to delete it. Members are destroyed in reverse order of declaration, so the user
// lock goes before ThreadPrincipal; keep that order in the class.
tZ72GLOB::~tZ72GLOB() = default;

QString tZ72GLOB::Programa() const { return ThreadPrincipal->Identitat().Programa; }
void tZ72GLOB::SetPrograma(const QString& valor)
{
    ThreadPrincipal->Identitat().Programa = valor;
    SetNomPrograma(valor);
}
QString tZ72GLOB::Programa2() const { return ThreadPrincipal->Identitat().Programa2; }
void tZ72GLOB::SetPrograma2(const QString& valor) { ThreadPrincipal->Identitat().Programa2 = valor; }
QString tZ72GLOB::Programa2B() const { return ThreadPrincipal->Identitat().Programa2B; }
void tZ72GLOB::SetPrograma2B(const QString& valor) { ThreadPrincipal->Identitat().Programa2B = valor; }
QString tZ72GLOB::RevisioProgramaAny() const { return ThreadPrincipal->Identitat().RevisioProgramaAny; }
void tZ72GLOB::SetRevisioProgramaAny(const QString& valor) { ThreadPrincipal->Identitat().RevisioProgramaAny = valor; }
void tZ72GLOB::SetOnInicialitzaDefinicioTaulesEmpresa(const tZ72HookTaulesEmpresa& hook)
{
    ThreadPrincipal->Identitat().HookTaulesEmpresa = hook;
}

bool tZ72GLOB::EsSupervisor() const
{
    // The group name counts as soon as CarregaDretsAcces stores it, even with no rights hook set.
    // Use EsSupervisorReal for anything that reaches beyond one company.
    return ThreadPrincipal->EsSupervisorReal() || NomGrupAcces == QLatin1String("Supervisor");
}
bool tZ72GLOB::EsSupervisorReal() const
{
    return ThreadPrincipal && ThreadPrincipal->EsSupervisorReal();
}
QString tZ72GLOB::LUsuari() const { return ThreadPrincipal->LUsuari(); }
QString tZ72GLOB::NomUsuari() const { return ThreadPrincipal->NomUsuari(); }
QDateTime tZ72GLOB::DataUsuari() const { return ThreadPrincipal->DataUsuari(); }
void tZ72GLOB::SetDataUsuari(const QDateTime& valor) { ThreadPrincipal->SetDataUsuari(valor); }

void tZ72GLOB::SetFinestraPreview(QObject* valor)
{
    fFinestraPreview = valor;
    // Posted rather than sent, so the main window reacts once control is back in the event loop.
    // It is posted for nullptr and for an unchanged window too.
    PostaMissatgePrincipal(WM_CanviFinestraPreview);
}

void tZ72GLOB::RegistraFillaMDI(QObject* parFilla)
{
    // Null and already registered children are ignored, so a child gets each company message once.
    if (parFilla && !FillesMDI().contains(parFilla))
        fFillesMDI.append(parFilla);
}

void tZ72GLOB::DesregistraFillaMDI(QObject* parFilla)
{
    // Also drops the entries whose child has been destroyed; FillesMDI merely skips those.
    fFillesMDI.removeIf([parFilla](const QPointer<QObject>& p) { return p.isNull() || p.data() == parFilla; });
}

// Returns a copy, so children may register or unregister while a caller loops over it. The
// pointers in it are plain ones and do not turn null when a child is destroyed.
QList<QObject*> tZ72GLOB::FillesMDI() const
{
    QList<QObject*> filles;
    for (const QPointer<QObject>& p : fFillesMDI)
        if (!p.isNull())
            filles.append(p.data());
    return filles;
}

qint64 tZ72GLOB::EnviaMissatgePrincipal(int parNumero, const QVariant& parWParam, const QVariant& parLParam)
{
    if (!fFinestraPrincipal)
        return 0;
    tZ72MissatgeEvent missatge(parNumero, parWParam, parLParam);
    // sendEvent runs the handler before returning and takes no ownership, so the event can live on
    // the stack and its Resultat can be read afterwards.
    QCoreApplication::sendEvent(fFinestraPrincipal.data(), &missatge);
    return missatge.Resultat;
}

void tZ72GLOB::PostaMissatgePrincipal(int parNumero, const QVariant& parWParam, const QVariant& parLParam)
{
    // postEvent takes ownership and deletes the event after delivery, hence the new. Resultat is
    // lost this way, so a message that needs an answer must go through EnviaMissatgePrincipal.
    if (fFinestraPrincipal)
        QCoreApplication::postEvent(fFinestraPrincipal.data(), new tZ72MissatgeEvent(parNumero, parWParam, parLParam));
}

namespace {

qint64 EnviaMissatgeFilla(QObject* filla, int numero)
{
    tZ72MissatgeEvent missatge(numero);
    QCoreApplication::sendEvent(filla, &missatge);
    // Stays 0 when the child does not handle the message. For WM_PotTancarTaules that counts as a
    // refusal, so a registered child has to answer it with a non-zero value.
    return missatge.Resultat;
}

}  // namespace

QString tZ72GLOB::RevisioPrograma() const
{
    const QStringList parts = DataCompilacioPrograma.split(u'/');
    // Missing parts count as 0, and the conversion to a number drops leading zeros: "03/01" gives
    // "0.1.3".
    const auto numero = [&parts](int i) { return QString::number(i < parts.size() ? TextAEnter(parts.at(i)) : 0); };
    return numero(2) + u'.' + numero(1) + u'.' + numero(0);
}

// Asks without closing anything, so a refusal leaves the company as it was. The first child that
// refuses ends the round and is brought to the front. Without a main window no child is asked and
// the answer is yes.
bool tZ72GLOB::PotTancarEmpresa()
{
    if (!fFinestraPrincipal)
        return true;
    for (QObject* filla : FillesMDI()) {
        if (EnviaMissatgeFilla(filla, WM_PotTancarTaules) == 0) {
            if (OnPortaAlDavant)
                OnPortaAlDavant(filla);
            return false;
        }
    }
    return true;
}

// Does not ask the children: a caller that must respect a refusal calls PotTancarEmpresa first, as
// ObraEmpresa does. Pass false when the caller reloads the rights itself afterwards.
void tZ72GLOB::TancaEmpresa(bool parRefrescaDretsAccesiBotons)
{
    if (fFinestraPreview) {
        delete fFinestraPreview.data();
        // The delete has already cleared the QPointer; this call is here for the
        // WM_CanviFinestraPreview it posts.
        SetFinestraPreview(nullptr);
    }
    if (ThreadPrincipal->ConnexioEmpresa().Connected()) {
        // The children close their tables while the connection is still open; TancaBDEmpresa must
        // come after them.
        for (QObject* filla : FillesMDI())
            EnviaMissatgeFilla(filla, WM_TancaTaules);
        ThreadPrincipal->TancaBDEmpresa();
    }
    if (parRefrescaDretsAccesiBotons)
        RefrescaDretsAccesiBotons(GrupAccesUsuari());
    // Looked at again because the messages sent above run their handlers at once, and a preview
    // may be open by now.
    if (fFinestraPreview) {
        delete fFinestraPreview.data();
        SetFinestraPreview(nullptr);
    }
}

void tZ72GLOB::TancaFinestresDepenentsEmpresa()
{
    const QList<QObject*> filles = FillesMDI();
    // Goes from the newest child to the oldest.
    for (qsizetype i = filles.size() - 1; i >= 0; --i) {
        QPointer<QObject> filla = filles.at(i);
        if (!filla)
            continue;
        if (OnTancaFillaMDI)
            OnTancaFillaMDI(filla.data());
        else
            delete filla.data();
    }
}

QStringList tZ72GLOB::UsuarisMovimentsPendents(dal::Connection& parEmpresa)
{
    QStringList usuaris;
    dal::Query q(parEmpresa, QStringLiteral("SELECT DISTINCT O_USUARIO FROM KDMOV"));
    // A query that cannot open gives an empty list, and ObraEmpresa then clears just the current
    // user's rows.
    if (q.Open())
        for (; !q.Eof(); q.Next())
            if (!q.Value(0).toString().trimmed().isEmpty())
                usuaris << q.Value(0).toString().trimmed();
    q.Close();
    parEmpresa.Commit();
    return usuaris;
}

// Tests the session by trying to take the user's own lock for a moment. Any doubt, such as a lock
// that is held or an error, answers false, so the caller leaves that user's rows alone.
bool tZ72GLOB::SessioAcabada(const QString& parUsuari)
{
    // The lock a session holds goes with its connection, also when the program was killed. Where
    // no lock is taken at all (an add-on program runs), nobody's session can be told over.
    tZ72BDLock prova;
    try {
        if (!prova.Get_Lock(IdBloqueigUsuari(*ThreadPrincipal, parUsuari), tZ72BD_ComuPrograma, QString(QChar(1))))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    // Read before the release, since it tells whether a lock was really taken. The release follows
    // at once so that the probe does not keep the user's lock.
    const bool presa = prova.HiHaAlgunBloqueig();
    prova.Release_Lock();
    return presa;
}

// Switches to another company. It gives up before touching anything if a child refuses to close.
// If the new company cannot be opened, the old one is already closed and the program is left with
// none, with the rights reloaded for that state.
void tZ72GLOB::ObraEmpresa(const QString& parExercici, const QString& parNumEmpresa, bool parMostraAgendaSiCal,
                           bool parMostraFinestraPredefinida)
{
    if (!PotTancarEmpresa())
        return;
    const auto buidaInformes = [this] {
        UltimWBTRAoWBEMPusataInformes = VariantNull();
        UltimWBTRAusataInformes = VariantNull();
        UltimWBEMPusataInformes = VariantNull();
    };
    // No rights refresh here: it is done once below, when it is known whether the new company
    // opened.
    TancaEmpresa(false);
    buidaInformes();
    ThreadPrincipal->ObraBDEmpresa(parExercici, parNumEmpresa);
    dal::Connection& empresa = ThreadPrincipal->ConnexioEmpresa();
    if (!empresa.Connected()) {
        // An unusable company is said with its place, the reason and the way out.
        const QString danyada = ThreadPrincipal->TextBDEmpresaDanyada();
        TancaEmpresa(false);
        TancaFinestresDepenentsEmpresa();
        if (!danyada.isEmpty())
            MostraAvis(danyada, DonaNomPrograma());
    }
    // Runs after a failed opening too. RefrescaDretsAccesiBotons then loads the group but skips
    // the user's row, so the company remembered there is not replaced by one that did not open.
    RefrescaDretsAccesiBotons(GrupAccesUsuari());
    if (Programa2() == QLatin1String("KD") && empresa.Connected()) {
        tZ72ArrayOfVariant fila;
        DonaPrimeraFila(QStringLiteral("SELECT COUNT(*) FROM KDMOV"), &empresa, fila);
        if (!fila.isEmpty() && fila.at(0).toLongLong() > 0) {
            // The pending stock of a document left open (a program that ended without closing it):
            // the user's own, and that of every user whose session is over on every workstation
            // (nobody holds that user's lock any more), so that it stops shifting the stock.
            QStringList usuaris{LUsuari()};
            // Example: ANA opens the company while KDMOV has rows of "ana", BOB, who is working,
            // and PEP, whose program was killed. "ana" is skipped as the same user, BOB's lock is
            // held, and PEP's is free, so the rows of ANA and PEP are deleted.
            for (const QString& altre : UsuarisMovimentsPendents(empresa))
                if (altre.compare(LUsuari().trimmed(), Qt::CaseInsensitive) != 0 && SessioAcabada(altre))
                    usuaris << altre;
            for (const QString& usuari : std::as_const(usuaris)) {
                tZ72Opcions parametres;
                parametres.fPosaValorOpcio(QStringLiteral("pO_USUARIO"), usuari);
                // Rows whose O_CODIGO is not in KDART are left in place.
                ExecutaSQLAmbParametres({QStringLiteral("DELETE FROM KDMOV WHERE (O_USUARIO=:pO_USUARIO) AND "
                                                        "(O_CODIGO IN (SELECT A_CODIGO FROM KDART))")},
                                        parametres, &empresa);
            }
        }
    }
    // Emptied a second time because handlers run by the messages above could have filled them
    // since the first.
    buidaInformes();
    if (!empresa.Connected())
        return;
    // Must precede WM_ObraTaules, so that the children open their tables with the extra fields
    // already in the dictionary.
    AplicaEstructuraCampsExtra(*ThreadPrincipal);
    if (fFinestraPrincipal) {
        const QList<QObject*> filles = FillesMDI();
        for (QObject* filla : filles)
            EnviaMissatgeFilla(filla, WM_ObraTaules);
        // The start window is asked for only when no child is open, and posted so that it opens
        // after this method has finished.
        if (filles.isEmpty() && parMostraFinestraPredefinida)
            PostaMissatgePrincipal(WM_ObreFinestraInici);
    }
    // The docked help panel of the first opening comes with the main window's help step.
    if (parMostraAgendaSiCal) {
        const QString agenda = ThreadPrincipal->ValorINI(QStringLiteral("I_AGENDA")).toString().trimmed();
        // Blank and "." both mean that no agenda is to be shown. Without the visibility hook it is
        // not shown either.
        if (!agenda.isEmpty() && agenda != QLatin1String(".") && OnFinestraPrincipalVisible
            && OnFinestraPrincipalVisible())
            PostaMissatgePrincipal(WM_ObreAgenda);
    }
}

namespace {

// The creator of a company keeps the group it had in the new one. When the row cannot be
// written the company stays created, but the user is told: at the next opening the creator
// would have the company's default group instead.
void AnotaGrupCreadorEmpresa(tZ72GLOB& glob, const QString& parNumEmpresa, const QString& parGrup)
{
    dal::Connection& empresa = glob.ThreadPrincipal->ConnexioEmpresa();
    dal::Transaction t(empresa);
    // A table name cannot be a bound parameter, so it is built from the product code: "KD" gives
    // KDACU. The values are bound.
    dal::Query q(empresa, QStringLiteral("INSERT INTO ") + glob.Programa2()
                              + QStringLiteral("ACU (A_CODIGO,A_GRUPO) VALUES (:codigo,:grupo)"),
                 &t);
    q.SetParam(QStringLiteral("codigo"), glob.LUsuari());
    q.SetParam(QStringLiteral("grupo"), parGrup);
    QString motiu;
    // Each step runs only if the one before succeeded, and motiu keeps the message of the step
    // that failed.
    if (!t.Start())
        motiu = t.LastError().message;
    else if (!q.Exec())
        motiu = q.LastError().message;
    else if (!t.Commit())
        motiu = t.LastError().message;
    if (motiu.isEmpty())
        return;
    t.Rollback();
    qWarning("Company %s: the creator's access group could not be written: %s", qPrintable(parNumEmpresa),
             qPrintable(motiu));
    // The four texts go in one arg call, which replaces them in a single pass; a "%1" inside the
    // database message is therefore not taken for a placeholder.
    MostraAvis(QStringLiteral("La empresa %1 se ha creado, pero no se ha podido anotar en ella el grupo de acceso "
                              "\"%2\" del usuario %3: %4\nAl volver a abrirla tendrá el grupo predeterminado; "
                              "el supervisor puede asignarle el grupo en los accesos de los usuarios.")
                   .arg(parNumEmpresa.trimmed(), parGrup, glob.LUsuari(), motiu),
               QString());
}

}  // namespace

// Creates a company and leaves it open for the children. On failure the dependent windows and the
// company are closed and the rights reloaded before the main window is told, with a text that
// depends on the database engine.
void tZ72GLOB::CreaEmpresa(const QString& parExercici, const QString& parNumEmpresa,
                           const QString& parGrupDretsAccesActiu)
{
    // A signal to close waits until the company is created or rolled back.
    const tZ72TancamentAjornat ajornat;
    if (!ThreadPrincipal->CreaBDEmpresa(parExercici, parNumEmpresa, false, te_edEstructura | te_edProcessos)) {
        TancaFinestresDepenentsEmpresa();
        TancaEmpresa(true);
        EnviaMissatgePrincipal(WM_BDEmpresaNoCreada, ThreadPrincipal->Engine == te_MySql
                                                         ? TextBDEmpresaNoCreadaMySql
                                                         : TextBDEmpresaNoCreadaFireBird);
        return;
    }
    // The real supervisor gets no row. For anyone else the row is written before the rights
    // refresh, which uses the given group directly and so works in this session even if the row
    // failed.
    if (!ThreadPrincipal->EsSupervisorReal())
        AnotaGrupCreadorEmpresa(*this, parNumEmpresa, parGrupDretsAccesActiu);
    RefrescaDretsAccesiBotons(parGrupDretsAccesActiu);
    AplicaEstructuraCampsExtra(*ThreadPrincipal);
    for (QObject* filla : FillesMDI())
        EnviaMissatgeFilla(filla, WM_ObraTaules);
    // Posted, so the operation starts after this method has returned and the deferral of closing
    // signals has ended.
    PostaMissatgePrincipal(WM_ExecutaOperacio, 1013);
}

// When the company to delete is the open one, its windows are closed first, and a window that
// refuses stops the deletion. Deleting another company leaves the windows alone. False means that
// nothing was deleted, though some windows may already be closed.
bool tZ72GLOB::EsborraEmpresa(const QString& parExercici, const QString& parNumEmpresa)
{
    if (!parExercici.trimmed().isEmpty() && !parNumEmpresa.trimmed().isEmpty()
        && ThreadPrincipal->ConnexioEmpresa().Connected()
        && EsEmpresaOberta(*ThreadPrincipal, parExercici, parNumEmpresa)) {
        while (!FillesMDI().isEmpty()) {
            const qsizetype abans = FillesMDI().size();
            QObject* filla = FillesMDI().first();
            if (OnTancaFillaMDI)
                OnTancaFillaMDI(filla);
            else
                delete filla;
            // Each pass must shorten the list, which also keeps the loop from running forever.
            // With three children of which the second refuses, the count goes from 3 to 2, stays
            // at 2, and the method returns false with the first child already closed.
            if (FillesMDI().size() >= abans)
                return false;
        }
    }
    const bool obertaAbans = ThreadPrincipal->ConnexioEmpresa().Connected();
    const bool esborrada = ThreadPrincipal->EsborraBDEmpresa(Programa2(), parExercici, parNumEmpresa);
    // A changed connection state shows that the deletion closed the open company, so the rights in
    // force no longer apply. Hence obertaAbans has to be read before the deletion.
    if (esborrada && obertaAbans != ThreadPrincipal->ConnexioEmpresa().Connected())
        RefrescaDretsAccesiBotons(GrupAccesUsuari());
    return esborrada;
}

void tZ72GLOB::GravaDataUsuari()
{
    if (Opcions.testFlag(OpcioCopia) || !ThreadPrincipal->ConnexioComu().Connected())
        return;
    tZ72Opcions parametres;
    parametres.fPosaValorOpcio(QStringLiteral("P1"), DataUsuari());
    parametres.fPosaValorOpcio(QStringLiteral("P2"), LUsuari());
    ExecutaSQLAmbParametres({QStringLiteral("UPDATE USUARIOS SET U_U_FECHA=:P1 WHERE U_CODIGO=:P2")}, parametres,
                            &ThreadPrincipal->ConnexioComu());
}

// The mark is the computer's name while the user is active and empty otherwise. Unattended backup
// starts leave it untouched.
void tZ72GLOB::MarcaUsuariActiu(const QString& parUsuari, bool parActiu)
{
    if (parUsuari.trimmed().isEmpty() || Opcions.testFlag(OpcioCopia) || !ThreadPrincipal->ConnexioComu().Connected())
        return;
    QString valor;
    if (parActiu) {
        try {
            valor = (OnDonaNomOrdinador ? OnDonaNomOrdinador() : QSysInfo::machineHostName()).trimmed();
        } catch (const std::exception&) {
            // A name that cannot be read must not stop the mark; the "*" below takes its place,
            // because an empty value would read as not active.
            valor.clear();
        }
        if (valor.isEmpty())
            valor = QStringLiteral("*");
        valor = valor.left(20);
    }
    tZ72Opcions parametres;
    parametres.fPosaValorOpcio(QStringLiteral("P1"), valor);
    parametres.fPosaValorOpcio(QStringLiteral("P2"), parUsuari);
    ExecutaSQLAmbParametres({QStringLiteral("UPDATE USUARIOS SET U_A_ACTIVO=:P1 WHERE U_CODIGO=:P2")}, parametres,
                            &ThreadPrincipal->ConnexioComu());
}

bool tZ72GLOB::ImatgesiAnexosActivat(tZ72DadesDeThread* parThread) const
{
    if (!parThread || !parThread->ConnexioEmpresa().Connected())
        return false;
    // The comparison is exact: "s" or "S " counts as switched off.
    const QVariant valor = parThread->ValorINI(QStringLiteral("I_IMAGENES"));
    return !valor.isNull() && valor.toString() == QLatin1String("S");
}

// The caller borrows the connection and must check that it is open, as that is not tested here.
// parNTaula has to be a valid index into Taules.
dal::Connection* tZ72GLOB::DonaConnexio(int parNTaula)
{
    switch (ThreadPrincipal->Taules.at(size_t(parNTaula)).TipusBaseDades) {
    case tZ72BD_Empresa: return &ThreadPrincipal->ConnexioEmpresa();
    case tZ72BD_ComuPrograma: return &ThreadPrincipal->ConnexioComu();
    case tZ72BD_ComuZ72: return &ThreadPrincipal->ConnexioTextesiAnnexes();
    case tZ72BD_Correspondencia: return &ThreadPrincipal->ConnexioCorrespondencia();
    default: return nullptr;
    }
}

void tZ72GLOB::CarregaDretsAcces(const QString& parGrup)
{
    // Set before the hook runs, so that EsSupervisor already answers for the new group while the
    // rights load.
    NomGrupAcces = parGrup;
    if (OnCarregaDretsAcces)
        OnCarregaDretsAcces(parGrup);
}

QString tZ72GLOB::GrupAccesUsuari() const
{
    // Without the rights model (tools and tests that never log in) the default group.
    return OnDonaGrupAccesUsuari ? OnDonaGrupAccesUsuari() : QStringLiteral("Predeterminado");
}

// Loads the rights of the group, then has the main window refresh at once, and last records the
// open company in the user's row. The recording needs both connections, so after closing a company
// the row still names the last one opened.
void tZ72GLOB::RefrescaDretsAccesiBotons(const QString& parGrup)
{
    CarregaDretsAcces(parGrup);
    EnviaMissatgePrincipal(WM_RefrescaBarraEstat);
    EnviaMissatgePrincipal(WM_BuscaCorreuPendent);
    if (!ThreadPrincipal->ConnexioEmpresa().Connected() || !ThreadPrincipal->ConnexioComu().Connected())
        return;
    // The user's row remembers the open company; every value is bound, never written into the text.
    tZ72Opcions parametres;
    parametres.fPosaValorOpcio(QStringLiteral("EJERCICIO"), ThreadPrincipal->Exercici());
    parametres.fPosaValorOpcio(QStringLiteral("EMPRESA"), ThreadPrincipal->NumEmpresa());
    parametres.fPosaValorOpcio(QStringLiteral("CODIGO"), LUsuari());
    dal::Connection& comu = ThreadPrincipal->ConnexioComu();
    ExecutaSQLAmbParametres({QStringLiteral("UPDATE USUARIOS SET U_U_EJERCICIO=:EJERCICIO, U_U_EMPRESA=:EMPRESA "
                                            "WHERE U_CODIGO=:CODIGO")},
                            parametres, &comu);
    comu.Commit();
}

void tZ72GLOB::AplicaEstructuraCampsExtra(tZ72DadesDeThread& parContext)
{
    if (OnAplicaEstructuraCampsExtra)
        OnAplicaEstructuraCampsExtra(parContext);
}

// The reference is valid only while the tZ72GLOBInstancia lives. Where the state may be absent,
// ask ExisteixGLOB first, as TeDretEnAltraEmpresa does.
tZ72GLOB& GLOB()
{
    if (!gGlob)
        throw Exception(QStringLiteral("El estado global del programa no existe"));
    return *gGlob;
}

bool ExisteixGLOB()
{
    return gGlob != nullptr;
}

tZ72GLOBInstancia::tZ72GLOBInstancia()
{
    if (gGlob)
        throw Exception(QStringLiteral("El estado global del programa ya existe"));
    fGlob = std::make_unique<tZ72GLOB>();
    // Set once the object is fully built: if its constructor throws, gGlob stays null and another
    // instance can be created.
    gGlob = fGlob.get();
}

tZ72GLOBInstancia::~tZ72GLOBInstancia()
{
    // Runs before the member fGlob is destroyed, so code called during that destruction finds no
    // global state instead of one half taken down.
    gGlob = nullptr;
}

QString ProgramaComple()
{
    return QString();
}

// Answers no whenever the right cannot be established: no global state, no hook, or a hook that
// raises. The supervisor is checked first and needs none of them.
bool TeDretEnAltraEmpresa(const tZ72DadesDeThread& parContext, const QString& parExercici,
                          const QString& parNumEmpresa, qint32 parTag)
{
    if (parContext.EsSupervisorReal())
        return true;
    if (!ExisteixGLOB() || !GLOB().OnTeDretEnEmpresa)
        return false;
    try {
        return GLOB().OnTeDretEnEmpresa(parExercici, parNumEmpresa, parTag);
    } catch (const std::exception&) {
        return false;
    }
}

bool EmpresaAmbIdiomes(tZ72DadesDeThread* parThread)
{
    if (!parThread || !parThread->ConnexioEmpresa().Connected())
        return false;
    // Taken from the given context and not from the global state, so the answer belongs to the
    // context asked about.
    const QString modul = parThread->Identitat().Programa2;
    if (modul != QLatin1String("KD") && modul != QLatin1String("YF"))
        return false;
    return parThread->ValorINI(QStringLiteral("I_IDIOMAS")).toString() == QLatin1String("S");
}

bool IdiomaDocumentActiu(tZ72DadesDeThread* parThread, int n)
{
    // The range is checked before n becomes part of a setting name: 3 reads I_IDIOMA3, while 7 is
    // refused without a read. A language also counts as inactive when the company's language
    // switch is off, whatever its own setting holds.
    if (n < 0 || n > 6 || !EmpresaAmbIdiomes(parThread))
        return false;
    return !parThread->ValorINI(QStringLiteral("I_IDIOMA") + QString::number(n)).toString().trimmed().isEmpty();
}
