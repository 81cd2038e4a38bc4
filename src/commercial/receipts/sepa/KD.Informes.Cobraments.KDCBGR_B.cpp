/*
 * Turns the uncollected receipts of a remittance into a SEPA XML file, either direct debits
 * (Norma19) or transfers to customers (Norma34). ConstrueixRemesaSepa reads the company settings,
 * loads the receipt rows, lets AgrupaRebutsRemesa merge them, fills one of the two documents and
 * has its accounts checked. The tKDRemesaSepa it returns holds that document, and its count, total
 * and XML methods use whichever one is set. GravaFitxerRemesaSepa then writes the result to disk.
 * Failures come back in IdError and Error, so a caller has to look at them after building and
 * again after saving.
 */
#include "KD.Informes.Cobraments.KDCBGR_B.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Informes.Funcions.IBAN_SWIFT.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

// Optional progress hook, called with the zero-based index of each row just before that row is
// copied. It runs inside the reading's try block, so a std::exception thrown from it ends the
// build as a read error.
std::function<void(int)> OnLlegintFilaRemesaSepa;

namespace {

QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// A date-time column is reduced to its date so that due dates compare by day; a null value gives
// an invalid date.
QDate Data(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}
// The user's working date when the globals exist and hold a valid one, otherwise the system date.
QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}
// Gives an empty string when there are no globals, no main thread or no value, so callers need to
// test only for empty.
QString ValorEmpresa(const char* parCamp)
{
    tZ72DadesDeThread* t = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    const QVariant v = t ? t->ValorINI(QString::fromLatin1(parCamp)) : QVariant();
    return EsVariantNull(v) ? QString() : Text(v).trimmed();
}
// A blank BIC becomes the one of the bank code at positions 5 to 8 of the IBAN.
QString BicOBanc(const QString& parBic, const QString& parIban)
{
    if (!parBic.trimmed().isEmpty())
        return parBic.trimmed();
    return DonaBICDeBanc(parIban.trimmed().mid(4, 4));
}

// The inner join drops receipts whose customer is not in KDCLI. The text ends in a space because
// one of the ORDER BY clauses below is appended to it.
const char* kSQL =
    "SELECT R_IMP_REC, R_NUM_CLI, R_NOM_CLI, R_IBAN_BCO, R_BIC_BCO, R_SERIE, R_NUM_FAC, R_LINEA, R_VEN_REC, "
    "R_FECH_FAC, C_EMPRESA, C_NOM_FIS, C_LOCALID, C_DOMICIL, C_NIF, C_IDIOMA, C_IBAN_BCO, C_BIC_BCO FROM KDREV "
    "INNER JOIN KDCLI ON (KDREV.R_NUM_CLI = KDCLI.C_NUMERO) WHERE (R_IMP_COB = 0) AND (R_REM_BCO = :pRemesa) ";
// Columns of the remittance query, in its order.
enum : int {
    // Rows are read by position, so a column added to or moved in the SELECT must change here too;
    // a mismatch would read another column without an error.
    cImpRec, cNumCli, cNomCli, cIbanRebut, cBicRebut, cSerie, cNumFac, cLinia, cVenRec, cFechFac, cEmpresa, cNomFis,
    cLocalid, cDomicil, cNif, cIdioma, cIbanClient, cBicClient
};

// For debits dated by their own due date: rows of one due date must be adjacent, since a new
// creditor block starts whenever the date changes. Both orders also keep rows of equal customer,
// IBAN and due date together, which the grouping relies on.
const char* kOrdreVenciment =
    "ORDER BY R_REM_BCO, R_VEN_REC, {SUBSTRING(R_IBAN_BCO,5,8)}, R_NUM_CLI, R_IBAN_BCO, R_SERIE, R_NUM_FAC, R_LINEA";
const char* kOrdreCompte =
    "ORDER BY R_REM_BCO, {SUBSTRING(R_IBAN_BCO,5,8)}, R_NUM_CLI, R_IBAN_BCO, R_VEN_REC, R_SERIE, R_NUM_FAC, R_LINEA";

}  // namespace

// Together with the prefix below, the number codes two choices: 0 is CORE and 1 is B2B without a
// prefix, 2 is CORE and 3 is B2B with FSDD.
QString TipusNormaCarrecs(int parNorma) { return parNorma == 1 || parNorma == 3 ? QStringLiteral("B2B") : QStringLiteral("CORE"); }
QString PrefixNormaCarrecs(int parNorma) { return parNorma >= 2 ? QStringLiteral("FSDD") : QString(); }

tKDRemesaSepa::tKDRemesaSepa() = default;
tKDRemesaSepa::~tKDRemesaSepa() = default;
tKDRemesaSepa::tKDRemesaSepa(tKDRemesaSepa&&) noexcept = default;
tKDRemesaSepa& tKDRemesaSepa::operator=(tKDRemesaSepa&&) noexcept = default;

// Zero when neither document exists, as after a failed build; GravaFitxerRemesaSepa takes that as
// nothing to write.
int tKDRemesaSepa::NumTransaccions() const
{
    return Norma19 ? Norma19->CalculaNumTransaccions() : Norma34 ? Norma34->CalculaNumTransferencies() : 0;
}

Money tKDRemesaSepa::Total() const
{
    return Norma19 ? Norma19->CalculaImportTotalDeutes() : Norma34 ? Norma34->CalculaImportTotalCredits() : Money();
}

bool tKDRemesaSepa::Xml(QByteArray& parXml, QString& parError) const
{
    if (Norma19)
        return Norma19->OmpleStreamXML(parXml, &parError);
    if (Norma34)
        return Norma34->OmpleStreamXML(parXml, &parError);
    parError = QStringLiteral("No hay documento que grabar.");
    return false;
}

void AgrupaRebutsRemesa(const QList<tKDFilaRemesa>& parFiles, int& parFila, bool parAgrupar, Money& parImport,
                        QString& parText)
{
    const tKDFilaRemesa& f = parFiles.at(parFila);
    const bool bestreta = f.Serie == QLatin1String("*");
    parImport = f.Import;
    // A negative receipt is labelled as a credit only when not grouping. Series "*" is described
    // by the content of its IBAN column, other receipts by series, number and line, such as "FAC.
    // A-123/1".
    const QString prefix = !parAgrupar && f.Import < Money() ? QStringLiteral("ABO. ")
                           : bestreta                        ? QStringLiteral("CAR. ")
                                                             : QStringLiteral("FAC. ");
    QString text = prefix + (bestreta ? f.Iban : f.Serie + QStringLiteral("-") + f.NumFactura.trimmed() +
                                                     QStringLiteral("/") + f.Linia.trimmed());
    text = text.left(40).leftJustified(40, u' ');
    if (parAgrupar) {
        text = text.trimmed();
        while (parFila + 1 < parFiles.size()) {
            const tKDFilaRemesa& s = parFiles.at(parFila + 1);
            // Each row is compared with the group's first one and only neighbours are looked at,
            // so equal rows that are not adjacent would stay apart. Series is not compared:
            // invoices and "*" rows can share a group.
            if (s.Client != f.Client || s.Iban.trimmed() != f.Iban.trimmed() || s.Venciment != f.Venciment)
                break;
            ++parFila;
            parImport += s.Import;
            text += QStringLiteral(",") +
                    (s.Serie == QLatin1String("*") ? s.Iban.trimmed() : s.Serie + QStringLiteral("-") + s.NumFactura.trimmed());
        }
    }
    // Keeps the text within 40 characters, 37 plus three dots. Added receipts carry no line
    // number, as in "FAC. A-123/1,A-124".
    if (text.trimmed().size() > 40)
        text = text.trimmed().left(37) + QStringLiteral("...");
    parText = text;
}

tKDRemesaSepa ConstrueixRemesaSepa(const tKDParametresRemesaSepa& p)
{
    tKDRemesaSepa r;
    const QString nifEmpresa = ValorEmpresa("I_NIF_IMP");
    if (nifEmpresa.isEmpty()) {
        r.IdError = IdRemesaSenseNifEmpresa;
        r.Error = QStringLiteral("Falta el NIF de la empresa en sus datos generales.");
        return r;
    }
    const QString nomEmpresa = ValorEmpresa("I_EMPRESA");
    // A presenter of its own, when the company settings name one (a column not every company has).
    const QString nifPresentador = ValorEmpresa("NIF_PRESEN");
    const QString presentadorNom = nifPresentador.isEmpty() ? nomEmpresa : ValorEmpresa("NOM_PRESEN");
    const QString presentadorNif = nifPresentador.isEmpty() ? nifEmpresa : nifPresentador;
    // 0 to 3 choose direct debits; any other number builds transfers.
    const bool carrecs = p.NormaCarrecs >= 0 && p.NormaCarrecs <= 3;
    const QDate d = p.DataAbonament.isValid() ? p.DataAbonament : DataTreball();
    // Always three characters: "1" becomes "001", a blank becomes "000" and a longer value is cut.
    const QString sufix = p.Sufix.trimmed().left(3).rightJustified(3, u'0');
    const QString ibanEmpresa = p.IBAN.trimmed();
    const QString bicEmpresa = BicOBanc(p.BIC, ibanEmpresa);

    tZ72Sepa_Norma19* n19 = nullptr;
    tZ72Sepa_Norma34* n34 = nullptr;
    if (carrecs) {
        r.Norma19 = std::make_unique<tZ72Sepa_Norma19>();
        n19 = r.Norma19.get();
        n19->PresentadorNom = presentadorNom;
        n19->PresentadorNIF = presentadorNif;
        n19->Sufix = sufix;
        n19->Tipus = TipusNormaCarrecs(p.NormaCarrecs);
        n19->PrefixIdentificador = PrefixNormaCarrecs(p.NormaCarrecs);
    } else {
        r.Norma34 = std::make_unique<tZ72Sepa_Norma34>();
        n34 = r.Norma34.get();
        n34->PresentadorNom = presentadorNom;
        n34->PresentadorNIF = presentadorNif;
        n34->Sufix = sufix;
        tZ72Sepa_Deutor* b = n34->AfegeixDeutor();
        b->Nom = nomEmpresa;
        b->NIF = nifEmpresa;
        b->IBAN = ibanEmpresa;
        b->BIC = bicEmpresa;
        b->DataPagament = d;
    }
    // Uses n19, which is null for transfers, so it may be called only when carrecs is true.
    auto nouAcreedor = [&](const QDate& parData) {
        tZ72Sepa_Acreedor* a = n19->AfegeixAcreedor();
        a->Nom = nomEmpresa;
        a->NIF = nifEmpresa;
        a->IBAN = ibanEmpresa;
        a->BIC = bicEmpresa;
        a->DataCobro = parData;
        return a;
    };
    // With a date given, one creditor block takes all debits; without one, blocks are opened per
    // due date in the loop further down.
    if (carrecs && p.DataAbonament.isValid())
        nouAcreedor(d);

    // Every row is read before the document is built; a failure of the reading leaves no file.
    QList<tKDFilaRemesa> files;
    QList<QVariantList> valors;
    try {
        tKDOperacioBD op(nullptr);
        const bool perVenciment = carrecs && !p.DataAbonament.isValid();
        const QString sql = QString::fromLatin1(kSQL) + QString::fromLatin1(perVenciment ? kOrdreVenciment : kOrdreCompte);
        dal::Query q(op.Connexio(), sql, &op.Transaccio());
        if (!q.SetParam(QStringLiteral("pRemesa"), p.Remesa) || !q.Open())
            throw Exception(q.LastError().message);
        for (int i = 0; !q.Eof(); ++i) {
            if (OnLlegintFilaRemesaSepa)
                OnLlegintFilaRemesaSepa(i);
            const QVariantList v = q.Row();
            tKDFilaRemesa f;
            f.Import = VariantAMoneda(v.value(cImpRec));
            f.Serie = Text(v.value(cSerie)).trimmed();
            f.NumFactura = Text(v.value(cNumFac));
            f.Linia = Text(v.value(cLinia));
            f.Iban = Text(v.value(cIbanRebut));
            f.Client = v.value(cNumCli).toInt();
            f.Venciment = Data(v.value(cVenRec));
            files << f;
            // files and valors run in parallel: the same index is the same receipt, in short form
            // for the grouping and in full for the document.
            valors << v;
            // Next also returns false at the normal end of the rows, so only a recorded error
            // counts as a failure.
            if (!q.Next() && q.LastError().isError())
                throw Exception(q.LastError().message);
        }
    } catch (const std::exception& e) {
        // The document may already hold a creditor or debtor block, so it is dropped and the
        // result counts zero transactions.
        r.Norma19.reset();
        r.Norma34.reset();
        r.IdError = IdRemesaErrorLectura;
        r.Error = QStringLiteral("Error al leer los recibos de la remesa: ") + QString::fromUtf8(e.what());
        return r;
    }

    for (int i = 0; i < files.size(); ++i) {
        const QVariantList& primera = valors.at(i);
        const bool bestreta = files.at(i).Serie == QLatin1String("*");
        // For series "*" the receipt's IBAN column serves as descriptive text, so the account and
        // BIC come from the customer. They are taken from the group's first row, before the
        // grouping moves i.
        const QString iban = Text(primera.value(bestreta ? cIbanClient : cIbanRebut)).trimmed();
        const QString bic = BicOBanc(Text(primera.value(bestreta ? cBicClient : cBicRebut)), iban);
        // A receipt without an account is left out, and only that row is skipped because grouping
        // has not run yet.
        if (iban.isEmpty())
            continue;
        Money import;
        QString text;
        AgrupaRebutsRemesa(files, i, p.Agrupar, import, text);
        // Debits take positive totals and transfers negative ones, whose sign is turned below:
        // -30.00 is left out of a debit remittance but becomes a credit of 30.00 in a transfer
        // one. Grouping therefore matters, since a credit can lower a debit only when merged with
        // it.
        if (import.isZero() || (carrecs && import < Money()) || (!carrecs && import > Money()))
            continue;
        const QVariantList& v = valors.at(i);  // the group's last row
        const QDate venc = Data(v.value(cVenRec));
        tZ72Sepa_Deute* t = nullptr;
        if (carrecs) {
            // Opened only once there is a debt to add, so skipped rows leave no empty block.
            // Comparing with the last block alone is enough because the rows come sorted by due
            // date.
            if (!p.DataAbonament.isValid() && (n19->AcreedorCount() == 0 || n19->UltimAcreedor()->DataCobro != venc))
                nouAcreedor(venc);
            t = n19->UltimAcreedor()->AfegeixDeute();
        } else {
            t = n34->UltimDeutor()->AfegeixCredit();
        }
        const int client = v.value(cNumCli).toInt();
        const QString serie = Text(v.value(cSerie)).trimmed();
        const int linia = v.value(cLinia).toInt();
        t->fNumeroDeutorZelvo = client;
        t->fDeutorZelvo = Text(v.value(cEmpresa)).trimmed();
        t->fSerieZelvo = serie;
        if (serie == QLatin1String("20")) {
            t->fDataFacturaZelvo = venc;
            t->fNumFacturaZelvo = (QString::number(qAbs(client)) + QString::number(linia).rightJustified(2, u'0')).toInt();
        } else {
            t->fDataFacturaZelvo = Data(v.value(cFechFac));
            t->fNumFacturaZelvo = v.value(cNumFac).toInt();
        }
        t->fDataVencimentRebutZelvo = venc;
        t->fNumRebutZelvo = linia;
        const QString nomFiscal = Text(v.value(cNomFis)).trimmed();
        t->Nom = nomFiscal.isEmpty() ? Text(v.value(cEmpresa)).trimmed() : nomFiscal;
        t->NIF = Text(v.value(cNif)).trimmed();
        t->IBAN = iban;
        t->BIC = bic;
        t->Import = carrecs ? import : -import;
        t->ConcepteLinies = {text.trimmed()};
    }

    TKDIBANSWIFTF check;
    // Unlike a read failure, an exception here keeps the built document in the result next to the
    // error.
    try {
        r.ComptesCorrectes = carrecs ? check.KDVerificaIBAN_SWIFT_RemesaCobraments(*n19, r.Connexio)
                                     : check.KDVerificaIBAN_SWIFT_RemesaAbonamentsoPagaments(*n34, QStringLiteral("C"), r.Connexio);
    } catch (const std::exception& e) {
        r.IdError = -1;
        r.Error = QString::fromUtf8(e.what());
    }
    return r;
}

// Adds a separator only if the folder lacks one; an empty folder gives a relative name, and a
// blank name gives just ".XML", which GravaFitxerRemesaSepa refuses.
QString NomFitxerRemesaSepa(const QString& parCarpeta, const QString& parNom)
{
    QString carpeta = parCarpeta;
    if (!carpeta.isEmpty() && !carpeta.endsWith(u'/') && !carpeta.endsWith(u'\\'))
        carpeta += u'/';
    return carpeta + parNom.trimmed() + QStringLiteral(".XML");
}

// Accepts a bare file name only: separators, a colon or a leading dot would point outside the
// chosen folder or name a hidden file.
bool NomFitxerRemesaValid(const QString& parNom)
{
    const QString nom = parNom.trimmed();
    return !nom.isEmpty() && !nom.contains(u'/') && !nom.contains(u'\\') && !nom.startsWith(u'.') && !nom.contains(u':');
}

bool GravaFitxerRemesaSepa(tKDRemesaSepa& parRemesa, const QString& parFitxer)
{
    if (parRemesa.NumTransaccions() == 0) {
        parRemesa.IdError = IdRemesaSenseTransaccions;
        parRemesa.Error = QStringLiteral("La remesa no tiene recibos: no se ha generado ningún fichero.");
        return false;
    }
    QByteArray xml;
    QString error;
    if (!parRemesa.Xml(xml, error)) {
        parRemesa.IdError = -1;
        parRemesa.Error = error;
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an existing file as it was. The name is tested before open, so a blank one creates
    // nothing.
    QSaveFile f(parFitxer);
    if (QFileInfo(parFitxer).fileName() == QLatin1String(".XML") || !f.open(QIODevice::WriteOnly) ||
        f.write(xml) != xml.size() || !f.commit()) {
        f.cancelWriting();
        parRemesa.IdError = IdRemesaFitxerNoCreat;
        parRemesa.Error = QStringLiteral("No se puede crear el fichero %1.").arg(QDir::toNativeSeparators(parFitxer));
        return false;
    }
    return true;
}
