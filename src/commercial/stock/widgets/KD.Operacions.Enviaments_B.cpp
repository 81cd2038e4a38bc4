/*
 * Carries the rows of the shipments grid to and from table KDLNV and looks up the delivery notes
 * and recipients typed in them. Most columns pass through the base class, while the delivery note
 * and the recipient are converted here. The recipient is a single number in the grid but is spread
 * over three table columns, and the pre-customer settings in Config take part in that split. They
 * are therefore read again before a lookup or a save, and reused for the rest of that pass.
 */
#include "KD.Operacions.Enviaments_B.h"

#include "KD.Calc.Schema.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.MantenimentR_B.h"
#include "Z72.Util.Text.h"

namespace {

// Indexed by grid column, so the order must follow the column constants. The two names between
// asterisks are not table fields: LlegeixCelda and EscriuCelda3 handle those columns before the
// base class sees them.
const char* const NomsColumnes[tKDLNMF_B::NumColumnes] = {
    "*NUMERO_DOCUMENTO*", "*DESTINATARIO*", "E_EMPRESA", "E_DOMICIL", "E_RUTA", "E_PORTES",
    "E_BULTOS",           "E_KILOS",        "E_IMPORTE", "E_TELEFON", "E_LOCALID"};

tZ72DadesDeThread* Principal() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

}  // namespace

tKDLNMF_B::tKDLNMF_B(QObject* aOwner) : TZ72MantGridF_B(aOwner)
{
    NomTaula = QStringLiteral("KDLNV");
    CampLINEA = QStringLiteral("E_LINEA");
}

// An index outside 0 to NumColumnes - 1 gives an empty name.
QString tKDLNMF_B::NomColumna(int parCol)
{
    return parCol >= 0 && parCol < NumColumnes ? QString::fromLatin1(NomsColumnes[parCol]) : QString();
}

// The table's own connection comes first; without a table, the main thread must already exist,
// since its company connection is used.
dal::Connection& tKDLNMF_B::Connexio()
{
    if (Taula != nullptr)
        return Taula->Connexio();
    return Principal()->ConnexioEmpresa();
}

// Refreshes Config as well as returning it, so callers may go on with either. Without a main
// thread the settings come from KDINI.
tKDConfigPreclients tKDLNMF_B::RellegeixConfig()
{
    tZ72DadesDeThread* t = Principal();
    Config = LlegeixConfigPreclients(Connexio(), t != nullptr ? t->NomTaulaINI() : QStringLiteral("KDINI"));
    return Config;
}

// The leading :: selects the free function; without it the name would find this member instead.
std::optional<tKDDadesEnviament> tKDLNMF_B::ValidaAlbara(qint64 parNumero) { return ::ValidaAlbara(Connexio(), parNumero); }

std::optional<tKDDadesEnviament> tKDLNMF_B::ValidaDestinatari(qint64 parNumero)
{
    return ::ValidaDestinatari(Connexio(), parNumero, RellegeixConfig());
}

bool tKDLNMF_B::HiHaTrameses() { return ::HiHaTrameses(Connexio()); }

bool tKDLNMF_B::HiHaTramesesDia(const QDate& parData) { return ::HiHaTramesesDia(Connexio(), parData); }

bool tKDLNMF_B::LlegeixCelda(tZ72StringGrid* parGrid, int parCol, int parRow)
{
    if (parCol == cAlbara) {
        // Number 0 means no delivery note and shows as a blank cell; EscriuCelda3 turns the blank
        // back into 0.
        const qint64 n = Taula->FieldByName(QStringLiteral("E_NUMALB")).toLongLong();
        parGrid->SetCells(parCol, parRow, n == 0 ? QString() : QString::number(n));
        return true;
    }
    if (parCol == cDestinatari) {
        const auto camp = [this](const char* c) {
            const QVariant v = Taula->FieldByName(QLatin1String(c));
            return EsVariantNull(v) ? QVariant() : v;
        };
        parGrid->SetCells(parCol, parRow, TextDestinatari(camp("E_NUM_PRO"), camp("E_NUM_PCL"), camp("E_NUM_CLI")));
        return true;
    }
    return TZ72MantGridF_B::LlegeixCelda(parGrid, parCol, parRow);
}

bool tKDLNMF_B::EscriuCelda3(tZ72StringGrid* parGrid, int parCol, QVariantMap& parValors, int parRow)
{
    const QString text = parGrid->Cells(parCol, parRow).trimmed();
    if (parCol == cAlbara) {
        parValors.insert(QStringLiteral("E_NUMALB"), text.isEmpty() ? qint64(0) : TextAEnter64(text));
        return true;
    }
    if (parCol == cDestinatari) {
        // The first row of a save reads the settings again; the rest of the save uses them.
        if (parRow == 0)
            RellegeixConfig();
        const tKDColumnesDestinatari c = ColumnesDestinatari(text, Config);
        // All three columns are set on every write, so that a recipient changed from one kind to
        // another does not leave the former column out of the update.
        parValors.insert(QStringLiteral("E_NUM_PRO"), c.Proveidor);
        parValors.insert(QStringLiteral("E_NUM_PCL"), c.Preclient);
        parValors.insert(QStringLiteral("E_NUM_CLI"), c.Client);
        return true;
    }
    return TZ72MantGridF_B::EscriuCelda3(parGrid, parCol, parValors, parRow);
}

// Gives the unknown recipients once each, in row order and with their sign, as CreaDestinataris
// takes them. If neither 12 nor -7 exists, rows 12, 12, -7 give 12, -7.
QList<qint64> tKDLNMF_B::DestinatarisInexistents(tZ72StringGrid* parGrid)
{
    QList<qint64> r;
    RellegeixConfig();
    for (int f = 0; f < parGrid->RowCount(); ++f) {
        const qint64 n = TextAEnter64(parGrid->Cells(cDestinatari, f).trimmed());
        if (n == 0 || r.contains(n))
            continue;
        if (!::ValidaDestinatari(Connexio(), n, Config))
            r << n;
    }
    return r;
}

// Stops at the first record that cannot be created and puts its signed number in parError; those
// created before it are not undone here.
bool tKDLNMF_B::CreaDestinataris(const QList<qint64>& parNumeros, QString& parError)
{
    const tKDConfigPreclients cfg = RellegeixConfig();
    for (qint64 n : parNumeros) {
        int taula = NumTaulaKDCLI;
        switch (ClassificaDestinatari(n, cfg)) {
        case tKDTipusDestinatari::Proveidor: taula = NumTaulaKDPRO; break;
        case tKDTipusDestinatari::Preclient: taula = NumTaulaKDPCL; break;
        case tKDTipusDestinatari::Client: break;
        case tKDTipusDestinatari::Cap: continue;
        }
        // One that exists meanwhile is left as it is.
        if (::ValidaDestinatari(Connexio(), n, cfg))
            continue;
        // The sign only tells the kind of recipient, so it is dropped from the key: supplier -7 is
        // created as 7.
        if (!CreaRegistrePerDefecte(taula, QString::number(qAbs(n)))) {
            parError = QString::number(n);
            return false;
        }
    }
    return true;
}

// Takes the document from one matching line of KDLIN. A failed query and no match both return
// false, with the output parameters untouched.
bool tKDLNMF_B::DocumentAlbara(qint64 parAlbara, qint64 parDestinatari, QString& parCanal, QString& parSerie,
                               qint64& parNumero)
{
    // The kind decides which column is compared: L_NUM_PCL for a pre-customer, L_NUM_CLI for
    // anything else.
    const bool preclient = ClassificaDestinatari(parDestinatari, RellegeixConfig()) == tKDTipusDestinatari::Preclient;
    dal::Query q(Connexio(), QStringLiteral("SELECT L_CANAL, L_SERIE, L_NUM_DOC FROM KDLIN WHERE (L_NUM_ALB=:pL_NUM_ALB) AND ") +
                                 (preclient ? QStringLiteral("(L_NUM_PCL=:pDesti)") : QStringLiteral("(L_NUM_CLI=:pDesti)")) +
                                 QStringLiteral(" {LIMIT(1)}"));
    q.SetParam(QStringLiteral("pL_NUM_ALB"), parAlbara);
    q.SetParam(QStringLiteral("pDesti"), parDestinatari);
    if (!q.Open() || q.Eof())
        return false;
    parCanal = q.Value(0).toString().trimmed();
    parSerie = q.Value(1).toString().trimmed();
    parNumero = q.Value(2).toLongLong();
    return true;
}
