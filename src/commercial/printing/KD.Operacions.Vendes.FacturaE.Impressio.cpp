/*
 * Gathers an invoice's data, has it turned into XML and writes that to the report's export stream,
 * then signs the finished file as a separate step. GeneraFitxerFacturaE takes the series and
 * number from the run's options, the customer from a report variable and the lines from its
 * caller, and LlegeixDadesFacturaE reads the rest from the database. Its failures are left in the
 * document's ErrorExportacio, while the signing functions answer false with a text. Signing works
 * on the file on disk, so it has to follow the writing.
 */
#include "KD.Operacions.Vendes.FacturaE.Impressio.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.Funcions.Vecl0.h"
#include "KD.Operacions.Vendes.Impressio.h"
#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Correu.Signatura.h"
#include "Z72.Util.Hooks.h"

#include <QFile>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// A column's value; texts without the blanks a fixed-width column pads them with on some engines.
QVariant Valor(dal::Query& q, int c)
{
    // Only trailing spaces go: "AB  " becomes "AB", leading ones stay, and a text of nothing but
    // spaces becomes empty.
    QVariant v = q.Value(c);
    if (v.metaType().id() == QMetaType::QString) {
        QString t = v.toString();
        while (!t.isEmpty() && t.back() == u' ')
            t.chop(1);
        v = t;
    }
    return v;
}

// The first row of a statement, by upper-case column name; empty when there is none.
QVariantMap PrimeraFila(dal::Query& q)
{
    // A statement that fails to open and one without rows both give an empty map; the caller can't
    // tell them apart here. Keys are upper-case, so lookups must be too.
    QVariantMap r;
    if (!q.Open() || q.Eof())
        return r;
    for (int c = 0; c < q.FieldCount(); ++c)
        r.insert(q.FieldName(c).toUpper(), Valor(q, c));
    return r;
}

QList<QVariantMap> Files(dal::Query& q)
{
    QList<QVariantMap> files;
    if (!q.Open())
        return files;
    for (; !q.Eof(); q.Next()) {
        QVariantMap r;
        for (int c = 0; c < q.FieldCount(); ++c)
            r.insert(q.FieldName(c).toUpper(), Valor(q, c));
        files << r;
    }
    return files;
}

// A report variable's value; 0 when the run did not set it.
double ValorVariable(tLLInforme& inf, const QString& nom)
{
    if (!inf.Avaluador)
        return 0;
    // The name is compiled and evaluated as a formula of its own. Whatever it throws, an unknown
    // name for instance, ends as 0.
    try {
        const int n = inf.Avaluador->Compila(nom);
        inf.Avaluador->Avalua(n);
        const QVariant v = inf.Avaluador->Resultat(n);
        return v.toDouble();
    } catch (...) {
        return 0;
    }
}

}  // namespace

// Each query lives in its own block, so it is gone before the next one opens on the same
// connection.
void LlegeixDadesFacturaE(dal::Connection& parConnexio, const QString& parSerie, int parNumero, int parClient,
                          tFacturaEDades& parDades)
{
    {
        dal::Query q(parConnexio, L("SELECT * FROM KDINI"));
        parDades.Empresa = PrimeraFila(q);
    }
    {
        dal::Query q(parConnexio, L("SELECT * FROM KDFAC WHERE F_CANAL=:canal AND F_SERIE=:serie AND F_NUM_FAC=:num"));
        q.SetParam(L("canal"), L("C"));
        q.SetParam(L("serie"), parSerie);
        q.SetParam(L("num"), parNumero);
        parDades.Factura = PrimeraFila(q);
    }
    {
        dal::Query q(parConnexio, L("SELECT * FROM KDCLI WHERE C_NUMERO=:num"));
        q.SetParam(L("num"), parClient);
        parDades.Client = PrimeraFila(q);
    }
    {
        dal::Query q(parConnexio, L("SELECT * FROM KDREV WHERE R_SERIE=:serie AND R_NUM_FAC=:num ORDER BY R_VEN_REC"));
        q.SetParam(L("serie"), parSerie);
        q.SetParam(L("num"), parNumero);
        parDades.Rebuts = Files(q);
    }
}

void GeneraFitxerFacturaE(tLLInforme& parInforme, const QString& parFitxer, bool parSigna, const QString& parAlias,
                          const QList<QVariantMap>& parLinies, tZ72DadesDeThread* parThread)
{
    Q_UNUSED(parFitxer);
    Q_UNUSED(parSigna);
    Q_UNUSED(parAlias);
    tLLDocument* doc = parInforme.Document();
    // Keeps the first error: a later one does not cover the cause already noted in the document.
    auto falla = [&](const QString& error) {
        if (doc != nullptr && doc->ErrorExportacio.isEmpty())
            doc->ErrorExportacio = error;
    };
    // The thread's company connection goes first, and the report's own is used only when that one
    // is not open.
    dal::Connection* cx = parThread != nullptr && parThread->ConnexioEmpresa().Connected() ? &parThread->ConnexioEmpresa()
                                                                                             : parInforme.ConnexioSQL;
    if (cx == nullptr || parInforme.ExportStream == nullptr) {
        falla(DonaTextIdioma(95900));
        return;
    }
    tFacturaEDades d;
    const QString serie = parInforme.Opcions.fBuscaValorOpcio(L("serie")).toString().trimmed();
    const int numero = parInforme.Opcions.fBuscaValorOpcio(L("numerodocumento")).toInt();
    // Comes from the report's variable, not from the options, so the document's header must have
    // been loaded by now. Without it the customer is 0.
    const int client = int(ValorVariable(parInforme, L("P_NUM_CLPR")));
    try {
        LlegeixDadesFacturaE(*cx, serie, numero, client, d);
    } catch (const std::exception& e) {
        falla(QString::fromUtf8(e.what()));
        return;
    }
    d.Linies = parLinies;
    // Only the sales print run's variables carry the VAT rates; with another kind the cast gives
    // null and NIvas stays as it was created.
    if (auto* vars = dynamic_cast<tKDVECLVariablesDocument*>(parInforme.Variables.get()))
        d.NIvas = vars->NIvas;
    // The lines' prices include VAT on a level whose prices do, and on the series that invoices
    // point-of-sale tickets (the print run shows them with it).
    const int tarifa = d.Client.value(L("C_TARIFA")).toInt();
    d.PreusAmbIva = PreuAmbIvaSegonsNivell(tarifa, parThread) ||
                    EsTiquetFacturable(QString::number(client), serie, eVenda, true,
                                       d.Client.value(L("C_SER_FAC")).toString().trimmed(), parThread);
    d.QuantitatsPerFormula = VariablesCombinadesPerFormula(0, parThread);
    QString error;
    const QByteArray xml = GeneraXMLFacturaE(d, error);
    // An empty result is how the generator reports failure, with the reason in error; nothing has
    // been written to the stream at that point.
    if (xml.isEmpty()) {
        falla(error);
        return;
    }
    // A short write counts as a failure too, not just the -1 of an error.
    if (parInforme.ExportStream->write(xml) != xml.size())
        falla(parInforme.ExportStream->errorString());
}

QString AliasSignaturaFacturaE(const tZ72Opcions& parOpcions)
{
    if (!parOpcions.ExisteixOpcio(L("alias_autofirma")) || !parOpcions.ExisteixOpcio(L("certificado_digital")))
        return QString();
    const QString alias = parOpcions.fBuscaValorOpcio(L("alias_autofirma")).toString();
    const QString certificat = parOpcions.fBuscaValorOpcio(L("certificado_digital")).toString();
    // The empty test is needed because every text starts with an empty one, which would drop any
    // alias. With certificate "CERT1", the alias "CERT1 (2)" gives an empty answer and "OTHER" is
    // returned as it is.
    if (!certificat.isEmpty() && alias.startsWith(certificat))
        return QString();
    return alias;
}

bool SignaFitxerFacturaE(const QString& parFitxer, const QString& parAlias, QString* parError)
{
    // The suffix is added to the whole name, extension included: "f.xml" gives
    // "f.xml_signed.xsig".
    const QString signat = parFitxer + L("_signed.xsig");
    QString error;
    // The tool is not started when the file to sign does not exist.
    bool ok = QFile::exists(parFitxer) && tZ72Autofirma::Executa_AutoFirma(parFitxer, signat, parAlias, &error);
    // The tool's own success is not enough: without a signed file on disk the signing has failed.
    if (ok && !QFile::exists(signat))
        ok = false;
    if (!ok) {
        QFile::remove(signat);
        // When the tool gave no reason, the file's name stands in, so a failure never leaves the
        // caller an empty text. On success parError is not touched.
        if (error.isEmpty())
            error = parFitxer;
        if (parError != nullptr)
            *parError = error;
    }
    return ok;
}

bool SignaFitxerFacturaEAmbCertificat(const QString& parFitxer, tZ72Opcions& parOpcions, QString* parError)
{
    // Must come before the alias is read, as it may put it into the options. The alias is then
    // taken directly and not through AliasSignaturaFacturaE, which would blank one that begins
    // with the certificate's name.
    tZ72Autofirma::ObteNomCertificat_i_AliasAutoFirma(parOpcions);
    return SignaFitxerFacturaE(parFitxer, parOpcions.fBuscaValorOpcio(L("alias_autofirma")).toString().trimmed(), parError);
}
