#include "KD.Informes.Pagaments.KDPAGR_B.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.OperacioBD.h"
#include "KD.Informes.Funcions.IBAN_SWIFT.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

std::function<void(int)> OnLlegintFilaRemesaPagaments;

namespace {

QString L(const char* t) { return QString::fromUtf8(t); }
QString Text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
QDate Data(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}
QDate DataTreball()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}
QString ValorEmpresa(const char* parCamp)
{
    tZ72DadesDeThread* t = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    const QVariant v = t ? t->ValorINI(L(parCamp)) : QVariant();
    return EsVariantNull(v) ? QString() : Text(v).trimmed();
}
// A blank BIC becomes the one of the bank code at positions 5 to 8 of the IBAN.
QString BicOBanc(const QString& parBic, const QString& parIban)
{
    if (!parBic.trimmed().isEmpty())
        return parBic.trimmed();
    return DonaBICDeBanc(parIban.trimmed().mid(4, 4));
}

// Columns of the remittance statement, in its order.
enum : int {
    cNumPro, cIbanRebut, cBicRebut, cImpRec, cVenRec, cSerie, cLinia, cFechFac, cNumFac, cNumFco, cFechFco
};
// Columns of the suppliers' statement.
enum : int { cpNumero, cpIban, cpBic, cpEmpresa, cpNomFis, cpNif };
// Suppliers read by one execution of the suppliers' statement.
constexpr int kProveidorsPerLectura = 100;

// The key of a supplier and a due date.
using Clau = QPair<int, qint64>;
Clau ClauDe(const tKDFilaPagament& f) { return {f.Proveidor, f.Venciment.isValid() ? f.Venciment.toJulianDay() : 0}; }

}  // namespace

tKDRemesaPagaments::tKDRemesaPagaments() = default;
tKDRemesaPagaments::~tKDRemesaPagaments() = default;
tKDRemesaPagaments::tKDRemesaPagaments(tKDRemesaPagaments&&) noexcept = default;
tKDRemesaPagaments& tKDRemesaPagaments::operator=(tKDRemesaPagaments&&) noexcept = default;

int tKDRemesaPagaments::NumTransferencies() const { return Norma34 ? Norma34->CalculaNumTransferencies() : 0; }
Money tKDRemesaPagaments::Total() const { return Norma34 ? Norma34->CalculaImportTotalCredits() : Money(); }

QString SQLRemesaPagaments(dal::Engine)
{
    // The remittance's receipts alone, along the index of remittance and due date; their suppliers
    // are read apart (SQLProveidorsRemesaPagaments), once each, where a join would look every
    // receipt's supplier up again.
    return L("SELECT R_NUM_PRO, R_IBAN_BCO, R_BIC_BCO, R_IMP_REC, R_VEN_REC, R_SERIE, R_LINEA, R_FECH_FAC, R_NUM_FAC, "
             "R_NUM_FCO, R_FECH_FCO FROM KDREC WHERE (R_IMP_PAG = 0) AND (R_REM_BCO = :pRemesa) ORDER BY R_VEN_REC, "
             "R_SERIE, R_NUM_FAC, R_FECH_FAC, R_NUM_PRO, R_LINEA");
}

QString SQLProveidorsRemesaPagaments(int parNombre)
{
    QStringList p;
    for (int i = 0; i < parNombre; ++i)
        p << QStringLiteral(":p%1").arg(i);
    return L("SELECT P_NUMERO, P_IBAN_BCO, P_BIC_BCO, P_EMPRESA, P_NOM_FIS, P_NIF FROM KDPRO WHERE P_NUMERO IN (") +
           p.join(u',') + u')';
}

QString SQLSumesRemesaPagaments(dal::Engine parMotor, bool parAmbIndexImports)
{
    // Once per supplier and due date of the remittance, through the index of supplier, date and
    // amounts: the rows it sums are the pair's own unpaid ones, whatever else the supplier owes or
    // has paid. Firebird takes that index of its own accord (it matches the most segments). MariaDB
    // is told to: right after many receipts come at once its statistics still show the table as it
    // was, and it would take the supplier-and-date index and fetch every receipt of the pair, paid
    // or not, from the table, where the other index holds both amounts.
    const bool forca = parAmbIndexImports && parMotor == dal::Engine::MySQL;
    return L("SELECT P.R_NUM_PRO, P.R_VEN_REC, (SELECT SUM(X.R_IMP_REC) FROM KDREC X ") +
           (forca ? L("FORCE INDEX (IDX_KDREC_PRO_VEN_IMP) ") : QString()) +
           L("WHERE (X.R_NUM_PRO = P.R_NUM_PRO) AND (X.R_VEN_REC = P.R_VEN_REC) AND (X.R_IMP_PAG = 0)) AS SUMAACUMULADA "
             "FROM (SELECT DISTINCT R_NUM_PRO, R_VEN_REC FROM KDREC WHERE (R_IMP_PAG = 0) AND (R_REM_BCO = :pRemesa)) P");
}

QString DescripcioFacturaProveidor(const QString& parNumFco, const QDate& parDataFco)
{
    // The number without its trailing blanks: the ASCII ones straight off (the column pads with
    // spaces), and through the pattern when a character beyond ASCII is left last (the pattern
    // decides which of those are blanks too).
    qsizetype n = parNumFco.size();
    while (n > 0 && (parNumFco.at(n - 1) == u' ' || (parNumFco.at(n - 1) >= u'\t' && parNumFco.at(n - 1) <= u'\r')))
        --n;
    QString numero;
    if (n > 0 && parNumFco.at(n - 1).unicode() > 0x7f) {
        static const QRegularExpression blancsFinals(QStringLiteral("\\s+$"));
        numero = QString(parNumFco).remove(blancsFinals);
    } else {
        numero = parNumFco.left(n);
    }
    QString t = L("S/F ") + numero + u' ';
    if (parDataFco.isValid() && parDataFco.year() >= 0) {
        // dd-MM-yy by hand: a formatted date goes through the calendar's text machinery.
        const int d = parDataFco.day(), m = parDataFco.month(), a = parDataFco.year() % 100;
        const char16_t data[8] = {char16_t(u'0' + d / 10), char16_t(u'0' + d % 10), u'-', char16_t(u'0' + m / 10),
                                  char16_t(u'0' + m % 10), u'-', char16_t(u'0' + a / 10), char16_t(u'0' + a % 10)};
        t.append(QStringView(data, 8));
    } else if (parDataFco.isValid()) {
        t += parDataFco.toString(QStringLiteral("dd-MM-yy"));
    }
    return t;
}

QList<tKDCreditPagament> AgrupaPagaments(const QList<tKDFilaPagament>& parFiles, QList<tKDGrupPagamentExclos>& parExclosos)
{
    // Each supplier and date of the remittance, in one pass: whether it holds a negative receipt,
    // its sum and its rows.
    struct Grup {
        bool negatiu = false, fet = false;
        Money suma;
        QList<int> files;
    };
    QHash<Clau, Grup> grups;
    grups.reserve(parFiles.size());
    for (int i = 0; i < parFiles.size(); ++i) {
        Grup& g = grups[ClauDe(parFiles[i])];
        g.negatiu = g.negatiu || parFiles[i].Import < Money();
        g.suma += parFiles[i].Import;
        g.files << i;
    }
    QList<tKDCreditPagament> r;
    r.reserve(parFiles.size());
    auto exclou = [&](const tKDFilaPagament& f, Money parSuma) {
        parExclosos << tKDGrupPagamentExclos{f.Proveidor, f.NomFiscal.isEmpty() ? f.Empresa : f.NomFiscal, f.Venciment, parSuma};
    };
    for (int i = 0; i < parFiles.size(); ++i) {
        const tKDFilaPagament& f = parFiles[i];
        Grup& g = grups[ClauDe(f)];
        if (g.fet)
            continue;
        if (f.SumaAcumulada <= Money()) {
            // The supplier's unpaid total of the date is 0 or less: nothing of that date is paid.
            g.fet = true;
            exclou(f, f.SumaAcumulada);
            continue;
        }
        if (g.negatiu) {
            g.fet = true;
            if (g.suma <= Money()) {
                exclou(f, g.suma);
                continue;
            }
            r << tKDCreditPagament{i, g.files, g.suma};
            continue;
        }
        if (f.Import > Money())
            r << tKDCreditPagament{i, {i}, f.Import};
    }
    return r;
}

tKDRemesaPagaments ConstrueixRemesaPagaments(const tKDParametresPagamentsSepa& p)
{
    tKDRemesaPagaments r;
    const QString nifEmpresa = ValorEmpresa("I_NIF_IMP");
    if (nifEmpresa.isEmpty()) {
        r.IdError = IdPagamentsSenseNifEmpresa;
        r.Error = L("Falta el NIF de la empresa en sus datos generales.");
        return r;
    }
    const QString nomEmpresa = ValorEmpresa("I_EMPRESA");

    // Every row is read before the document is built; a failure of the reading leaves no document.
    QList<tKDFilaPagament> files;
    try {
        tKDOperacioBD op(nullptr);
        // Each supplier's unpaid total of a due date, in any remittance: read first, in the same
        // transaction as the rows.
        QHash<Clau, Money> sumes;
        {
            // A company whose processes pass has not made the index of the amounts yet cannot name
            // it: the statement without its name gives the same sums.
            const dal::Engine motor = op.Connexio().engine();
            dal::Query s(op.Connexio(), SQLSumesRemesaPagaments(motor), &op.Transaccio());
            bool obert = s.SetParam(QStringLiteral("pRemesa"), p.Remesa.trimmed()) && s.Open();
            if (!obert && motor == dal::Engine::MySQL) {
                s.SetSQL(SQLSumesRemesaPagaments(motor, false));
                obert = s.SetParam(QStringLiteral("pRemesa"), p.Remesa.trimmed()) && s.Open();
            }
            if (!obert)
                throw Exception(s.LastError().message);
            for (; !s.Eof(); s.Next()) {
                const QDate venciment = Data(s.Value(1));
                sumes.insert({s.Value(0).toInt(), venciment.isValid() ? venciment.toJulianDay() : 0},
                             VariantAMoneda(s.Value(2)));
            }
            if (s.LastError().isError())
                throw Exception(s.LastError().message);
        }
        dal::Query q(op.Connexio(), SQLRemesaPagaments(op.Connexio().engine()), &op.Transaccio());
        if (!q.SetParam(QStringLiteral("pRemesa"), p.Remesa.trimmed()) || !q.Open())
            throw Exception(q.LastError().message);
        // Each row with its own account; an advance is paid into the supplier's account instead.
        QList<int> proveidors;  // in the order first met
        QHash<int, int> vistos;
        for (int i = 0; !q.Eof(); ++i) {
            if (OnLlegintFilaRemesaPagaments)
                OnLlegintFilaRemesaPagaments(i);
            tKDFilaPagament f;
            f.Proveidor = q.Value(cNumPro).toInt();
            f.Serie = Text(q.Value(cSerie)).trimmed();
            const bool bestreta = f.Serie == QLatin1String("*");
            f.Factura = q.Value(cNumFac).toInt();
            f.Linia = q.Value(cLinia).toInt();
            f.DataFactura = Data(q.Value(cFechFac));
            f.Venciment = Data(q.Value(cVenRec));
            f.Import = VariantAMoneda(q.Value(cImpRec));
            f.SumaAcumulada = sumes.value(ClauDe(f));
            if (bestreta) {
                f.Descripcio = Text(q.Value(cIbanRebut)).trimmed();
            } else {
                f.Descripcio = DescripcioFacturaProveidor(Text(q.Value(cNumFco)), Data(q.Value(cFechFco)));
                f.IBAN = Text(q.Value(cIbanRebut)).trimmed();
                f.BIC = Text(q.Value(cBicRebut));
            }
            if (!vistos.contains(f.Proveidor)) {
                vistos.insert(f.Proveidor, 0);
                proveidors << f.Proveidor;
            }
            files << std::move(f);
            if (!q.Next() && q.LastError().isError())
                throw Exception(q.LastError().message);
        }
        q.Close();

        // The suppliers of the rows, a hundred at a time through one prepared statement (the last
        // list filled up with its own last number).
        struct Proveidor {
            QString IBAN, BIC, Empresa, NomFiscal, NIF;
        };
        QHash<int, Proveidor> dades;
        dades.reserve(proveidors.size());
        if (!proveidors.isEmpty()) {
            dal::Query pq(op.Connexio(), SQLProveidorsRemesaPagaments(kProveidorsPerLectura), &op.Transaccio());
            for (qsizetype des = 0; des < proveidors.size(); des += kProveidorsPerLectura) {
                for (int i = 0; i < kProveidorsPerLectura; ++i)
                    pq.SetParamAt(i, proveidors.at(std::min(des + i, proveidors.size() - 1)));
                if (!pq.Open())
                    throw Exception(pq.LastError().message);
                for (; !pq.Eof(); pq.Next())
                    dades.insert(pq.Value(cpNumero).toInt(),
                                 Proveidor{Text(pq.Value(cpIban)), Text(pq.Value(cpBic)), Text(pq.Value(cpEmpresa)).trimmed(),
                                           Text(pq.Value(cpNomFis)).trimmed(), Text(pq.Value(cpNif)).trimmed()});
                if (pq.LastError().isError())
                    throw Exception(pq.LastError().message);
                pq.Close();
            }
        }

        // A receipt whose supplier is missing pays no one (as a join of the two would leave it
        // out); a blank BIC comes from the IBAN's bank code, looked up once per code.
        QHash<QString, QString> bicsDeBanc;
        auto bic = [&bicsDeBanc](const QString& parBic, const QString& parIban) {
            const QString b = parBic.trimmed();
            if (!b.isEmpty())
                return b;
            const QString banc = parIban.mid(4, 4);
            auto it = bicsDeBanc.constFind(banc);
            if (it == bicsDeBanc.cend())
                it = bicsDeBanc.insert(banc, DonaBICDeBanc(banc));
            return *it;
        };
        qsizetype n = 0;
        for (qsizetype i = 0; i < files.size(); ++i) {
            tKDFilaPagament& f = files[i];
            const auto d = dades.constFind(f.Proveidor);
            if (d == dades.cend())
                continue;
            if (f.Serie == QLatin1String("*")) {
                f.IBAN = d->IBAN.trimmed();
                f.BIC = d->BIC;
            }
            f.BIC = bic(f.BIC, f.IBAN);
            f.Empresa = d->Empresa;
            f.NomFiscal = d->NomFiscal;
            f.NIF = d->NIF;
            if (n != i)
                files[n] = std::move(f);
            ++n;
        }
        files.resize(n);
    } catch (const std::exception& e) {
        r.IdError = IdPagamentsErrorLectura;
        r.Error = L("Error al leer los recibos de la remesa: ") + QString::fromUtf8(e.what());
        return r;
    }

    r.Norma34 = std::make_unique<tZ72Sepa_Norma34>();
    tZ72Sepa_Norma34& n = *r.Norma34;
    n.PresentadorNom = nomEmpresa;
    n.PresentadorNIF = nifEmpresa;
    n.Sufix = OmpleEsquerra(p.Sufix.trimmed().left(3), 3, L("0"));
    tZ72Sepa_Deutor* b = n.AfegeixDeutor();
    b->Nom = nomEmpresa;
    b->NIF = nifEmpresa;
    b->IBAN = p.IBAN.trimmed();
    b->BIC = BicOBanc(p.BIC, p.IBAN);
    b->DataPagament = p.DataEmissio.isValid() ? p.DataEmissio : DataTreball();

    for (const tKDCreditPagament& c : AgrupaPagaments(files, r.Exclosos)) {
        const tKDFilaPagament& f = files.at(c.Primera);
        const bool bestreta = f.Serie == QLatin1String("*");
        tZ72Sepa_Credit* t = b->AfegeixCredit();
        t->fNumeroDeutorZelvo = f.Proveidor;
        t->fDeutorZelvo = f.Empresa;
        t->fSerieZelvo = f.Serie;
        t->fDataFacturaZelvo = bestreta ? f.Venciment : f.DataFactura;
        t->fNumFacturaZelvo =
            bestreta ? (QString::number(qAbs(f.Proveidor)) + QString::number(f.Linia).rightJustified(2, u'0')).toInt() : f.Factura;
        t->fDataVencimentRebutZelvo = f.Venciment;
        t->fNumRebutZelvo = f.Linia;
        t->Nom = f.NomFiscal.isEmpty() ? f.Empresa : f.NomFiscal;
        t->NIF = f.NIF;
        t->IBAN = f.IBAN;
        t->BIC = f.BIC;
        t->Import = c.Import;
        if (c.Files.size() == 1) {
            t->ConcepteLinies = {files.at(c.Files.first()).Descripcio.trimmed()};
        } else {
            QStringList textos;
            for (int i : c.Files)
                if (!files.at(i).Descripcio.trimmed().isEmpty())
                    textos << files.at(i).Descripcio.trimmed();
            t->ConcepteLinies = {textos.join(QStringLiteral(", "))};
        }
    }

    TKDIBANSWIFTF check;
    try {
        r.ComptesCorrectes = check.KDVerificaIBAN_SWIFT_RemesaAbonamentsoPagaments(n, L("P"), r.Connexio);
    } catch (const std::exception& e) {
        r.Norma34.reset();
        r.IdError = -1;
        r.Error = QString::fromUtf8(e.what());
    }
    return r;
}

bool GravaFitxerRemesaPagaments(tKDRemesaPagaments& parRemesa, const QString& parFitxer)
{
    if (parRemesa.NumTransferencies() == 0) {
        parRemesa.IdError = IdPagamentsSenseTransferencies;
        parRemesa.Error = L("La remesa no tiene transferencias: no se ha generado ningún fichero.");
        return false;
    }
    QByteArray xml;
    QString error;
    if (!parRemesa.Norma34->OmpleStreamXML(xml, &error)) {
        parRemesa.IdError = -1;
        parRemesa.Error = error;
        return false;
    }
    QSaveFile f(parFitxer);
    if (QFileInfo(parFitxer).fileName() == QLatin1String(".XML") || !f.open(QIODevice::WriteOnly) ||
        f.write(xml) != xml.size() || !f.commit()) {
        f.cancelWriting();
        parRemesa.IdError = IdPagamentsFitxerNoCreat;
        parRemesa.Error = QStringLiteral("No se puede crear el fichero %1.").arg(QDir::toNativeSeparators(parFitxer));
        return false;
    }
    return true;
}

bool NomFitxerPagamentsValid(const QString& parNom)
{
    const QString nom = parNom.trimmed();
    return !nom.isEmpty() && !nom.contains(u'/') && !nom.contains(u'\\') && !nom.startsWith(u'.') && !nom.contains(u':');
}

QString IdentificadorConfiguracioRemesaPagaments(const QString& parRemesa)
{
    const QString codi = parRemesa.trimmed();
    return L("IDDLG_KDPAGR") + (codi.size() >= 2 ? codi.left(2) : codi.rightJustified(2, u'0'));
}
