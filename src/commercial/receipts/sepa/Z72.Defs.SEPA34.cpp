/*
 * Turns a credit-transfer document held in memory into its XML bytes. Every check that can refuse
 * the document runs first; after that the group header, the payment blocks and their transactions
 * are appended in sequence to one line buffer, which reaches the caller's array only at the end.
 * One moment and one installation code are taken at the start and used for all the identifiers.
 * The order of the appended elements is the order the schema prescribes, so lines cannot be moved
 * freely.
 */
#include "Z72.Defs.SEPA34.h"

#include "Z72.Util.Text.h"

#include <QDateTime>
#include <QHash>
#include <utility>

namespace {

using sepa::Linies;

// A party of the credit-transfer document: name and, with a tax id, an organisation identifier
// made of the cleaned tax id and suffix.
void EscriuPartSepa34(Linies& l, const QString& parNom, const QString& parNif, const QString& parSufix)
{
    // Both the name and the tax id are tested after cleaning, so a value made only of characters
    // outside the SEPA set does not leave an empty element behind.
    const QString nom = sepa::NomSepa(parNom);
    if (!nom.isEmpty())
        l << QStringLiteral("<Nm>") + sepa::Escapa(nom) + QStringLiteral("</Nm>");
    const QString nif = NetejaTextSepa(parNif).trimmed();
    if (!nif.isEmpty()) {
        l << QStringLiteral("<Id><OrgId><Othr>");
        // The cut to 35 is made on the joined text and before escaping, so it counts real
        // characters: "B12345678" with suffix "001" gives "B12345678001".
        l << QStringLiteral("<Id>") + sepa::Escapa((nif + NetejaTextSepa(parSufix)).left(35)) + QStringLiteral("</Id>");
        l << QStringLiteral("<SchmeNm><Prtry>SEPA</Prtry></SchmeNm>");
        l << QStringLiteral("</Othr></OrgId></Id>");
    }
}

// A bank as an agent element's content, as sepa::Agent gives it.
void EscriuAgent(Linies& l, const QString& parBic)
{
    // The BIC goes in without escaping; this relies on sepa::ComprovaBloc having already refused a
    // block whose accounts do not fit the schema's patterns.
    const QString bic = NormalitzaCompteSepa(parBic);
    if (bic.isEmpty())
        l.Marca("<FinInstnId></FinInstnId>");
    else
        l.Marca("<FinInstnId><BIC>").Text(bic).Marca("</BIC></FinInstnId>");
}

}  // namespace

bool tZ72Sepa_Norma34::OmpleStreamXML(QByteArray& parXml, QString* parError, const QDateTime& parMoment) const
{
    // Callers that do not choose the variant get the one the program was started with.
    return OmpleStreamXML(parXml, parError, parMoment, EsModeSepa2017());
}

bool tZ72Sepa_Norma34::OmpleStreamXML(QByteArray& parXml, QString* parError, const QDateTime& parMoment,
                                      bool parSepa2017) const
{
    parXml.clear();
    // A null or invalid moment means now, read once so that the header, the block ids and the
    // end-to-end ids agree. Passing a fixed moment makes the output repeatable for the same
    // installation code.
    const QDateTime ara = parMoment.isValid() ? parMoment : QDateTime::currentDateTime();
    const QString codi = CodiInstalacioSepa();
    // This counts transactions, not blocks, so a document whose blocks are all empty is refused as
    // well.
    if (CalculaNumTransferencies() == 0)
        return sepa::Falla(parXml, parError, QStringLiteral("La remesa no tiene abonos que pagar."));
    const sepa::tTextsRebuig rebuig{QStringLiteral("ordenante"), QStringLiteral("Falta la fecha de ejecución.")};
    // All the blocks are checked before the first line is written; the first refusal ends the call
    // with its reason.
    for (const auto& b : Blocs()) {
        QString e;
        if (!sepa::ComprovaBloc(*b, b->DataPagament, rebuig, e))
            return sepa::Falla(parXml, parError, e);
    }

    Linies l;
    // Only a capacity estimate to avoid regrowing the buffer: 100 transfers reserve 4096 + 102400
    // = 106496 bytes, and a longer document still grows past it.
    l.Reserva(4096 + qsizetype(CalculaNumTransferencies()) * 1024);
    const sepa::IdentificadorsSepa ids(ara, codi);
    // Party lines already written, by raw name and tax id. The suffix is not in the key because it
    // is the same for the whole document; if it ever varied by block or transaction, the key would
    // have to include it.
    QHash<std::pair<QString, QString>, QByteArray> parts;
    const QString arrel = QStringLiteral("CstmrCdtTrfInitn");
    sepa::ObreDocument(l, QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.001.001.03"), arrel);
    sepa::EscriuCapcaleraGrup(l, DonaIdMissatgeSepa(QStringLiteral("PRE"), ara, codi), ara, CalculaNumTransferencies(),
                              CalculaImportTotalCredits(),
                              [this](Linies& p) { EscriuPartSepa34(p, PresentadorNom, PresentadorNIF, Sufix); });
    // Cleaned, upper-cased and cut to four characters, so "supp" becomes "SUPP". When nothing is
    // left, the whole payment type element is omitted, service level included.
    const QString categoria = NetejaTextSepa(TipusTransf).trimmed().toUpper().left(4);
    for (const auto& b : Blocs()) {
        l << QStringLiteral("<PmtInf>");
        sepa::EscriuIdBloc(l, b->DataPagament, ara, codi);
        l << QStringLiteral("<PmtMtd>TRF</PmtMtd>");
        // Only the block's own count and sum depend on the variant; the group header receives its
        // totals either way.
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
            l.Marca("<CdtTrfTxInf>").Fi();
            l.Marca("<PmtId><EndToEndId>");
            ids.EscriuEndToEnd(l, *c);
            l.Marca("</EndToEndId></PmtId>").Fi();
            l.Marca("<Amt><InstdAmt Ccy=\"EUR\">").Import(c->Import).Marca("</InstdAmt></Amt>").Fi();
            l.Marca("<CdtrAgt>");
            EscriuAgent(l, c->BIC);
            l.Marca("</CdtrAgt>").Fi();
            l.Marca("<Cdtr>").Fi();
            // A remittance pays a few suppliers many times: each one's party is written once and
            // its bytes copied for the others.
            const auto k = std::make_pair(c->Nom, c->NIF);
            auto part = parts.constFind(k);
            if (part == parts.cend()) {
                // The position is taken just before the party is written, so the bytes from here
                // to the end are exactly its lines, with no surrounding markup.
                const qsizetype des = l.Mida();
                EscriuPartSepa34(l, c->Nom, c->NIF, Sufix);
                parts.insert(k, l.Tros(des));
            } else {
                l.AfegeixBytes(*part);
            }
            l.Marca("</Cdtr>").Fi();
            l.Marca("<CdtrAcct><Id><IBAN>").Text(NormalitzaCompteSepa(c->IBAN)).Marca("</IBAN></Id></CdtrAcct>").Fi();
            l.Marca("<RmtInf>").Fi();
            for (const QString& t : c->ConcepteLinies) {
                // The cut comes before escaping, so an "&" counts as one character and an entity
                // is never split. A line that is blank after cleaning is skipped.
                const QString net = NetejaTextSepa(t).trimmed().left(140);
                if (!net.isEmpty())
                    l.Marca("<Ustrd>").Escapat(net).Marca("</Ustrd>").Fi();
            }
            l.Marca("</RmtInf>").Fi();
            l.Marca("</CdtTrfTxInf>").Fi();
        }
        l << QStringLiteral("</PmtInf>");
    }
    sepa::TancaDocument(l, arrel);
    // The caller's array, emptied on entry, is filled only here, so it never holds a partial
    // document.
    parXml = l.Bytes();
    return true;
}
