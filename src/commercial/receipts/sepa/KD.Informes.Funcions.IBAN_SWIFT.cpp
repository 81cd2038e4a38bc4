/*
 * Checks the IBAN and BIC of the transactions in a SEPA document and collects the faulty ones in a
 * memory table. Both public checks walk the blocks and their transactions, pass each account
 * through a VeredictesComptes cache to ComprovaCompte, and write the IBAN that comes back into the
 * document. A faulty transaction goes on to Afegeix, which creates "KDTEM" on the caller's
 * connection when it is not there yet and appends a row. The walk does not stop at a fault, so the
 * table ends up listing each of them.
 */
#include "KD.Informes.Funcions.IBAN_SWIFT.h"

#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Exception.h"

#include <QHash>
#include <utility>

namespace {

// Plain ASCII letters only: QChar::isLetter would also take accented or Greek letters, which no
// country code has.
bool Lletra(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

tZ72DefTaula DefinicioKDTEM()
{
    // The widths matter to Afegeix, which cuts its texts to them: 30 for the names, 12 for
    // R_RECIBO, 34 for R_IBAN. Change a width here and the matching cut there together.
    tZ72DefTaula d;
    d.Nom = QStringLiteral("KDTEM");
    d.DefCamps.Add(QStringLiteral("C_NUMERO"), tNumericPositiu, tcNormal, 6, 0, d_Total);
    d.DefCamps.Add(QStringLiteral("C_EMPRESA"), tCaracter, tcNormal, 30, 0, d_Total);
    d.DefCamps.Add(QStringLiteral("P_EMPRESA"), tCaracter, tcNormal, 30, 0, d_Total);
    d.DefCamps.Add(QStringLiteral("R_IDENTIF"), tCaracter, tcNormal, 1, 0, d_Total);
    d.DefCamps.Add(QStringLiteral("R_RECIBO"), tCaracter, tcNormal, 12, 0, d_Total);
    d.DefCamps.Add(QStringLiteral("R_IBAN"), tCaracter, tcNormal, 34, 0, d_Total);
    d.DefCamps.Add(QStringLiteral("R_BIC"), tCaracter, tcNormal, 4, 0, d_Total);
    d.DefCamps.Add(QStringLiteral("F_CANAL"), tCaracter, tcNormal, 1, 0, d_Total);
    d.DefCamps.Add(QStringLiteral("R_SERIE"), tCaracter, tcNormal, 1, 0, d_Total);
    d.DefCamps.Add(QStringLiteral("R_NUM_FAC"), tNumeric, tcNormal, 7, 0, d_Total);
    d.DefCamps.Add(QStringLiteral("R_FECH_FAC"), tData, tcNormal, 8, 0, d_Total);
    d.DefCamps.Add(QStringLiteral("R_LINEA"), tNumericPositiu, tcNormal, 2, 0, d_Total);
    d.DefCamps.Add(QStringLiteral("R_NUM_CLI"), tNumericPositiu, tcNormal, 6, 0, d_Total);
    return d;
}

// ComprovaCompte's verdicts on the accounts of one document: a remittance repeats a few accounts
// many times, and each distinct IBAN and BIC is checked once.
class VeredictesComptes {
public:
    void Comprova(QString& parIban, const QString& parBic, bool& parIbanValid, bool& parBicValid)
    {
        // The key is the account as typed and is taken before parIban is overwritten below; the
        // same IBAN with other blanks counts as another account and is checked again.
        const auto k = std::make_pair(parIban, parBic);
        auto it = fFets.constFind(k);
        if (it == fFets.cend()) {
            Veredicte v;
            v.Iban = parIban;
            TKDIBANSWIFTF::ComprovaCompte(v.Iban, parBic, v.IbanValid, v.BicValid);
            it = fFets.insert(k, v);
        }
        // A repeated account gets the normalised IBAN too, not just the verdict, so each
        // transaction ends up with the same text as the first.
        parIban = it->Iban;
        parIbanValid = it->IbanValid;
        parBicValid = it->BicValid;
    }

private:
    struct Veredicte {
        QString Iban;  // as ComprovaCompte leaves it
        bool IbanValid = false, BicValid = false;
    };
    QHash<std::pair<QString, QString>, Veredicte> fFets;
};

}  // namespace

void TKDIBANSWIFTF::ComprovaCompte(QString& parIban, const QString& parBic, bool& parIbanValid, bool& parBicValid)
{
    const QString bic = parBic.trimmed().toUpper().remove(u' ');
    const bool espanyol = parIban.size() >= 2 && parIban.left(2).toUpper() == QLatin1String("ES");
    const QString compacte = QString(parIban).remove(u' ');
    const bool estranger = !espanyol && parIban.size() >= 15 && compacte.size() >= 2 && Lletra(compacte.at(0)) &&
                           Lletra(compacte.at(1));
    // A blank IBAN fails both checks whatever the BIC says, so its row carries the "X" mark as
    // well.
    if (parIban.trimmed().isEmpty()) {
        parIbanValid = false;
        parBicValid = false;
        return;
    }
    // A foreign IBAN is compacted and upper-cased before ValidaIBAN; a Spanish one, or a text that
    // is neither, goes in as typed.
    QString iban = estranger ? compacte.toUpper() : parIban;
    parIbanValid = ValidaIBAN(iban, false, false, true) && IbanSegonsEsquemaSepa(NormalitzaCompteSepa(iban));
    if (parIbanValid)
        parIban = NormalitzaCompteSepa(iban);
    // A foreign account may go without BIC; any BIC given must follow the SEPA pattern.
    parBicValid = bic.isEmpty() ? estranger : BicSegonsEsquemaSepa(bic);
}

void TKDIBANSWIFTF::Afegeix(std::unique_ptr<LocalConnection>& parConnexio, const tZ72Sepa_Deute& d, const QString& parIban,
                            bool parIbanValid, bool parBicValid, bool parCarrec, const QString& parIdentificador)
{
    // A table already on the connection is reused, so rows of an earlier check on it stay and new
    // ones follow.
    MemoryTable* t = parConnexio ? parConnexio->Table(QStringLiteral("KDTEM")) : nullptr;
    if (t == nullptr)
        t = CreaTaulaTemporal(parConnexio, DefinicioKDTEM(), false);
    if (t == nullptr)
        throw Exception(QStringLiteral("No se puede crear la tabla de cuentas erróneas."));
    // Series "A", invoice 1234 and receipt 2 give "A    1234/2": the number fills seven places,
    // and the receipt number shows only from 2 up.
    QString rebut = d.fSerieZelvo + QStringLiteral(" ") + QString::number(d.fNumFacturaZelvo).rightJustified(7, u' ');
    if (d.fNumRebutZelvo > 1)
        rebut += QStringLiteral("/") + QString::number(d.fNumRebutZelvo);
    t->Append();
    t->SetValue(QStringLiteral("C_NUMERO"), d.fNumeroDeutorZelvo);
    t->SetValue(QStringLiteral("R_NUM_CLI"), d.fNumeroDeutorZelvo);
    t->SetValue(parCarrec ? QStringLiteral("C_EMPRESA") : QStringLiteral("P_EMPRESA"), d.fDeutorZelvo.left(30));
    t->SetValue(QStringLiteral("R_RECIBO"), rebut.left(12));
    // R_IBAN is filled only when the IBAN is wrong, and R_BIC holds a mark instead of the code, so
    // a row shows which of the two failed.
    t->SetValue(QStringLiteral("R_IBAN"), parIbanValid ? QString() : parIban.left(34));
    t->SetValue(QStringLiteral("R_BIC"), parBicValid ? QString() : QStringLiteral("X"));
    if (parCarrec)
        t->SetValue(QStringLiteral("F_CANAL"), QStringLiteral("C"));
    else
        t->SetValue(QStringLiteral("R_IDENTIF"), parIdentificador.left(1));
    t->SetValue(QStringLiteral("R_SERIE"), d.fSerieZelvo.left(1));
    t->SetValue(QStringLiteral("R_NUM_FAC"), d.fNumFacturaZelvo);
    t->SetValue(QStringLiteral("R_FECH_FAC"), d.fDataFacturaZelvo.isValid() ? QVariant(d.fDataFacturaZelvo) : QVariant());
    t->SetValue(QStringLiteral("R_LINEA"), d.fNumRebutZelvo);
    if (!t->Post())
        throw Exception(QStringLiteral("No se puede anotar la cuenta errónea: ") + t->LastError().message);
}

bool TKDIBANSWIFTF::KDVerificaIBAN_SWIFT_RemesaCobraments(tZ72Sepa_Norma19& parDocument,
                                                          std::unique_ptr<LocalConnection>& parConnexio)
{
    bool tot = true;
    VeredictesComptes comptes;
    for (int a = 0; a < parDocument.AcreedorCount(); ++a) {
        tZ72Sepa_Acreedor* acr = parDocument.GetAcreedor(a);
        for (int i = 0; i < acr->DeuteCount(); ++i) {
            tZ72Sepa_Deute* d = acr->GetDeute(i);
            // Comprova may rewrite d->IBAN, so the text as typed is kept for the report.
            const QString original = d->IBAN;
            bool ibanOk = false, bicOk = false;
            comptes.Comprova(d->IBAN, d->BIC, ibanOk, bicOk);
            if (!ibanOk || !bicOk) {
                tot = false;
                Afegeix(parConnexio, *d, original, ibanOk, bicOk, true, {});
            }
        }
    }
    return tot;
}

bool TKDIBANSWIFTF::KDVerificaIBAN_SWIFT_RemesaAbonamentsoPagaments(tZ72Sepa_Norma34& parDocument,
                                                                    const QString& parIdentificador,
                                                                    std::unique_ptr<LocalConnection>& parConnexio)
{
    bool tot = true;
    // A new cache for each call: verdicts are not carried from one document to the next.
    VeredictesComptes comptes;
    for (int b = 0; b < parDocument.DeutorCount(); ++b) {
        tZ72Sepa_Deutor* deu = parDocument.GetDeutor(b);
        for (int i = 0; i < deu->CreditCount(); ++i) {
            tZ72Sepa_Credit* c = deu->GetCredit(i);
            const QString original = c->IBAN;
            bool ibanOk = false, bicOk = false;
            comptes.Comprova(c->IBAN, c->BIC, ibanOk, bicOk);
            if (!ibanOk || !bicOk) {
                tot = false;
                Afegeix(parConnexio, *c, original, ibanOk, bicOk, false, parIdentificador);
            }
        }
    }
    return tot;
}
