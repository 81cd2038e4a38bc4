#include "Z72.Defs.SEPA34.h"

#include "Z72.Util.Text.h"

#include <QDateTime>

namespace {

using sepa::Linies;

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
        return sepa::Falla(parXml, parError, QStringLiteral("La remesa no tiene abonos que pagar."));
    const sepa::tTextsRebuig rebuig{QStringLiteral("ordenante"), QStringLiteral("Falta la fecha de ejecución.")};
    for (const auto& b : Blocs()) {
        QString e;
        if (!sepa::ComprovaBloc(*b, b->DataPagament, rebuig, e))
            return sepa::Falla(parXml, parError, e);
    }

    Linies l;
    const QString arrel = QStringLiteral("CstmrCdtTrfInitn");
    sepa::ObreDocument(l, QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03"), arrel);
    sepa::EscriuCapcaleraGrup(l, DonaIdMissatgeSepa(QStringLiteral("PRE"), ara, codi), ara, CalculaNumTransferencies(),
                              CalculaImportTotalCredits(),
                              [this](Linies& p) { EscriuPartSepa34(p, PresentadorNom, PresentadorNIF, Sufix); });
    const QString categoria = NetejaTextSepa(TipusTransf).trimmed().toUpper().left(4);
    for (const auto& b : Blocs()) {
        l << QStringLiteral("<PmtInf>");
        sepa::EscriuIdBloc(l, b->DataPagament, ara, codi);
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
        l << QStringLiteral("<DbtrAgt>") + sepa::Agent(b->BIC) + QStringLiteral("</DbtrAgt>");
        l << QStringLiteral("<ChrgBr>SLEV</ChrgBr>");
        for (int i = 0; i < b->CreditCount(); ++i) {
            const tZ72Sepa_Credit* c = b->GetCredit(i);
            l << QStringLiteral("<CdtTrfTxInf>");
            sepa::EscriuEndToEnd(l, *c, ara, codi);
            l << QStringLiteral("<Amt><InstdAmt Ccy=\"EUR\">") + ImportSepa(c->Import) + QStringLiteral("</InstdAmt></Amt>");
            l << QStringLiteral("<CdtrAgt>") + sepa::Agent(c->BIC) + QStringLiteral("</CdtrAgt>");
            l << QStringLiteral("<Cdtr>");
            EscriuPartSepa34(l, c->Nom, c->NIF, Sufix);
            l << QStringLiteral("</Cdtr>");
            l << QStringLiteral("<CdtrAcct><Id><IBAN>") + NormalitzaCompteSepa(c->IBAN) + QStringLiteral("</IBAN></Id></CdtrAcct>");
            sepa::EscriuConcepte(l, c->ConcepteLinies);
            l << QStringLiteral("</CdtTrfTxInf>");
        }
        l << QStringLiteral("</PmtInf>");
    }
    sepa::TancaDocument(l, arrel);
    parXml = l.Bytes();
    return true;
}
