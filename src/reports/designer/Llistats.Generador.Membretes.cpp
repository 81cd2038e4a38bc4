/*
 * Connects a designer menu code with one of the letterhead texts stored in the company's settings
 * table. DadesMembreteEmpresa yields the descriptor from which the reading and writing functions
 * take the column and master names. Reading uses the cached settings value; writing runs an
 * UPDATE, commits and then refreshes that cache, so a later read sees the new text. Separately,
 * tLLDefinicioSpoolerTemporal keeps a SPOOLER table definition in the context's dictionary for as
 * long as the object lives.
 */
#include "Llistats.Generador.Membretes.h"

#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Dictionary.h"

bool DadesMembreteEmpresa(int parTag, const QString& parPrograma2, tLLMembreteEmpresa& parMembrete)
{
    // Filled locally and copied out at the end, so an unknown code leaves the caller's descriptor
    // untouched.
    tLLMembreteEmpresa m;
    m.Tag = parTag;
    switch (parTag) {
    case 1027:
        m.Camp = QStringLiteral("I_MEMBRETE");
        m.Master = parPrograma2 == QLatin1String("WB") ? QStringLiteral("WBMembreteMasterLis")
                                                       : QStringLiteral("Z72MembreteMasterLis");
        m.Mode = tLLem_MembreteLlistats;
        break;
    case 1029:
        m.Camp = QStringLiteral("I_MEMBRTXT");
        m.Master = QStringLiteral("Z72MembreteMasterTxt");
        m.Mode = tLLem_MembreteTextes;
        break;
    case 1036:
        m.Camp = QStringLiteral("I_MEMBRFAX");
        m.Master = QStringLiteral("Z72MembreteMasterFax");
        // The fax goes with tLLem_No, the value an ordinary document has too, so Mode alone does
        // not tell that a letterhead is being edited.
        m.Mode = tLLem_No;
        m.AmbSpooler = true;
        break;
    case 1037:
        m.Camp = QStringLiteral("I_MEMBRCAR");
        m.Master = QStringLiteral("Z72MembreteMasterCar");
        m.Mode = tLLem_MembreteCartes;
        m.AmbSpooler = true;
        break;
    case 1038:
        m.Camp = QStringLiteral("I_PIEEMAIL");
        m.Master = QStringLiteral("Z72MembretePieEmail");
        m.Mode = tLLem_PeuEmail;
        m.AmbSpooler = true;
        break;
    default:
        return false;
    }
    parMembrete = m;
    return true;
}

QByteArray LlegeixMembreteEmpresa(const tZ72DadesDeThread& parContext, const tLLMembreteEmpresa& parMembrete,
                                  const std::function<QByteArray(const QString&)>& parMaster)
{
    const QVariant valor = parContext.ValorINI(parMembrete.Camp);
    // A byte array is taken as it is, any other value through its string as UTF-8, the encoding
    // GravaMembreteEmpresa also assumes. A value of nothing but blanks counts as not saved and
    // falls back to the master.
    QByteArray text = valor.typeId() == QMetaType::QByteArray ? valor.toByteArray() : valor.toString().toUtf8();
    if (text.trimmed().isEmpty() && parMaster)
        text = parMaster(parMembrete.Master);
    return text;
}

bool GravaMembreteEmpresa(tZ72DadesDeThread& parContext, const tLLMembreteEmpresa& parMembrete,
                          const QByteArray& parText, QString& parError)
{
    parError.clear();
    dal::Connection& c = parContext.ConnexioEmpresa();
    const QString taula = parContext.NomTaulaINI();
    const int index = parContext.QuinaTaulaEs(taula);
    // The table and column names come from the dictionary, never from outside.
    if (!c.Connected() || index < 0 || parContext.Taules[size_t(index)].DefCamps.IndexOf(parMembrete.Camp) < 0) {
        parError = c.Connected() ? QStringLiteral("La tabla %1 no tiene la columna %2.").arg(taula, parMembrete.Camp)
                                 : QStringLiteral("No hay ninguna empresa abierta.");
        return false;
    }
    // The text travels as a bound parameter. There is no WHERE clause, so the statement relies on
    // the table holding the company's settings row alone.
    const bool fet = c.ExecSQL(QStringLiteral("UPDATE ") + taula + QStringLiteral(" SET ") + parMembrete.Camp
                                   + QStringLiteral("=:TEXT"),
                               {{QStringLiteral("TEXT"), QString::fromUtf8(parText)}});
    // An UPDATE that finds no row succeeds without storing anything, so fewer than one affected
    // row is treated as a failure and rolled back.
    const qint64 files = fet ? c.RowsAffected() : 0;
    if (!fet || files < 1) {
        parError = fet ? QStringLiteral("La empresa no tiene fila de configuración en %1.").arg(taula)
                       : c.LastError().message;
        c.Rollback();
        return false;
    }
    if (!c.Commit()) {
        parError = c.LastError().message;
        c.Rollback();
        return false;
    }
    // Comes after the commit, so the cache does not pick up a text that could still be rolled
    // back.
    parContext.RefrescaValorsTaulaINI();
    return true;
}

// Completes the definition before moving it to the end of Taules, and fIndex remembers that place
// for the destructor. The context is held by reference and has to outlive this object.
tLLDefinicioSpoolerTemporal::tLLDefinicioSpoolerTemporal(tZ72DadesDeThread& parContext) : fContext(parContext)
{
    tZ72DefTaula t;
    t.Nom = QStringLiteral("SPOOLER");
    t.TipusBaseDades = tZ72BD_Correspondencia;
    t.TitolFitxeriCamps = 5539;
    tZ72DefinicioCamps& c = t.DefCamps;
    c.PotTenirCampsExtra = false;
    c.Add(QStringLiteral("S_ID"), tNumeric, tcPrimaryKeyGenerator, 10, 0, d_No);
    const auto text = [&c](const char* nom, quint16 mida, tZ72AccesCampEdGlo acces = d_No) {
        c.Add(QString::fromLatin1(nom), tCaracter, tcNormal, mida, 0, acces);
    };
    text("S_ESTADO", 1);
    text("S_DIAHORA", 14);
    text("S_DIAHORAO", 14);
    text("S_SERIE", 1);
    c.Add(QStringLiteral("S_REINT"), tNumeric, tcNormal, 1, 0, d_No);
    text("S_EMPRESA", 6);
    text("S_EJERCICIO", 4);
    text("S_REMPRESA", 40, d_Total);
    text("S_RPERSONA", 30, d_Total);
    text("S_CODUSU", 10, d_Total);
    for (const char* nom : {"S_E_MAIL", "S_SMTP_S", "S_SMTP_U", "S_SMTP_C"})
        text(nom, 60);
    text("S_DEMPRESA", 30, d_Total);
    text("S_DPERSONA", 40, d_Total);
    text("S_DDOMICILIO", 60, d_Total);
    text("S_DLOCALIDAD", 60, d_Total);
    text("S_DTIPO", 1);
    text("S_DADDR", 60);
    text("S_ASUNTO", 60, d_Total);
    c.Add(QStringLiteral("S_MENSAJE"), tMemorandum, tcNormal, 10, 0, d_No);
    c.Add(QStringLiteral("S_ID_QXW"), tNumeric, tcNormal, 6, 0, d_No, QVariant(0));
    text("S_FECHA", 8, d_Total);
    text("S_REFERENCIA", 60, d_Total);
    // Taken after the last Add so that the whole field list counts as non-extra; a new field
    // belongs above this line.
    c.NumCampsNoExtra = c.Count();
    fContext.Taules.push_back(std::move(t));
    fIndex = fContext.Taules.size() - 1;
}

// If the dictionary has grown or shrunk since, nothing is popped, so an entry added by other code
// is not removed by mistake.
tLLDefinicioSpoolerTemporal::~tLLDefinicioSpoolerTemporal()
{
    // Only the entry this added, which is still the last one.
    if (fContext.Taules.size() == fIndex + 1 && fContext.Taules.back().Nom == QLatin1String("SPOOLER"))
        fContext.Taules.pop_back();
}
