/*
 * Connects the restaurant program to the shared core and supplies its small lookups.
 * AssignaModulsPrograma sets the module codes and the callbacks through which the core later
 * reaches the restaurant's table definitions, initial values and report functions. The remaining
 * functions are called directly and read the company database, stored dialog settings or an INI
 * file. Most of them give an empty result when data is missing, but the document range query
 * throws if its SQL fails.
 */
#include "VQ.Defs.Restaurant.h"

#include "KD.Defs.FuncionsInforme.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.FinestresDef.Variables.h"

#include "KD.Calc.Schema.ValorsInicials.h"
#include "KD.Tractaments.ActualitzaVersio.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.SQL.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QSettings>

namespace {

// Company-wide settings scope of the settings rows.
constexpr quint8 kAmbitEmpresa = 3;

// The value of an edit stored by a settings dialog: <controles><edit><nombre/><text/></edit>.
QString ValorEditConfiguracio(const QDomDocument& parDocument, const QString& parNom)
{
    // A missing element yields a null one whose text is empty, so an incomplete document gives an
    // empty string, just like an unknown name. The first edit with the name wins.
    const QDomElement controls = parDocument.documentElement().firstChildElement(QStringLiteral("controles"));
    for (QDomElement e = controls.firstChildElement(QStringLiteral("edit")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("edit")))
        if (e.firstChildElement(QStringLiteral("nombre")).text() == parNom)
            return e.firstChildElement(QStringLiteral("text")).text();
    return {};
}

void PosaFila(dal::Query& parQuery, tZ72Opcions& parOpcions)
{
    // These names are both the option names and the column aliases, so a query handed to this
    // function must use exactly these aliases. Without a row the four options are still set, with
    // null values.
    for (const char* nom : {"NUMEROINICIAL", "NUMEROFINAL", "DATAINICIAL", "DATAFINAL"}) {
        const QString n = QString::fromLatin1(nom);
        parOpcions.fPosaValorOpcio(n, parQuery.Eof() ? QVariant() : parQuery.Value(n));
    }
}

}  // namespace

// Must run before the core uses these callbacks. The first module code is also the one
// ActualitzaVersioDadesKD puts before INI to find the settings table.
void AssignaModulsPrograma(tZ72GLOB& parGlob)
{
    parGlob.SetPrograma2(QStringLiteral("KD"));
    parGlob.SetPrograma2B(QStringLiteral("VQ"));
    parGlob.SetOnInicialitzaDefinicioTaulesEmpresa(&DefineixTaulesEmpresaRestaurant);
    parGlob.OnInicialitzaTaulesEmpresa = &InicialitzaTaulesEmpresaKD;
    OnRegistraFuncionsAvaluador = &PreparaAvaluadorZ72;
    // Once a report's rows are open: the commercial report functions ("L_IMPORTE" among them).
    OnDadesInformeObertes = &RegistraL_IMPORTESiCal;
}

void PreparaAvaluadorZ72(tLLAvaluador& parAvaluador, tZ72DadesDeThread* parThread)
{
    AfegeixVariablesProducteAvaluador(parAvaluador, parThread);
}

QString RutaProgramaHotel()
{
    // The file is looked up in the installation folder on each call; a missing file or key gives
    // an empty path.
    const QSettings ini(QDir(InstallRoot()).filePath(QStringLiteral("QUORVA.INI")), QSettings::IniFormat);
    return ini.value(QStringLiteral("Hotel/Programa")).toString().trimmed();
}

bool ExisteixProgramaHotel()
{
    const QString ruta = RutaProgramaHotel();
    // A folder at that path does not count, only an existing file.
    return !ruta.isEmpty() && QFileInfo(ruta).isFile();
}

void DonaDadesEmpresaHotel(tZ72DadesDeThread* parThread, const QString& parUsuari, QString& parNumero,
                           QString& parRuta)
{
    // Cleared first, so that an early return leaves both empty instead of keeping the caller's
    // earlier values.
    parNumero.clear();
    parRuta.clear();
    std::unique_ptr<QDomDocument> document;
    if (!LlegeixConfiguracioXML(kAmbitEmpresa, QStringLiteral("IDDLG_VQTPCO"), parUsuari, parThread, document)
        || !document)
        return;
    parNumero = ValorEditConfiguracio(*document, QStringLiteral("NUMERO_EMPRESA"));
    parRuta = ValorEditConfiguracio(*document, QStringLiteral("RUTA_EMPRESA"));
}

void DonaNomVenedorTPV(int parNumero, dal::Connection& parConnexio, QString& parNom)
{
    // An empty name covers every failure alike: no connection, a failed query or an unknown
    // number.
    parNom.clear();
    if (!parConnexio.Connected())
        return;
    dal::Query q(parConnexio, QStringLiteral("SELECT V_NOM_TPV,V_NOMBRE FROM KDVEN WHERE V_NUMERO=:p1 {LIMIT(1)}"));
    q.SetParam(QStringLiteral("p1"), parNumero);
    if (!q.Open() || q.Eof())
        return;
    // The point-of-sale name goes first and the full name stands in when it is blank: a blank
    // V_NOM_TPV with V_NOMBRE "Anna" gives "Anna".
    parNom = q.Value(0).toString().trimmed();
    if (parNom.isEmpty())
        parNom = q.Value(1).toString().trimmed();
    q.Close();
}

void DonaRangDocumentsSerie(tZ72DadesDeThread& parThread, const QString& parSerie, tZ72Opcions& parOpcions)
{
    // Without a connection the options stay empty, so the four names are absent rather than null.
    parOpcions.Clear();
    dal::Connection& connexio = parThread.GetConnexioEmpresa();
    if (!connexio.Connected())
        return;
    // Runs one range query and returns its row as options; a failed query throws with the engine's
    // message.
    const auto obre = [&](const QString& sql, const QVariantMap& parametres) {
        dal::Query q(connexio, sql);
        for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
            q.SetParam(it.key(), it.value());
        if (!q.Open())
            throw Exception(q.LastError().message);
        tZ72Opcions o;
        PosaFila(q, o);
        q.Close();
        return o;
    };
    if (parThread.ValorINI(QStringLiteral("I_FACT_TIC")).toString().trimmed() != QLatin1String("I")) {
        static const QString base = QStringLiteral(
            "SELECT MIN(T_NUMERO) AS NUMEROINICIAL, MAX(T_NUMERO) AS NUMEROFINAL, MIN(T_FECHA) AS DATAINICIAL, "
            "MAX(T_FECHA) AS DATAFINAL FROM KDTIK");
        parOpcions = obre(base + QStringLiteral(" WHERE T_ACUMULAD='N'"), {});
        // MIN and MAX return one row even when nothing matches, so a null first number is the sign
        // of no match. With tickets 10 to 50, of which 41 to 50 are marked N, the range is 41 to
        // 50; with none marked N, it is 10 to 50.
        if (parOpcions.fBuscaValorOpcio(QStringLiteral("NUMEROINICIAL")).isNull())
            parOpcions = obre(base, {});
        return;
    }
    // A blank series falls back to the one in the settings; the query then matches that series
    // exactly.
    QString serie = parSerie.trimmed();
    if (serie.isEmpty())
        serie = parThread.ValorINI(QStringLiteral("I_SER_FACT")).toString().trimmed();
    // The tickets are sales invoices: the purchase side of the headers has nothing to do here.
    parOpcions = obre(QStringLiteral("SELECT MIN(F_NUM_FAC) AS NUMEROINICIAL, MAX(F_NUM_FAC) AS NUMEROFINAL, "
                                     "MIN(F_FECH_FAC) AS DATAINICIAL, MAX(F_FECH_FAC) AS DATAFINAL FROM KDFAC "
                                     "WHERE F_CANAL='C' AND F_SERIE=:pserie"),
                      {{QStringLiteral("pserie"), serie}});
}

bool RecarrecFacturaEsManual(tZ72DadesDeThread& parThread)
{
    // Spaces and case are ignored, so " m " counts as manual; a blank or any other value does not.
    return parThread.ValorINI(QStringLiteral("I_REC_FACT")).toString().trimmed().toUpper() == QLatin1String("M");
}
