#include "Z72.Defs.SEPA34.h"

#include "Z72.Util.Text.h"

#include <QDateTime>

tZ72Sepa_Credit* tZ72Sepa_Deutor::AfegeixCredit()
{
    fLlistaCredits.push_back(std::make_unique<tZ72Sepa_Credit>());
    return fLlistaCredits.back().get();
}

tZ72Sepa_Credit* tZ72Sepa_Deutor::GetCredit(int parIndex) const
{
    return parIndex >= 0 && parIndex < CreditCount() ? fLlistaCredits[size_t(parIndex)].get() : nullptr;
}

Money tZ72Sepa_Deutor::SumaCredits() const
{
    Money s;
    for (const auto& c : fLlistaCredits)
        s += ArrodoneixA2Decimals(c->Import);
    return s;
}

tZ72Sepa_Deutor* tZ72Sepa_Norma34::AfegeixDeutor()
{
    fDeutorPerCadaDataPagament.push_back(std::make_unique<tZ72Sepa_Deutor>());
    return fDeutorPerCadaDataPagament.back().get();
}

tZ72Sepa_Deutor* tZ72Sepa_Norma34::GetDeutor(int parIndex) const
{
    return parIndex >= 0 && parIndex < DeutorCount() ? fDeutorPerCadaDataPagament[size_t(parIndex)].get() : nullptr;
}

void tZ72Sepa_Norma34::EsborraUltimDeutor()
{
    if (!fDeutorPerCadaDataPagament.empty())
        fDeutorPerCadaDataPagament.pop_back();
}

int tZ72Sepa_Norma34::CalculaNumTransferencies() const
{
    int n = 0;
    for (const auto& d : fDeutorPerCadaDataPagament)
        n += d->CreditCount();
    return n;
}

Money tZ72Sepa_Norma34::CalculaImportTotalCredits() const
{
    Money s;
    for (const auto& d : fDeutorPerCadaDataPagament)
        s += d->SumaCredits();
    return s;
}

namespace {

class Linies {
public:
    void operator<<(const QString& l) { fText += l + QStringLiteral("\r\n"); }
    QByteArray Bytes() const { return fText.toUtf8(); }

private:
    QString fText;
};

// A party of the credit-transfer document: name and, with a tax id, an organisation identifier
// made of the cleaned tax id and suffix.
void EscriuPartSepa34(Linies& l, const QString& parNom, const QString& parNif, const QString& parSufix)
{
    const QString nom = sepa::NomSepa(parNom);
    if (!nom.isEmpty())
        l << QStringLiteral("<Nm>") + sepa::Escapa(nom) + QStringLiteral("</Nm>");
    const QString nif = NetejaTextSepa(parNif).trimmed();
    if (!nif.isEmpty()) {
        l << QStringLiteral("<Id><OrgId><Othr>");
        l << QStringLiteral("<Id>") + sepa::Escapa((nif + NetejaTextSepa(parSufix)).left(35)) + QStringLiteral("</Id>");
        l << QStringLiteral("<SchmeNm><Prtry>SEPA</Prtry></SchmeNm>");
        l << QStringLiteral("</Othr></OrgId></Id>");
    }
}

QString Agent(const QString& parBic)
{
    const QString bic = NormalitzaCompteSepa(parBic);
    return bic.isEmpty() ? QStringLiteral("<FinInstnId></FinInstnId>")
                         : QStringLiteral("<FinInstnId><BIC>") + bic + QStringLiteral("</BIC></FinInstnId>");
}

bool Falla(QByteArray& parXml, QString* parError, const QString& parText)
{
    parXml.clear();
    if (parError)
        *parError = parText;
    return false;
}

}  // namespace

bool tZ72Sepa_Norma34::OmpleStreamXML(QByteArray& parXml, QString* parError, const QDateTime& parMoment) const
{
    return OmpleStreamXML(parXml, parError, parMoment, EsModeSepa2017());
}

bool tZ72Sepa_Norma34::OmpleStreamXML(QByteArray& parXml, QString* parError, const QDateTime& parMoment,
                                      bool parSepa2017) const
{
    parXml.clear();
    const QDateTime ara = parMoment.isValid() ? parMoment : QDateTime::currentDateTime();
    const QString codi = CodiInstalacioSepa();
    if (CalculaNumTransferencies() == 0)
        return Falla(parXml, parError, QStringLiteral("La remesa no tiene abonos que pagar."));
    for (const auto& b : fDeutorPerCadaDataPagament) {
        if (!IbanSegonsEsquemaSepa(NormalitzaCompteSepa(b->IBAN)))
            return Falla(parXml, parError, QStringLiteral("El IBAN del ordenante no es válido: ") + b->IBAN);
        if (!b->BIC.trimmed().isEmpty() && !BicSegonsEsquemaSepa(NormalitzaCompteSepa(b->BIC)))
            return Falla(parXml, parError, QStringLiteral("El BIC del ordenante no es válido: ") + b->BIC);
        if (!b->DataPagament.isValid())
            return Falla(parXml, parError, QStringLiteral("Falta la fecha de ejecución."));
        for (int i = 0; i < b->CreditCount(); ++i) {
            const tZ72Sepa_Credit* c = b->GetCredit(i);
            QString e;
            if (!sepa::ComprovaTransaccio(NormalitzaCompteSepa(c->IBAN), NormalitzaCompteSepa(c->BIC), ArrodoneixA2Decimals(c->Import),
                                          QStringLiteral("%1 %2").arg(c->fNumeroDeutorZelvo).arg(c->fDeutorZelvo.trimmed()), &e))
                return Falla(parXml, parError, QStringLiteral("No se puede generar el fichero: ") + e + QStringLiteral("."));
        }
    }

    Linies l;
    l << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    l << QStringLiteral("<Document xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                        "xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.001.001.03\">");
    l << QStringLiteral("<CstmrCdtTrfInitn>");
    l << QStringLiteral("<GrpHdr>");
    l << QStringLiteral("<MsgId>") + DonaIdMissatgeSepa(QStringLiteral("PRE"), ara, codi) + QStringLiteral("</MsgId>");
    l << QStringLiteral("<CreDtTm>") + ara.toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss")) + QStringLiteral("</CreDtTm>");
    l << QStringLiteral("<NbOfTxs>") + QString::number(CalculaNumTransferencies()) + QStringLiteral("</NbOfTxs>");
    l << QStringLiteral("<CtrlSum>") + ImportSepa(CalculaImportTotalCredits()) + QStringLiteral("</CtrlSum>");
    l << QStringLiteral("<InitgPty>");
    EscriuPartSepa34(l, PresentadorNom, PresentadorNIF, Sufix);
    l << QStringLiteral("</InitgPty>");
    l << QStringLiteral("</GrpHdr>");
    const QString categoria = NetejaTextSepa(TipusTransf).trimmed().toUpper().left(4);
    for (const auto& b : fDeutorPerCadaDataPagament) {
        l << QStringLiteral("<PmtInf>");
        l << QStringLiteral("<PmtInfId>") + DonaIdMissatgeSepa(QStringLiteral("P") + b->DataPagament.toString(QStringLiteral("yyyyMMdd")), ara, codi) +
                 QStringLiteral("</PmtInfId>");
        l << QStringLiteral("<PmtMtd>TRF</PmtMtd>");
        if (!parSepa2017) {
            l << QStringLiteral("<NbOfTxs>") + QString::number(b->CreditCount()) + QStringLiteral("</NbOfTxs>");
            l << QStringLiteral("<CtrlSum>") + ImportSepa(b->SumaCredits()) + QStringLiteral("</CtrlSum>");
        }
        if (!categoria.isEmpty()) {
            l << QStringLiteral("<PmtTpInf>");
            l << QStringLiteral("<SvcLvl><Cd>SEPA</Cd></SvcLvl>");
            l << QStringLiteral("<CtgyPurp><Cd>") + sepa::Escapa(categoria) + QStringLiteral("</Cd></CtgyPurp>");
            l << QStringLiteral("</PmtTpInf>");
        }
        l << QStringLiteral("<ReqdExctnDt>") + b->DataPagament.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("</ReqdExctnDt>");
        l << QStringLiteral("<Dbtr>");
        EscriuPartSepa34(l, b->Nom, b->NIF, Sufix);
        l << QStringLiteral("</Dbtr>");
        l << QStringLiteral("<DbtrAcct><Id><IBAN>") + NormalitzaCompteSepa(b->IBAN) + QStringLiteral("</IBAN></Id></DbtrAcct>");
        l << QStringLiteral("<DbtrAgt>") + Agent(b->BIC) + QStringLiteral("</DbtrAgt>");
        l << QStringLiteral("<ChrgBr>SLEV</ChrgBr>");
        for (int i = 0; i < b->CreditCount(); ++i) {
            const tZ72Sepa_Credit* c = b->GetCredit(i);
            l << QStringLiteral("<CdtTrfTxInf>");
            l << QStringLiteral("<PmtId><EndToEndId>") +
                     DonaIdMissatgeSepa(sepa::PrefixEndToEnd(c->fDataFacturaZelvo, c->fSerieZelvo, c->fNumFacturaZelvo,
                                                             c->fNumRebutZelvo, c->fDataVencimentRebutZelvo),
                                        ara, codi) +
                     QStringLiteral("</EndToEndId></PmtId>");
            l << QStringLiteral("<Amt><InstdAmt Ccy=\"EUR\">") + ImportSepa(c->Import) + QStringLiteral("</InstdAmt></Amt>");
            l << QStringLiteral("<CdtrAgt>") + Agent(c->BIC) + QStringLiteral("</CdtrAgt>");
            l << QStringLiteral("<Cdtr>");
            EscriuPartSepa34(l, c->Nom, c->NIF, Sufix);
            l << QStringLiteral("</Cdtr>");
            l << QStringLiteral("<CdtrAcct><Id><IBAN>") + NormalitzaCompteSepa(c->IBAN) + QStringLiteral("</IBAN></Id></CdtrAcct>");
            l << QStringLiteral("<RmtInf>");
            for (const QString& t0 : c->ConcepteLinies) {
                const QString t = NetejaTextSepa(t0).trimmed().left(140);
                if (!t.isEmpty())
                    l << QStringLiteral("<Ustrd>") + sepa::Escapa(t) + QStringLiteral("</Ustrd>");
            }
            l << QStringLiteral("</RmtInf>");
            l << QStringLiteral("</CdtTrfTxInf>");
        }
        l << QStringLiteral("</PmtInf>");
    }
    l << QStringLiteral("</CstmrCdtTrfInitn>");
    l << QStringLiteral("</Document>");
    parXml = l.Bytes();
    return true;
}
