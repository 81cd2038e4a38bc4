#include "Z72.Operacions.IdentificaUsuari_B.h"

#include "Z72.Core.BDLock.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Core.SenyalsTancament.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <algorithm>
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Secrets.h"
#include "Z72.Util.System.h"

#include <QBuffer>
#include <QDateTime>
#include <QTextStream>
#include <QtDebug>

namespace {

QString gDarrerMotiu;

bool PrenBloqueig(const QString& parCodi);
void AlliberaBloqueig();

tZ72DadesDeThread& Principal()
{
    return *GLOB().ThreadPrincipal;
}

QString SenseBlancsDreta(QString t)
{
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

void Rebutja(const QString& motiu)
{
    gDarrerMotiu = motiu;
    // Only the reason and the user code: never a password.
    QTextStream(stderr) << DonaNomPrograma().toLower() << ": " << motiu << '\n';
}

// Whether the common connection is gone: the link lost, or the session ended by the server.
bool ComuPerduda()
{
    const dal::Connection& comu = Principal().ConnexioComu();
    return !comu.Connected() || comu.LastError().isUnreachable();
}

// Whether a connection of the main context is gone: the link lost, or the session ended by the server.
bool Perduda(const dal::Connection& parConnexio)
{
    return !parConnexio.Connected() || parConnexio.LastError().isUnreachable();
}

dal::Connection& ConnexioPrincipal(bool parEmpresa)
{
    return parEmpresa ? Principal().ConnexioEmpresa() : Principal().ConnexioComu();
}

// Why a write on the common (or the company) database did not happen: a lost connection is named as
// such, with what was not saved and the way on.
QString MotiuNoDesat(const QString& que, bool empresa = false)
{
    const dal::DbError& error = ConnexioPrincipal(empresa).LastError();
    if (Perduda(ConnexioPrincipal(empresa)))
        return QStringLiteral("Se ha perdido la conexión con el servidor de datos: %1 no se ha guardado. "
                              "Vuelva a conectar (o a iniciar el programa) y repita la operación.")
            .arg(que);
    return QStringLiteral("No se ha guardado %1: %2").arg(que, error.message.isEmpty() ? QStringLiteral("error desconocido") : error.message);
}

// After a step failed on a lost common connection: says what was not saved and, each time the person
// asks for it, opens the connection again. True once it is open again (the step can be repeated); false
// with the reason kept for the caller when the person gives up or no window can ask.
bool OfereixReconnexio(const QString& que)
{
    QString motiu = MotiuNoDesat(que);
    tZ72HooksSessio& h = HooksSessio();
    if (!h.PreguntaReconnecta) {
        Rebutja(motiu);
        if (h.Avisa)
            h.Avisa(motiu, DonaNomPrograma());
        return false;
    }
    while (h.PreguntaReconnecta(motiu)) {
        tZ72DadesDeThread& p = Principal();
        p.TancaBDComu();
        if (p.ObraBDComu() && p.ConnexioComu().Connected())
            return true;
        const QString error = p.ConnexioComu().LastError().message;
        motiu = QStringLiteral("No se ha podido volver a conectar con el servidor de datos (%1): %2 no se ha guardado.")
                    .arg(error.isEmpty() ? QStringLiteral("sin respuesta") : error, que);
    }
    Rebutja(motiu);
    return false;
}

}  // namespace

bool ConnexioPrincipalPerduda(bool parEmpresa)
{
    return ExisteixGLOB() && GLOB().ThreadPrincipal && Perduda(ConnexioPrincipal(parEmpresa));
}

bool OfereixReconnexioDesant(const QString& parQue, bool parEmpresa, QString* parMotiu)
{
    QString motiu = MotiuNoDesat(parQue, parEmpresa);
    const auto acaba = [&] {
        if (parMotiu)
            *parMotiu = motiu;
        return false;
    };
    tZ72HooksSessio& h = HooksSessio();
    if (!ConnexioPrincipalPerduda(parEmpresa) || !h.PreguntaReconnecta)
        return acaba();
    while (h.PreguntaReconnecta(motiu)) {
        tZ72DadesDeThread& p = Principal();
        bool oberta = false;
        if (parEmpresa) {
            const QString exercici = p.Exercici();
            const QString empresa = p.NumEmpresa();
            p.TancaBDEmpresa();
            oberta = p.ObraBDEmpresa(exercici, empresa) && p.ConnexioEmpresa().Connected();
        } else {
            // The user's lock went with the old session: it is taken again, or the save would run for a user
            // that another workstation may have taken since.
            const QString usuari = GLOB().LUsuari();
            const bool ambBloqueig = !usuari.isEmpty() && GLOB().LockUsuariPerThreadPrincipal
                                     && !GLOB().LockUsuariPerThreadPrincipal->LockedID().isEmpty();
            if (ambBloqueig)
                AlliberaBloqueig();
            p.TancaBDComu();
            oberta = p.ObraBDComu() && p.ConnexioComu().Connected();
            if (oberta && ambBloqueig && !PrenBloqueig(usuari)) {
                motiu = QStringLiteral("El usuario %1 está en uso en otro puesto: %2 no se ha guardado.").arg(usuari, parQue);
                return acaba();
            }
        }
        if (oberta) {
            // The other locks the session held went with it as well: taken again before the save.
            tZ72BDLock::ReprenBloquejos();
            return true;
        }
        const QString error = ConnexioPrincipal(parEmpresa).LastError().message;
        motiu = QStringLiteral("No se ha podido volver a conectar con el servidor de datos (%1): %2 no se ha guardado.")
                    .arg(error.isEmpty() ? QStringLiteral("sin respuesta") : error, parQue);
    }
    return acaba();
}

namespace {

// Whether a connection the session opened is lost now (a connection never opened is not).
bool SessioPerduda(bool parEmpresa)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return false;
    const dal::Connection& c = ConnexioPrincipal(parEmpresa);
    if (parEmpresa && Principal().NumEmpresa().trimmed().isEmpty())
        return false;
    // Lost: the link failed; or, closed since, a use of it refused (the MySQL client reads a lost link as closed).
    return c.LastError().isUnreachable()
           || (!c.Connected() && !c.Params().isEmpty() && c.LastError().kind == dal::ErrorKind::Usage);
}

}  // namespace

bool ConnexioSessioTancada()
{
    return SessioPerduda(false) || SessioPerduda(true);
}

bool OfereixReconnexioConnexioTancada(QString* parMotiu, bool* parRepetible)
{
    if (parRepetible)
        *parRepetible = false;
    const bool empresaTancada = SessioPerduda(true);
    const bool comuTancada = SessioPerduda(false);
    QString motiu = QStringLiteral("La conexión con el servidor de datos está cerrada: la operación no se ha hecho. "
                                   "Vuelva a conectar (o a iniciar el programa) y repítala.");
    const auto acaba = [&] {
        if (parMotiu)
            *parMotiu = motiu;
        return false;
    };
    if (!empresaTancada && !comuTancada)
        return acaba();
    tZ72HooksSessio& h = HooksSessio();
    if (!h.PreguntaReconnecta)
        return acaba();
    while (h.PreguntaReconnecta(motiu)) {
        // The common database first: the user's lock lives there.
        bool obertes = true;
        QString error;
        if (comuTancada && SessioPerduda(false)) {
            tZ72DadesDeThread& p = Principal();
            // The user's lock went with the old session: it is taken again.
            const QString usuari = GLOB().LUsuari();
            const bool ambBloqueig = !usuari.isEmpty() && GLOB().LockUsuariPerThreadPrincipal
                                     && !GLOB().LockUsuariPerThreadPrincipal->LockedID().isEmpty();
            if (ambBloqueig)
                AlliberaBloqueig();
            p.TancaBDComu();
            obertes = p.ObraBDComu() && p.ConnexioComu().Connected();
            if (!obertes) {
                error = p.ConnexioComu().LastError().message;
            } else if (ambBloqueig && !PrenBloqueig(usuari) && !ConnexioPrincipalPerduda(false)) {
                motiu = QStringLiteral("El usuario %1 está en uso en otro puesto: la operación no se ha hecho.").arg(usuari);
                return acaba();
            }
        }
        if (obertes && empresaTancada && SessioPerduda(true)) {
            tZ72DadesDeThread& p = Principal();
            const QString exercici = p.Exercici();
            const QString empresa = p.NumEmpresa();
            p.TancaBDEmpresa();
            obertes = p.ObraBDEmpresa(exercici, empresa) && p.ConnexioEmpresa().Connected();
            if (!obertes)
                error = p.ConnexioEmpresa().LastError().message;
        }
        if (obertes) {
            // The locks the session held went with it: taken again before anything else is done;
            // the owners of those another workstation took or changed meanwhile are told by the locks.
            const bool intactes = tZ72BDLock::ReprenBloquejos().isEmpty();
            if (parRepetible)
                *parRepetible = intactes;
            return true;
        }
        motiu = QStringLiteral("No se ha podido volver a conectar con el servidor de datos (%1): la conexión sigue cerrada "
                               "y la operación no se ha hecho.")
                    .arg(error.isEmpty() ? QStringLiteral("sin respuesta") : error);
    }
    return acaba();
}

namespace {

// The stored code and password of a user (bound code); false without a row or on error.
bool LlegeixClau(const QString& parCodi, QString& parCodiDesat, QString& parDesada)
{
    dal::Connection& comu = Principal().ConnexioComu();
    bool trobat = false;
    {
        dal::Query q(comu, QStringLiteral("SELECT U_CODIGO, U_CLAVE FROM USUARIOS WHERE U_CODIGO=:USU {LIMIT(1)}"));
        q.SetParam(QStringLiteral("USU"), parCodi);
        if (q.Open() && !q.Eof()) {
            trobat = true;
            parCodiDesat = q.Value(0).toString().trimmed();
            parDesada = q.IsNull(1) ? QString() : SenseBlancsDreta(q.Value(1).toString());
        }
    }
    comu.Commit();
    return trobat;
}

// The users of the common database in key order: (code, stored password).
QList<std::pair<QString, QString>> LlegeixUsuaris(int parMaxim)
{
    QList<std::pair<QString, QString>> r;
    dal::Connection& comu = Principal().ConnexioComu();
    {
        dal::Query q(comu, QStringLiteral("SELECT U_CODIGO, U_CLAVE FROM USUARIOS ORDER BY U_CODIGO"));
        if (q.Open()) {
            while (!q.Eof() && r.size() < parMaxim) {
                r.append({q.Value(0).toString().trimmed(),
                          q.IsNull(1) ? QString() : SenseBlancsDreta(q.Value(1).toString())});
                q.Next();
            }
        }
    }
    comu.Commit();
    return r;
}

int ComptaUsuaris()
{
    dal::Connection& comu = Principal().ConnexioComu();
    int n = -1;
    {
        dal::Query q(comu, QStringLiteral("SELECT COUNT(*) FROM USUARIOS"));
        if (q.Open() && !q.Eof())
            n = q.Value(0).toInt();
    }
    comu.Commit();
    return n;
}

QString TextValorUSU(const QString& parCamp)
{
    const QVariant v = Principal().ValorUSU(parCamp);
    return EsVariantNull(v) ? QString() : v.toString().trimmed();
}

int EnterValorUSU(const QString& parCamp)
{
    const QVariant v = Principal().ValorUSU(parCamp);
    if (EsVariantNull(v))
        return 0;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return ok ? n : 0;
}

bool EsUnattended()
{
    return GLOB().Opcions.testFlag(OpcioCopia) || GLOB().Opcions.testFlag(OpcioContab);
}

// Takes the lock of a user code; false when another workstation holds it. A failing server
// (MySQL lock query) counts as refused.
bool PrenBloqueig(const QString& parCodi)
{
    try {
        return GLOB().LockUsuariPerThreadPrincipal->Get_Lock(DonaIdBloqueigUsuari(parCodi), tZ72BD_ComuPrograma,
                                                             QString(QChar(1)));
    } catch (const std::exception&) {
        return false;
    }
}

void AlliberaBloqueig()
{
    try {
        GLOB().LockUsuariPerThreadPrincipal->Release_Lock();
    } catch (const std::exception&) {
        // The server frees the lock with a lost connection anyway.
    }
}

// The stored working date U_U_FECHA; invalid when null, 0 or unreadable (a null date is
// cached as the number 0).
QDateTime DataDesada()
{
    const QVariant v = Principal().ValorUSU(QStringLiteral("U_U_FECHA"));
    if (EsVariantNull(v) || !v.isValid())
        return QDateTime();
    QDateTime d;
    if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime();
    else if (v.typeId() == QMetaType::QDate)
        d = QDateTime(v.toDate(), QTime(0, 0));
    if (!d.isValid() || d.date() <= QDate(1899, 12, 30))
        return QDateTime();
    return d;
}

// The working date at login ("SetDataUsuari" step).
QDateTime DataTreball(bool parSegueixAvui)
{
    const QDateTime avui = QDateTime(QDate::currentDate(), QTime(0, 0));
    const QDateTime desada = DataDesada();
    const bool complementAmbArguments = !ProgramaComple().trimmed().isEmpty()
                                        && !GLOB().ParametresLiniaComandes.isEmpty();
    if (parSegueixAvui && !complementAmbArguments)
        return avui;
    return desada.isValid() ? desada : avui;
}

}  // namespace

tZ72HooksSessio& HooksSessio()
{
    static tZ72HooksSessio hooks;
    return hooks;
}

QString DarrerMotiuRebuig()
{
    return gDarrerMotiu;
}

QString DonaIdBloqueigUsuari(const QString& parCodi)
{
    return IdBloqueigUsuari(Principal(), parCodi);
}

quint32 DonaColorDeText(const QString& parText, quint32 parDefecte)
{
    const QString t = parText.trimmed();
    if (t.isEmpty())
        return parDefecte;
    bool ok = false;
    const quint32 c = t.toUInt(&ok, 16);
    return ok ? c : parDefecte;
}

quint32 DonaColorUsuari(const QString& parCamp, quint32 parDefecte)
{
    return DonaColorDeText(TextValorUSU(parCamp), parDefecte);
}

QString DonaValorEtiqueta(const QString& parText, const QString& parEtiqueta)
{
    const QString obre = QLatin1Char('<') + parEtiqueta + QLatin1Char('>');
    const QString tanca = QStringLiteral("</") + parEtiqueta + QLatin1Char('>');
    const qsizetype i = parText.indexOf(obre);
    if (i < 0)
        return QString();
    const qsizetype inici = i + obre.size();
    const qsizetype f = parText.indexOf(tanca, inici);
    if (f < 0)
        return QString();
    return parText.mid(inici, f - inici);
}

bool VersioPosicioAcceptada(const QString& parVersio)
{
    const QString v = parVersio.trimmed();
    return !v.isEmpty() && v.compare(QLatin1String("72.A")) <= 0;
}

tZ72PosicioFinestraPrincipal LlegeixPosicioFinestraPrincipal(const QString& parText)
{
    tZ72PosicioFinestraPrincipal p;
    if (parText.trimmed().isEmpty() || !VersioPosicioAcceptada(DonaValorEtiqueta(parText, QStringLiteral("version"))))
        return p;
    auto enter = [&](const char* etiqueta) {
        return DonaValorEtiqueta(parText, QString::fromLatin1(etiqueta)).trimmed().toInt();
    };
    p.Trobada = true;
    p.Maximitzada = DonaValorEtiqueta(parText, QStringLiteral("WindowState")).trimmed() == QLatin1String("M");
    p.X = enter("X");
    p.Y = enter("Y");
    p.W = enter("W");
    p.H = enter("H");
    return p;
}

tZ72ColocacioFinestraPrincipal ColocacioInicialFinestraPrincipal(const tZ72PosicioFinestraPrincipal& parDesada,
                                                                 const QRect& parArea, const QSize& parDefecte)
{
    tZ72ColocacioFinestraPrincipal c;
    if (parDesada.Trobada && parDesada.W > 0 && parDesada.H > 0) {
        QRect marc(parDesada.X, parDesada.Y, parDesada.W, parDesada.H);
        if (!parArea.isValid() || marc.intersects(parArea)) {
            if (parArea.isValid()) {
                marc.setSize(marc.size().boundedTo(parArea.size()));
                marc.moveLeft(std::clamp(marc.left(), parArea.left(), parArea.right() + 1 - marc.width()));
                marc.moveTop(std::clamp(marc.top(), parArea.top(), parArea.bottom() + 1 - marc.height()));
            }
            c.Geometria = marc;
            c.Maximitzada = parDesada.Maximitzada;
            return c;
        }
    }
    if (parDesada.Trobada && parDesada.Maximitzada) {
        c.Geometria = parArea;
        c.Maximitzada = true;
        return c;
    }
    // Laid out for 1024 x 768 and more: a screen up to 1366 wide is taken whole.
    if (parArea.width() <= 1366 || parArea.width() < parDefecte.width() || parArea.height() < parDefecte.height()) {
        c.Geometria = parArea;
        c.Maximitzada = true;
        return c;
    }
    c.Geometria = QRect(QPoint(0, 0), parDefecte);
    c.Geometria.moveCenter(parArea.center());
    return c;
}

tZ72PosicioFinestraAjuda LlegeixPosicioFinestraAjuda(const QString& parText, int parNumMonitors)
{
    tZ72PosicioFinestraAjuda p;
    p.Acoblada = DonaValorEtiqueta(parText, QStringLiteral("HelpT")) == QLatin1String("D");
    if (parText.trimmed().isEmpty() || !VersioPosicioAcceptada(DonaValorEtiqueta(parText, QStringLiteral("version"))))
        return p;
    auto enter = [&](const QString& etiqueta) { return DonaValorEtiqueta(parText, etiqueta).trimmed().toInt(); };
    auto llegeix = [&](const QString& sufix, int& m, int& x, int& y, int& w, int& h) {
        m = enter(QStringLiteral("HelpM") + sufix);
        x = enter(QStringLiteral("HelpX") + sufix);
        y = enter(QStringLiteral("HelpY") + sufix);
        w = enter(QStringLiteral("HelpW") + sufix);
        h = enter(QStringLiteral("HelpH") + sufix);
        if (m > parNumMonitors)
            m = 0;
        if (w < 0)
            w = 0;
        if (h < 0)
            h = 0;
        if (x + w < 500)
            w = 0;
        if (y + h < 500)
            h = 0;
        if (w == 0 || h == 0)
            x = y = w = h = 0;
    };
    llegeix(QString(), p.M, p.X, p.Y, p.W, p.H);
    llegeix(QStringLiteral("G"), p.MG, p.XG, p.YG, p.WG, p.HG);
    return p;
}

QString LlegeixBlobUsuari(const QString& parIdent)
{
    std::unique_ptr<QBuffer> stream;
    if (!LlegeixConfiguracioStream(2, parIdent, GLOB().LUsuari(), nullptr, stream) || !stream)
        return QString();
    return QString::fromLatin1(stream->data());
}

bool GravaClauUsuari(const QString& parCodi, const QString& parClau)
{
    if (parCodi.trimmed().isEmpty() || !Principal().ConnexioComu().Connected())
        return false;
    const QString hash = HashClauUsuari(parClau);
    tZ72Opcions parametres;
    parametres.fPosaValorOpcio(QStringLiteral("CLAVE"), hash);
    parametres.fPosaValorOpcio(QStringLiteral("CODIGO"), parCodi.trimmed());
    if (!ExecutaSQLAmbParametres({QStringLiteral("UPDATE USUARIOS SET U_CLAVE=:CLAVE WHERE U_CODIGO=:CODIGO")},
                                 parametres, &Principal().ConnexioComu()))
        return false;
    // Read back: a column too narrow for the hash on a lenient server would keep a cut value,
    // and with it a password nobody could type. The very text written matches the password by
    // construction (unless no hash could be made: "$$", which matches nothing), so the key is
    // derived again only for a text that differs.
    QString codi, desada;
    if (!LlegeixClau(parCodi.trimmed(), codi, desada))
        return false;
    if (desada.trimmed() == hash)
        return !hash.endsWith(QLatin1String("$$"));
    return VerificaClauUsuari(parClau, desada);
}

int ActivaUsuari(const QString& parCodi, const QString& parClau, bool parObraEmpresa)
{
    tZ72GLOB& glob = GLOB();
    tZ72DadesDeThread& p = Principal();
    const QString anterior = glob.LUsuari().trimmed();

    // 1-2. The password.
    if (!p.ConnexioComu().Connected())
        return ra_Rebutjat;
    QString codi, desada;
    if (parCodi.trimmed().isEmpty() || !LlegeixClau(parCodi.trimmed(), codi, desada))
        return ra_Rebutjat;
    QString clauNova;
    if (desada.isEmpty()) {
        // No user works without a password. Only the first start of an installation sets one
        // here: its supervisor X, interactively. Any other user gets its first password from the
        // users window; one left without is refused, never let in to choose its own.
        if (codi.trimmed().compare(QLatin1String("X"), Qt::CaseInsensitive) != 0) {
            Rebutja(QStringLiteral("el usuario ") + codi
                    + QStringLiteral(" no tiene contraseña: el supervisor debe asignarle una"));
            return ra_Rebutjat;
        }
        if (EsUnattended() || !HooksSessio().DemanaClauNova) {
            Rebutja(QStringLiteral("el usuario ") + codi
                    + QStringLiteral(" no tiene contraseña: inicie el programa de forma interactiva para asignarla"));
            return ra_Rebutjat;
        }
        // A user without a password accepts only the empty one.
        if (!parClau.isEmpty())
            return ra_Rebutjat;
        clauNova = HooksSessio().DemanaClauNova(codi, QString());
        if (clauNova.isEmpty() || !ClauNovaPermesa(clauNova)) {
            if (!clauNova.isEmpty() && HooksSessio().Avisa)
                HooksSessio().Avisa(TextLongitudMinimaClau(), DonaNomPrograma());
            return ra_Rebutjat;
        }
    } else if (!VerificaClauUsuari(parClau, desada)) {
        return ra_Rebutjat;
    } else if (EsClauInicial(desada)) {
        // A password the supervisor gave is for the first login only: the user chooses their own
        // before going on, and it must not be the one given.
        if (EsUnattended() || !HooksSessio().DemanaClauNova) {
            Rebutja(QStringLiteral("el usuario ") + codi
                    + QStringLiteral(" debe cambiar su contraseña inicial: inicie el programa de forma interactiva"));
            return ra_Rebutjat;
        }
        const QString text = QStringLiteral("La contraseña del usuario %1 es la inicial que le dio el supervisor. "
                                            "Escriba la contraseña que usará a partir de ahora.")
                                 .arg(codi.trimmed());
        for (;;) {
            clauNova = HooksSessio().DemanaClauNova(codi, text);
            if (clauNova.isEmpty())
                return ra_Rebutjat;
            if (!ClauNovaPermesa(clauNova)) {
                if (HooksSessio().Avisa)
                    HooksSessio().Avisa(TextLongitudMinimaClau(), DonaNomPrograma());
                continue;
            }
            if (!VerificaClauUsuari(clauNova, desada))
                break;
            if (HooksSessio().Avisa)
                HooksSessio().Avisa(QStringLiteral("La contraseña nueva debe ser distinta de la inicial."),
                                    DonaNomPrograma());
        }
    }

    // 3-4. The lock: the old user's goes first and comes back when the new one is refused.
    AlliberaBloqueig();
    const bool senseBloqueig = glob.Opcions.testFlag(OpcioCopia)
                               || (glob.Opcions.testFlag(OpcioContab) && glob.Programa2() == QLatin1String("JX"));
    auto tornaAnterior = [&] {
        if (!anterior.isEmpty() && !senseBloqueig)
            PrenBloqueig(anterior);
    };
    // A lock refused because the connection was lost is not "in use": it is said, and taken again
    // after a reconnection the person asked for.
    const QString queDesa = clauNova.isEmpty() ? QStringLiteral("el inicio de sesión del usuario ") + codi
                                               : QStringLiteral("la contraseña nueva del usuario ") + codi;
    while (!senseBloqueig && !PrenBloqueig(codi)) {
        if (ComuPerduda() && OfereixReconnexio(queDesa))
            continue;
        if (!ComuPerduda())
            tornaAnterior();
        return ComuPerduda() ? ra_Rebutjat : ra_UsuariEnUs;
    }

    // The password is stored as a hash: a new one, or once it matched, the old transformed
    // value or a hash of fewer iterations than today's.
    if (!clauNova.isEmpty() || ClauNecessitaRehash(desada)) {
        bool desat = GravaClauUsuari(codi, clauNova.isEmpty() ? parClau : clauNova);
        if (!desat && clauNova.isEmpty()) {
            // The login goes on with the value that matched; the failed rewrite is not silent.
            qWarning("Login: the stored password of %s could not be written again in the current form",
                     qPrintable(codi));
        }
        while (!desat && !clauNova.isEmpty()) {
            // Said as it is: a password that was not stored must never come back later as a wrong one.
            if (ComuPerduda()) {
                if (!OfereixReconnexio(queDesa))
                    return ra_Rebutjat;
                // The lock went with the old session; another workstation may have taken the user since.
                if (!senseBloqueig && !PrenBloqueig(codi) && !ComuPerduda())
                    return ra_UsuariEnUs;
                desat = GravaClauUsuari(codi, clauNova);
                continue;
            }
            const QString motiu = MotiuNoDesat(queDesa);
            Rebutja(motiu);
            if (HooksSessio().Avisa)
                HooksSessio().Avisa(motiu, DonaNomPrograma());
            AlliberaBloqueig();
            tornaAnterior();
            return ra_Rebutjat;
        }
    }

    // 5. The user's row. On failure the previous user keeps its settings and gets its lock back.
    if (!p.fOmpleValorsTaulaUSU(codi)) {
        AlliberaBloqueig();
        tornaAnterior();
        if (!anterior.isEmpty())
            p.fOmpleValorsTaulaUSU(anterior);
        return ra_Rebutjat;
    }

    // 6. Who works.
    p.SetLUsuari(TextValorUSU(QStringLiteral("U_CODIGO")));
    p.SetEsSupervisorReal(TextValorUSU(QStringLiteral("U_SUPER")) == QLatin1String("S"));
    p.SetNomUsuari(TextValorUSU(QStringLiteral("U_NOMBRE")));
    glob.UsuarioCambioFechaAutomatico = TextValorUSU(QStringLiteral("U_CAM_FECHA")) == QLatin1String("S")
                                        || !DataDesada().isValid();
    p.SetDiscEmpresesFireBird(TextValorUSU(QStringLiteral("U_DISCEMP")));

    // 7-8. Working date, last fiscal year and company.
    glob.SetDataUsuari(DataTreball(glob.UsuarioCambioFechaAutomatico));
    const int any = EnterValorUSU(QStringLiteral("U_U_EJERCICIO"));
    const QString exercici = any == 0 ? QString() : QString::number(any).rightJustified(4, u'0');
    const QString empresa = QString::number(EnterValorUSU(QStringLiteral("U_U_EMPRESA"))).rightJustified(4, u'0');

    tZ72HooksSessio& h = HooksSessio();
    // 9. Placements, at the first login of the run only.
    if (ProgramaComple().trimmed().isEmpty() && h.PrimerIniciFinestraPrincipal && h.PrimerIniciFinestraPrincipal()) {
        if (h.RecuperaPosicioFinestraPrincipal)
            h.RecuperaPosicioFinestraPrincipal(LlegeixPosicioFinestraPrincipal(LlegeixBlobUsuari(QStringLiteral("Z72MAINFORM"))));
        if (h.RecuperaPosicioFinestraAjuda)
            h.RecuperaPosicioFinestraAjuda(LlegeixPosicioFinestraAjuda(LlegeixBlobUsuari(QStringLiteral("Z72HELP")), 1));
    }
    // 10. Language.
    if (h.ObraLlibreriaIdioma)
        h.ObraLlibreriaIdioma(glob.Programa2B(), qMax(1, EnterValorUSU(QStringLiteral("U_IDIOMA"))));
    // 11. Button icons and shortcuts.
    if (h.CarregaIconesiShortCuts)
        h.CarregaIconesiShortCuts(TextValorUSU(glob.Programa() == QLatin1String("JOVRASTE") ? QStringLiteral("U_ICONOS_M")
                                                                                            : QStringLiteral("U_ICONOS")));
    // 12. The user's last company.
    if (parObraEmpresa) {
        if (!exercici.isEmpty() && EnterValorUSU(QStringLiteral("U_U_EMPRESA")) != 0)
            glob.ObraEmpresa(exercici, empresa, true, true);
        if (!p.ConnexioEmpresa().Connected()) {
            glob.TancaFinestresDepenentsEmpresa();
            glob.TancaEmpresa(true);
        }
    }
    // 13. Colours.
    glob.EdicioFonsColor = DonaColorUsuari(QStringLiteral("U_CACOL_FO"), 0x00FFFFFF);
    glob.EdicioFontColor = DonaColorUsuari(QStringLiteral("U_CACOL_TX"), 0x00000000);
    glob.InactiuFonsColor = DonaColorUsuari(QStringLiteral("U_CICOL_FO"), DonaColorFonsInfo());
    glob.InactiuFontColor = DonaColorUsuari(QStringLiteral("U_CICOL_TX"), 0x00000000);
    if (h.AplicaColorsAFinestres)
        h.AplicaColorsAFinestres();
    // 14. The active mark of the row.
    if (glob.LUsuari().trimmed() != anterior) {
        glob.MarcaUsuariActiu(anterior, false);
        glob.MarcaUsuariActiu(glob.LUsuari(), true);
    }
    // 15. Devices.
    if (h.CarregaDispositiusUsuari)
        h.CarregaDispositiusUsuari();
    return ra_Activat;
}

bool ComprovaAccesUsuari(const QString& parCodi, const QString& parClau, bool parSemprePreguntar)
{
    tZ72GLOB& glob = GLOB();
    gDarrerMotiu.clear();
    const QString codi = parCodi.trimmed();
    const bool contab = glob.Opcions.testFlag(OpcioContab);
    const bool copia = glob.Opcions.testFlag(OpcioCopia);
    // A signal asked the program to close: nobody logs in any more, and no window asks.
    const auto tancant = [] {
        if (!tZ72SenyalsTancament::TancamentDemanat())
            return false;
        Rebutja(QStringLiteral("el programa se está cerrando"));
        return true;
    };
    if (tancant())
        return false;

    if (contab || copia) {
        // Unattended: only the code and password given; never the first user, never the stored
        // password in place of the person's.
        int r = ra_Rebutjat;
        if (codi.isEmpty())
            Rebutja(QStringLiteral("inicio desatendido sin código de usuario: se requieren usuario y /PSW="));
        else if ((r = ActivaUsuari(codi, parClau, true)) != ra_Activat && gDarrerMotiu.isEmpty())
            Rebutja(r == ra_UsuariEnUs ? QStringLiteral("el usuario ") + codi + QStringLiteral(" está en uso")
                                       : QStringLiteral("usuario o contraseña incorrectos para ") + codi);
        if (r == ra_Activat)
            return true;
        if (contab) {
            const QString text = DonaTextIdioma(6157).replace(QStringLiteral("%s"), codi);
            if (HooksSessio().Avisa)
                HooksSessio().Avisa(text, DonaTextIdioma(6150));
        }
        return false;
    }

    if (!parSemprePreguntar) {
        if (!codi.isEmpty() && ActivaUsuari(codi, parClau, true) == ra_Activat)
            return true;
        // One user only: no dialog when the password given matches (or the user has none yet
        // and gets one now). No password given, the usual start, is answered at once for a
        // stored password already found not to be empty.
        if (ComptaUsuaris() == 1) {
            const auto usuaris = LlegeixUsuaris(1);
            if (!usuaris.isEmpty()) {
                const auto& [unic, desada] = usuaris.first();
                if (parClau.isEmpty() ? desada.isEmpty() || VerificaClauBuidaUsuari(desada)
                                      : VerificaClauUsuari(parClau, desada))
                    if (ActivaUsuari(unic, parClau, true) == ra_Activat)
                        return true;
            }
        }
    }
    if (tancant())
        return false;
    if (!HooksSessio().MostraIdentificacio) {
        Rebutja(QStringLiteral("la ventana de identificación de usuario no está disponible"));
        return false;
    }
    return HooksSessio().MostraIdentificacio(codi.toUpper());
}
