#include "Z72.Core.Empreses.h"

#include "Z72.Core.ConnexioConsultes.h"

#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.DriverFirebird.h"
#include "Z72.Core.DriverMySQL.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>

namespace {

bool EsBlanc(const QString& text)
{
    return text.trimmed().isEmpty();
}

// Whether the company's year and number are the context's open ones (each zero-filled to 4).
bool EsLaMateixaEmpresa(const QString& exercici, const QString& empresa, const QString& exerciciObert,
                        const QString& empresaOberta)
{
    const auto omple = [](const QString& t) { return t.trimmed().rightJustified(4, u'0'); };
    return omple(exercici) == omple(exerciciObert) && omple(empresa) == omple(empresaOberta);
}

// A table that belongs to the module's company databases.
bool EsTaulaEmpresaDelModul(const tZ72DefTaula& taula, const QString& modul)
{
    return taula.TipusBaseDades == tZ72BD_Empresa && taula.Nom.left(2).toUpper() == modul.left(2).toUpper();
}

// The command line searched for "/TRANSFORMAR1": the one the program entry recorded, else the
// application's own.
bool HiHaTransformar1(const tZ72GLOB& glob)
{
    QStringList arguments = glob.ParametresLiniaComandes;
    if (arguments.isEmpty() && QCoreApplication::instance())
        arguments = QCoreApplication::arguments();
    for (const QString& argument : arguments)
        if (argument.trimmed().compare(QLatin1String("/TRANSFORMAR1"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The upgrade that runs without question or check of other users.
bool EsTransformacioAutomatica(const QString& modul, const QString& versioDades, const QString& verDat)
{
    return (modul == QLatin1String("JX") && versioDades == QLatin1String("16.A005") && verDat == QLatin1String("16.A006"))
        || (modul == QLatin1String("DQ") && versioDades.mid(4, 3) == QLatin1String("001")
            && verDat == QLatin1String("17.B002"))
        || (modul == QLatin1String("KD") && versioDades == QLatin1String("16.A00B") && verDat == QLatin1String("16.A00C"));
}

// Reads I_VERDAT and I_VERPAS2 of the settings table; an error counts as no row.
tZ72ArrayOfVariant LlegeixVersio(dal::Connection& connexio, const QString& modul)
{
    tZ72ArrayOfVariant fila;
    try {
        DonaPrimeraFila(QStringLiteral("SELECT I_VERDAT,I_VERPAS2 FROM ") + modul + QStringLiteral("INI"), &connexio, fila);
    } catch (const std::exception&) {
        fila.clear();
    }
    connexio.Commit();
    return fila;
}

QString Text(const QVariant& valor)
{
    return EsVariantNull(valor) ? QString() : valor.toString();
}

}  // namespace

bool VersioDadesMesModerna(const QString& parDades, const QString& parPrograma)
{
    const QString majorDades = parDades.left(4);
    const QString majorPrograma = parPrograma.left(4);
    if (majorDades != majorPrograma)
        return majorDades > majorPrograma;
    return parDades.mid(4, 3) > parPrograma.mid(4, 3);
}

bool tZ72DadesDeThread::HiHaServidorExercicIEmpresa(const QString& parExercici, const QString& parNumEmpresa) const
{
    // An empty server address is the embedded engine, so only year and company can be missing.
    return !EsBlanc(parExercici) && !EsBlanc(parNumEmpresa);
}

void tZ72DadesDeThread::ObraEmpresaAnterior(const QString& parExercici, const QString& parNumEmpresa,
                                            bool parComparaVersio)
{
    const QString anterior = QString::number(TextAEnter(parExercici) - 1);
    DriverObligat().Driver_ObraBDEmpresa(IPServidor, fIdentitat.Programa2, anterior, parNumEmpresa,
                                         DiscEmpresesFireBird(), *fConnexioEmpresaAnterior);
    if (!parComparaVersio || !fConnexioEmpresaAnterior->Connected())
        return;
    if (fIdentitat.Programa2 != QLatin1String("DQ") && ProgramaComple().isEmpty()
        && ComparaVerDat(*fConnexioEmpresaAnterior) != tZ72VerDatIguals)
        Tanca(*fConnexioEmpresaAnterior);
}

bool tZ72DadesDeThread::ComprovaBDEmpresa(const QString& parExercici, const QString& parNumEmpresa,
                                          dal::Connection& parConnexio, bool parAmbTaules)
{
    fTextBDEmpresaDanyada.clear();
    tZ72BD_Driver& driver = DriverObligat();
    const QString modul = fIdentitat.Programa2;
    QString lloc = driver.BDEmpresaDanyada();
    QString motiu = driver.BDEmpresaDanyadaMotiu();
    fBDEmpresaEnUs = !lloc.isEmpty() && driver.BDEmpresaEnUs();
    if (lloc.isEmpty() && parConnexio.Connected() && parAmbTaules) {
        QStringList presents;
        const bool llegides = LlegeixTaulesBD(parConnexio, presents);
        QStringList falten;
        for (const tZ72DefTaula& taula : Taules)
            if (EsTaulaEmpresaDelModul(taula, modul) && !presents.contains(taula.Nom.toUpper()))
                falten << taula.Nom.toUpper();
        if (!llegides || !falten.isEmpty()) {
            lloc = Engine == te_MySql ? DonaNomBDEmpresaMySQL(IPServidor, modul, parExercici, parNumEmpresa)
                                      : DonaRutaBDFireBird(DonaFitxerBDEmpresaFireBird(
                                            DiscEmpresesFireBird(), modul, parExercici.trimmed(), parNumEmpresa.trimmed()));
            motiu = llegides ? QStringLiteral("le faltan las tablas ") + falten.join(QStringLiteral(", "))
                             : QStringLiteral("no se pueden leer sus tablas");
        }
    }
    if (lloc.isEmpty())
        return true;
    Tanca(parConnexio);
    if (fBDEmpresaEnUs) {
        // Only in use: nothing to restore or delete, the company opens once the other program lets it go.
        fTextBDEmpresaDanyada =
            QStringLiteral("La empresa %2 del ejercicio %3 está en uso: la base de datos %1 %4.\n\n"
                           "Sus datos no se han tocado. Cierre ese programa y vuelva a intentarlo.")
                .arg(lloc, parNumEmpresa.trimmed(), parExercici.trimmed(), motiu);
        return false;
    }
    // Never made again over it: a company may hold data that only a backup copy brings back.
    fTextBDEmpresaDanyada =
        QStringLiteral("La base de datos %1 de la empresa %2 del ejercicio %3 existe pero no se puede usar: %4.\n\n"
                       "No se creará de nuevo, porque puede tener datos: recupérela de una copia de seguridad, "
                       "o bórrela desde la ventana de selección de empresas.")
            .arg(lloc, parNumEmpresa.trimmed(), parExercici.trimmed(), motiu);
    return false;
}

QString tZ72DadesDeThread::DiagnosticaBDEmpresa(const QString& parExercici, const QString& parNumEmpresa)
{
    fTextBDEmpresaDanyada.clear();
    fBDEmpresaEnUs = false;
    if (!HiHaServidorExercicIEmpresa(parExercici, parNumEmpresa))
        return QString();
    dal::Connection connexio;
    DriverObligat().Driver_ObraBDEmpresa(IPServidor, fIdentitat.Programa2, parExercici, parNumEmpresa,
                                         DiscEmpresesFireBird(), connexio);
    ComprovaBDEmpresa(parExercici, parNumEmpresa, connexio, true);
    Tanca(connexio);
    return fTextBDEmpresaDanyada;
}

bool tZ72DadesDeThread::ObraBDEmpresa(const QString& parExercici, const QString& parNumEmpresa)
{
    TancaBDEmpresa();
    fTextBDEmpresaDanyada.clear();
    fBDEmpresaEnUs = false;
    if (HiHaServidorExercicIEmpresa(parExercici, parNumEmpresa)) {
        DriverObligat().Driver_ObraBDEmpresa(IPServidor, fIdentitat.Programa2, parExercici, parNumEmpresa,
                                             DiscEmpresesFireBird(), *fConnexioEmpresa);
        // Older data may lack the tables that their transformation below adds: they are checked after it.
        const bool ambTaules = fConnexioEmpresa->Connected() && ProgramaComple().isEmpty()
                               && ComparaVerDat(*fConnexioEmpresa) != tZ72VerDatMenor;
        ComprovaBDEmpresa(parExercici, parNumEmpresa, *fConnexioEmpresa, ambTaules);
    }
    if (fConnexioEmpresa->Connected() && ProgramaComple().isEmpty()) {
        tZ72GLOB& glob = GLOB();
        const bool anterior = ComparaVerDat(*fConnexioEmpresa) == tZ72VerDatMenor;
        const tZ72VerDades_ResultatTransformacio resultat = TransformaDadesAVersioActualSiCal(
            *fConnexioEmpresa, glob.ThreadPrincipal->IPServidor, parExercici, parNumEmpresa,
            glob.FinestraPrincipal() != nullptr);
        MostraMissatgesErrorTransformacio(resultat);
        if (resultat >= tZ72Transf_NoTransformades)
            Tanca(*fConnexioEmpresa);
        else if (anterior)
            ComprovaBDEmpresa(parExercici, parNumEmpresa, *fConnexioEmpresa, true);
    }
    QString exercici = parExercici;
    QString empresa = parNumEmpresa;
    if (fConnexioEmpresa->Connected()) {
        ObraEmpresaAnterior(parExercici, parNumEmpresa, true);
    } else {
        exercici.clear();
        empresa.clear();
    }
    EstableixEmpresaActual(exercici, empresa);
    return fConnexioEmpresa->Connected();
}

void tZ72DadesDeThread::TancaBDEmpresa()
{
    TancaConnexioConsultesUsuari(*this);
    Tanca(*fConnexioEmpresa);
    Tanca(*fConnexioEmpresaAnterior);
    TancaBDDRAVIK();
    EstableixEmpresaActual(QString(), QString());
}

tZ72ComparacioVerDats tZ72DadesDeThread::ComparaVerDat(dal::Connection& parBDaVerificar)
{
    const tZ72ArrayOfVariant fila = LlegeixVersio(parBDaVerificar, fIdentitat.Programa2);
    if (fila.size() != 2)
        return tZ72VerDatBuida;
    const QString versio = Text(fila.at(0));
    if (versio.isEmpty())
        return tZ72VerDatBuida;
    const QString verDat = GLOB().VerDat;
    if (versio == verDat)
        return Text(fila.at(1)) == QLatin1String("*") ? tZ72VerDatMenor : tZ72VerDatIguals;
    return versio < verDat ? tZ72VerDatMenor : tZ72VerDatMajor;
}

tZ72VerDades_ResultatTransformacio tZ72DadesDeThread::TransformaDadesAVersioActualSiCal(
    dal::Connection& parConnexio, const QString& parIPServidor, const QString& parExercici,
    const QString& parNumEmpresa, bool parPotMostrarMissatges)
{
    tZ72GLOB& glob = GLOB();
    tZ72VerDades_ResultatTransformacio resultat =
        VerificaVersioDades(parConnexio, parPotMostrarMissatges, parIPServidor, parExercici, parNumEmpresa);
    if (fIdentitat.Programa == QLatin1String("JOVRASTE") && resultat == tZ72Transf_ErrorTransformacio)
        resultat = tZ72Transf_CalTransformarAmbDRAVIK;
    if (fIdentitat.Programa == QLatin1String("FYRMOLA") && resultat <= tZ72Transf_OkTransformades) {
        // The commercial-management data carry their own version; restored also on an exception.
        const QString verDat = glob.VerDat;
        struct Restaura {
            tZ72IdentitatPrograma& identitat;
            tZ72GLOB& glob;
            QString verDat;
            ~Restaura()
            {
                identitat.Programa2 = QStringLiteral("KD");
                glob.VerDat = verDat;
            }
        } restaura{fIdentitat, glob, verDat};
        fIdentitat.Programa2 = QStringLiteral("LQ");
        glob.VerDat = glob.VerDatFYRMOLA;
        resultat = VerificaVersioDades(parConnexio, parPotMostrarMissatges, parIPServidor, parExercici, parNumEmpresa);
    }
    return resultat;
}

tZ72VerDades_ResultatTransformacio tZ72DadesDeThread::VerificaVersioDades(dal::Connection& parConnexio,
                                                                          bool parPotMostrarMissatges,
                                                                          const QString& parIPServidor,
                                                                          const QString& parExercici,
                                                                          const QString& parNumEmpresa)
{
    tZ72GLOB& glob = GLOB();
    const QString modul = fIdentitat.Programa2;
    const QString verDat = glob.VerDat;
    tZ72VerDades_ResultatTransformacio resultat = tZ72Transf_ErrorTransformacio;

    if (modul != QLatin1String("LQ")) {
        tZ72ArrayOfVariant fila;
        try {
            DonaPrimeraFila(QStringLiteral("SELECT I_VERDAT FROM ") + modul + QStringLiteral("INI"), &parConnexio, fila);
        } catch (const std::exception&) {
            fila.clear();
        }
        parConnexio.Commit();
        if (fila.isEmpty())
            return tZ72Transf_ErrorTransformacio;
        const QString versio = Text(fila.at(0)).trimmed();
        if (versio.isEmpty())
            return tZ72Transf_ErrorVerssioBuida;
        if (VersioDadesMesModerna(versio, verDat))
            return tZ72Transf_ErrorVerssioMesModerna;
        if (versio == verDat) {
            resultat = tZ72Transf_OkNoCalTransformar;
        } else if (!EsTransformacioAutomatica(modul, versio, verDat)) {
            if (!HiHaTransformar1(glob) && glob.OnMostraMissatge
                && glob.OnMostraMissatge(TextPreguntaTransformar, mbOK | mbCancel, mrCancel) != mrOk)
                return tZ72Transf_NoTransformades;
            // Upgrading needs this workstation alone on the database; a count that cannot be
            // read refuses as well, and no key held down skips the check.
            tZ72BD_Driver& driver = DriverObligat();
            const int connexions = driver.Driver_DonaConnexionsActives(parConnexio, modul, parIPServidor, parExercici,
                                                                       parNumEmpresa, DiscEmpresesFireBird());
            if (connexions != 1 || !driver.DarrerError().isEmpty()) {
                EnviaMissatgeVersio(TextAltresUsuarisConnectats);
                return tZ72Transf_NoTransformades;
            }
        }
    }

    // Without an upgrade chain the check ends here (a pending second pass waits for one).
    if (!glob.OnTransformaDadesVersio)
        return resultat;
    if (resultat != tZ72Transf_OkNoCalTransformar) {
        try {
            resultat = glob.OnTransformaDadesVersio(parConnexio, parPotMostrarMissatges);
        } catch (...) {
            resultat = tZ72Transf_ErrorTransformacio;
        }
    }
    if (resultat >= tZ72Transf_NoTransformades)
        return resultat;

    const tZ72ArrayOfVariant fila = LlegeixVersio(parConnexio, modul);
    if (fila.size() < 2 || Text(fila.at(0)).trimmed() != verDat)
        return tZ72Transf_ErrorTransformacio;
    if (Text(fila.at(1)) == QLatin1String("*") && !RefaProcessosPendents(parConnexio))
        return tZ72Transf_ErrorTransformacio;
    return resultat;
}

bool tZ72DadesDeThread::RefaProcessosPendents(dal::Connection& parConnexio)
{
    const QString modul = fIdentitat.Programa2;
    const tZ72ArrayOfVariant fila = LlegeixVersio(parConnexio, modul);
    if (fila.size() < 2 || Text(fila.at(1)) != QLatin1String("*"))
        return true;
    // Procedures and triggers of every company table again. Any failure keeps the mark so the
    // pass runs again at the next opening.
    bool ok = true;
    for (const tZ72DefTaula& taula : GLOB().ThreadPrincipal->Taules) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        if (EsTaulaEmpresaDelModul(taula, modul) && !CreaTaula(parConnexio, taula, te_edProcessos))
            ok = false;
    }
    if (!ok || !parConnexio.ExecSQL(QStringLiteral("UPDATE ") + modul + QStringLiteral("INI SET I_VERPAS2=' '")))
        return false;
    return parConnexio.Commit();
}

void tZ72DadesDeThread::EnviaMissatgeVersio(int parIdText)
{
    if (ExisteixGLOB() && GLOB().FinestraPrincipal())
        GLOB().EnviaMissatgePrincipal(WM_MostraMissatge, DonaTextIdioma(parIdText), DonaTextIdioma(TextTitolVersio));
}

void tZ72DadesDeThread::MostraMissatgesErrorTransformacio(tZ72VerDades_ResultatTransformacio parResultatTransformacio)
{
    switch (parResultatTransformacio) {
    case tZ72Transf_CalTransformarAmbDRAVIK: EnviaMissatgeVersio(TextTransformarAmbDRAVIK); break;
    case tZ72Transf_ErrorVerssioMassaAntiga: EnviaMissatgeVersio(TextVersioMassaAntiga); break;
    case tZ72Transf_ErrorVerssioBuida: EnviaMissatgeVersio(TextVersioBuida); break;
    case tZ72Transf_ErrorTransformacio: EnviaMissatgeVersio(TextErrorTransformacio); break;
    case tZ72Transf_ErrorVerssioMesModerna: {
        const QString& programa = fIdentitat.Programa;
        tZ72GLOB& glob = GLOB();
        if ((programa == QLatin1String("PADURE") || programa == QLatin1String("QUORVA")
             || programa == QLatin1String("BLINTEX"))
            && glob.FinestraPrincipal()) {
            if (glob.EnviaMissatgePrincipal(WM_PreguntaMissatge, DonaTextIdioma(TextPreguntaActualitzarPrograma),
                                            DonaTextIdioma(TextTitolVersio))
                != mrNo) {
                glob.PostaMissatgePrincipal(WM_ActualitzaPrograma);
                break;
            }
        }
        EnviaMissatgeVersio(TextVersioMesModerna);
        break;
    }
    default: break;
    }
}

bool tZ72DadesDeThread::CreaTaula(dal::Connection& parConnexio, const tZ72DefTaula& vDefTaula,
                                  tZ72DriverElementDefs parElementsAIncloure)
{
    try {
        dal::Script script(parConnexio);
        return script.Execute(DriverObligat().Driver_DonaDDLCrearTaula(vDefTaula, parElementsAIncloure));
    } catch (...) {
        return false;
    }
}

bool tZ72DadesDeThread::fCreaBDEmpresaSenseTaules(const QString& parPrograma2, const QString& parExercici,
                                                  const QString& parNumEmpresa, dal::Connection& parConnexio)
{
    if (!HiHaServidorExercicIEmpresa(parExercici, parNumEmpresa))
        return false;
    if (Engine == te_FireBird)
        CreaCarpeta(DonaCarpetaDadesFireBird(DiscEmpresesFireBird()));
    return DriverObligat().Driver_CreaBDEmpresa(IPServidor, parPrograma2, parExercici, parNumEmpresa,
                                                DiscEmpresesFireBird(), parConnexio);
}

bool tZ72DadesDeThread::CreaBDEmpresa(const QString& parExercici, const QString& parNumEmpresa,
                                      bool parSenseOmplirTaules, tZ72DriverElementDefs parElementsAIncloure)
{
    if (!HiHaServidorExercicIEmpresa(parExercici, parNumEmpresa))
        return false;
    TancaBDEmpresa();
    if (Engine == te_FireBird) {
        const QString carpeta = DonaCarpetaDadesFireBird(DiscEmpresesFireBird());
        for (qsizetype i = 3; i < carpeta.size(); ++i)
            if (carpeta.at(i) == u'\\')
                CreaCarpeta(carpeta.left(i + 1));
    }
    const QString modul = fIdentitat.Programa2;
    // Whole or not at all: Firebird makes the file under a temporary name that becomes the company's only
    // once it is whole; MySQL marks the new schema as in the making until it is.
    auto* firebird = dynamic_cast<tZ72BD_DriverFireBird*>(&DriverObligat());
    auto* mysql = dynamic_cast<tZ72BD_DriverMySQL*>(&DriverObligat());
    if (firebird ? !firebird->Driver_ComencaBDEmpresa(IPServidor, modul, parExercici, parNumEmpresa,
                                                      DiscEmpresesFireBird(), *fConnexioEmpresa)
        : mysql  ? !mysql->Driver_ComencaBDEmpresa(IPServidor, modul, parExercici, parNumEmpresa,
                                                   DiscEmpresesFireBird(), *fConnexioEmpresa)
                 : !fCreaBDEmpresaSenseTaules(modul, parExercici, parNumEmpresa, *fConnexioEmpresa))
        return false;
    // A database begun as in the making is dropped as such; one made in place is deleted.
    const auto desfes = [&] {
        const bool abandonada = firebird ? firebird->Driver_AbandonaBDEmpresa(*fConnexioEmpresa)
                                : mysql  ? mysql->Driver_AbandonaBDEmpresa(*fConnexioEmpresa)
                                         : false;
        if (!abandonada) {
            Tanca(*fConnexioEmpresa);
            EsborraBDEmpresa(modul, parExercici, parNumEmpresa);
        }
        return false;
    };
    if (!fConnexioEmpresa->Open())
        return desfes();
    // The new tables are made from the declared lists, never from what the empty database holds.
    Taules.clear();
    ::InicialitzaDefinicioTaules(Taules, fIdentitat.Programa, fIdentitat.HookTaulesEmpresa, {}, this);
    tZ72GLOB* glob = ExisteixGLOB() ? &GLOB() : nullptr;
    const int darrer = int(Taules.size()) - 1;
    for (int i = 0; i <= darrer; ++i) {
        if (Engine == te_MySql && glob && glob->OnMostraProgres)
            glob->OnMostraProgres(i, darrer);
        const tZ72DefTaula& taula = Taules[size_t(i)];
        if (!EsTaulaEmpresaDelModul(taula, modul))
            continue;
        PasCreacioBD();
        if (!CreaTaula(*fConnexioEmpresa, taula, parElementsAIncloure))
            return desfes();
    }
    PasCreacioBD();
    if (!parSenseOmplirTaules) {
        const QString taulaINI = modul + QStringLiteral("INI");
        const int index = QuinaTaulaEs(taulaINI);
        if (index >= 0) {
            // The one settings row, with the program's data version (the key comes from the database).
            const tZ72DefinicioCamps& camps = Taules[size_t(index)].DefCamps;
            const bool ambVersio = camps.IndexOf(QStringLiteral("I_VERDAT")) >= 0;
            const QString sql = ambVersio ? QStringLiteral("INSERT INTO ") + taulaINI + QStringLiteral(" (I_VERDAT) VALUES (:VERDAT)")
                                          : QStringLiteral("INSERT INTO ") + taulaINI + QStringLiteral(" DEFAULT VALUES");
            QVariantMap parametres;
            if (ambVersio)
                parametres.insert(QStringLiteral("VERDAT"), glob ? glob->VerDat : QString());
            if (!fConnexioEmpresa->ExecSQL(sql, parametres))
                return desfes();
        }
        if (glob && glob->OnInicialitzaTaulesEmpresa) {
            bool ok = false;
            try {
                ok = glob->OnInicialitzaTaulesEmpresa(Taules, *fConnexioEmpresa, TextAEnter(parExercici));
            } catch (...) {
                ok = false;
            }
            if (!ok)
                return desfes();
        }
        PasCreacioBD();
        fConnexioEmpresa->Commit();
    }
    // Whole now: it takes its final name, or loses its mark.
    if (firebird && !firebird->Driver_CompletaBDEmpresa(*fConnexioEmpresa))
        return desfes();
    if (mysql && !mysql->Driver_CompletaBDEmpresa(*fConnexioEmpresa))
        return desfes();
    EstableixEmpresaActual(parExercici, parNumEmpresa);
    if (fConnexioEmpresa->Connected())
        ObraEmpresaAnterior(parExercici, parNumEmpresa, false);
    return fConnexioEmpresa->Connected();
}

bool tZ72DadesDeThread::EsborraBDEmpresa(const QString& parPrograma2, const QString& parExercici,
                                         const QString& parNumEmpresa)
{
    if (!HiHaServidorExercicIEmpresa(parExercici, parNumEmpresa))
        return false;
    if (fConnexioEmpresa->Connected() && EsLaMateixaEmpresa(parExercici, parNumEmpresa, fExercici, fNumEmpresa))
        TancaBDEmpresa();
    return DriverObligat().Driver_EsborraBDEmpresa(IPServidor, parPrograma2, parExercici, parNumEmpresa,
                                                   DiscEmpresesFireBird());
}

int tZ72DadesDeThread::RenombraBDEmpresa(const QString& parPrograma2, const QString& parExercici,
                                         const QString& parNumEmpresa, const QString& parNouPrograma2,
                                         const QString& parNouNumEmpresa)
{
    if (!HiHaServidorExercicIEmpresa(parExercici, parNumEmpresa))
        return 4;
    return DriverObligat().Driver_RenombraBDEmpresa(IPServidor, parPrograma2, parExercici,
                                                    parNumEmpresa.trimmed().rightJustified(4, u'0'), parNouPrograma2,
                                                    parNouNumEmpresa.trimmed().rightJustified(4, u'0'),
                                                    DiscEmpresesFireBird());
}

bool tZ72DadesDeThread::EsborraDUP(const QString& parRutaDup)
{
    if (!fConnexioComu->Connected())
        ObraBDComu();
    return fConnexioComu->Connected() && DriverObligat().Driver_EsborraDUP(*fConnexioComu, parRutaDup);
}

bool tZ72DadesDeThread::CreaCarpeta(const QString& parRutaCarpeta)
{
    if (!fConnexioComu->Connected())
        ObraBDComu();
    return fConnexioComu->Connected() && DriverObligat().Driver_CreaCarpeta(*fConnexioComu, parRutaCarpeta);
}

bool tZ72DadesDeThread::CreaCarpetaDades()
{
    const QStringList parts = DonaCarpetaDadesFireBird(DiscEmpresesFireBird()).split(u'\\');
    if (parts.isEmpty())
        return false;
    QString ruta = parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts.at(i).isEmpty())
            continue;
        ruta += u'\\' + parts.at(i);
        if (!CreaCarpeta(ruta + u'\\'))
            return false;
    }
    return true;
}
