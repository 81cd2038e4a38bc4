#include "Z72.Defs.SEPA19.h"

#include "KD.Defs.Textos.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>

namespace {

const QString kFont = QStringLiteral(" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-?:().,'+"
                                     "áéíóúàèìòùäëïöüâêîôûñçÁÉÍÓÚÀÈÌÒÙÄËÏÖÜÑºª/");
const QString kDesti = QStringLiteral(" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-?:().,'+"
                                      "aeiouaeiouaeiouaeiouncAEIOUAEIOUAEIOUNoa-");

QString Data(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

QString CodiInstalacioSepa()
{
    QString c;
    if (ExisteixGLOB())
        c = GLOB().NomInstalador.trimmed();
    if (c.isEmpty())
        c = QStringLiteral("QUORVA");
    return c;
}

QString DonaIdMissatgeSepa(const QString& parPrefix, const QDateTime& parMoment, const QString& parCodiInstalacio)
{
    // Only letters and digits of the installation code: the identifier must stay plain text.
    QString codi;
    for (QChar ch : NetejaTextSepa(parCodiInstalacio.left(8).toUpper().trimmed()))
        if (ch.isLetterOrNumber())
            codi += ch;
    QString r = parPrefix + parMoment.toString(QStringLiteral("yyyyMMddhhmmss")) + codi;
    if (r.size() > 35)
        return r.left(35);
    return r.leftJustified(35, u'B');
}

QString DonaIdMissatgeSepa(const QString& parPrefix)
{
    return DonaIdMissatgeSepa(parPrefix, QDateTime::currentDateTime(), CodiInstalacioSepa());
}

QString NetejaTextSepa(const QString& parText)
{
    QString r;
    r.reserve(parText.size());
    for (QChar ch : parText) {
        const qsizetype p = kFont.indexOf(ch);
        r += p < 0 ? QChar(u' ') : kDesti.at(p);
    }
    return r;
}

QString DonaIdentificadorCreditorSepa(const QString& parNif, const QString& parSufix)
{
    const QString sufix = parSufix.left(3).rightJustified(3, u'0');
    QString net;
    for (QChar ch : parNif.toUpper())
        if ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z'))
            net += ch;
    net += QStringLiteral("ES00");
    QString digits;
    for (QChar ch : net)
        digits += ch.isDigit() ? QString(ch) : QString::number(ch.unicode() - u'A' + 10);
    int resta = 0;
    for (QChar ch : digits)
        resta = (resta * 10 + (ch.unicode() - u'0')) % 97;
    const QString control = QString::number(98 - resta).rightJustified(2, u'0');
    return QStringLiteral("ES") + control + sufix + parNif;
}

bool EsModeSepa2017()
{
    QStringList p = ExisteixGLOB() ? GLOB().ParametresLiniaComandes : QStringList();
    if (p.isEmpty() && QCoreApplication::instance())
        p = QCoreApplication::arguments().mid(1);
    for (const QString& a : p)
        if (a.trimmed().compare(QLatin1String("/SEPA2017"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ImportSepa(Money parImport)
{
    const qint64 cents = ArrodoneixA2Decimals(parImport).units() / 100;
    const qint64 a = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QChar(u'0'));
}

QString NormalitzaCompteSepa(const QString& parText)
{
    QString r;
    for (QChar ch : parText)
        if (!ch.isSpace())
            r += ch.toUpper();
    return r;
}

bool IbanSegonsEsquemaSepa(const QString& parIban)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z]{2}[0-9]{2}[a-zA-Z0-9]{1,30}$"));
    return re.match(parIban).hasMatch();
}

bool BicSegonsEsquemaSepa(const QString& parBic)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z]{6}[A-Z2-9][A-NP-Z0-9]([A-Z0-9]{3})?$"));
    return re.match(parBic).hasMatch();
}

namespace sepa {

QString Escapa(const QString& parText) { return parText.toHtmlEscaped(); }

QString NomSepa(const QString& parNom) { return NetejaTextSepa(parNom.trimmed()).left(70).trimmed(); }

QString PrefixEndToEnd(const QDate& parDataFactura, const QString& parSerie, int parNumFactura, int parLinia,
                       const QDate& parVenciment)
{
    QString codiSerie;
    if (parSerie == QLatin1String("*"))
        codiSerie = QStringLiteral("99");
    else if (!parSerie.isEmpty())
        codiSerie = QString::number(parSerie.at(0).unicode() - 64);
    return QStringLiteral("ENDID") + QString::number(parDataFactura.isValid() ? parDataFactura.year() : 0).rightJustified(4, u'0') +
           codiSerie.rightJustified(2, u'0').right(2) + QString::number(qAbs(parNumFactura)).rightJustified(7, u'0') +
           QString::number(qAbs(parLinia) % 100).rightJustified(2, u'0') +
           (parVenciment.isValid() ? parVenciment.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000"));
}

bool ComprovaTransaccio(const QString& parIban, const QString& parBic, Money parImport, const QString& parQui,
                        QString* parError)
{
    QString e;
    if (parImport <= Money())
        e = QStringLiteral("el importe de %1 no es positivo").arg(parQui);
    else if (!IbanSegonsEsquemaSepa(parIban))
        e = QStringLiteral("el IBAN de %1 no es válido: %2").arg(parQui, parIban);
    else if (!parBic.isEmpty() && !BicSegonsEsquemaSepa(parBic))
        e = QStringLiteral("el BIC de %1 no es válido: %2").arg(parQui, parBic);
    if (!e.isEmpty() && parError)
        *parError = e;
    return e.isEmpty();
}

}  // namespace sepa

// --- Blocks -------------------------------------------------------------------------------------

tZ72Sepa_Deute* tZ72Sepa_BlocCompte::AfegeixTransaccio()
{
    fTransaccions.push_back(std::make_unique<tZ72Sepa_Deute>());
    return fTransaccions.back().get();
}

tZ72Sepa_Deute* tZ72Sepa_BlocCompte::GetTransaccio(int parIndex) const
{
    return parIndex >= 0 && parIndex < TransaccioCount() ? fTransaccions[size_t(parIndex)].get() : nullptr;
}

Money tZ72Sepa_BlocCompte::SumaTransaccions() const
{
    Money s;
    for (const auto& d : fTransaccions)
        s += ArrodoneixA2Decimals(d->Import);
    return s;
}

// --- Pieces of both writers ---------------------------------------------------------------------

namespace sepa {

bool ComprovaBloc(const tZ72Sepa_BlocCompte& parBloc, const QDate& parData, const tTextsRebuig& parTexts, QString& parError)
{
    if (!IbanSegonsEsquemaSepa(NormalitzaCompteSepa(parBloc.IBAN))) {
        parError = QStringLiteral("El IBAN del %1 no es válido: %2").arg(parTexts.titular, parBloc.IBAN);
        return false;
    }
    if (!parBloc.BIC.trimmed().isEmpty() && !BicSegonsEsquemaSepa(NormalitzaCompteSepa(parBloc.BIC))) {
        parError = QStringLiteral("El BIC del %1 no es válido: %2").arg(parTexts.titular, parBloc.BIC);
        return false;
    }
    if (!parData.isValid()) {
        parError = parTexts.faltaData;
        return false;
    }
    for (int i = 0; i < parBloc.TransaccioCount(); ++i) {
        const tZ72Sepa_Deute* d = parBloc.GetTransaccio(i);
        QString e;
        if (!ComprovaTransaccio(NormalitzaCompteSepa(d->IBAN), NormalitzaCompteSepa(d->BIC), ArrodoneixA2Decimals(d->Import),
                                QStringLiteral("%1 %2").arg(d->fNumeroDeutorZelvo).arg(d->fDeutorZelvo.trimmed()), &e)) {
            parError = QStringLiteral("No se puede generar el fichero: ") + e + QStringLiteral(".");
            return false;
        }
    }
    return true;
}

bool Falla(QByteArray& parXml, QString* parError, const QString& parText)
{
    parXml.clear();
    if (parError)
        *parError = parText;
    return false;
}

QString Agent(const QString& parBic)
{
    const QString bic = NormalitzaCompteSepa(parBic);
    return bic.isEmpty() ? QStringLiteral("<FinInstnId></FinInstnId>")
                         : QStringLiteral("<FinInstnId><BIC>") + bic + QStringLiteral("</BIC></FinInstnId>");
}

void ObreDocument(Linies& l, const QString& parEspaiNoms, const QString& parArrel)
{
    l << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    l << QStringLiteral("<Document xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns=\"") + parEspaiNoms +
             QStringLiteral("\">");
    l << QStringLiteral("<") + parArrel + QStringLiteral(">");
}

void TancaDocument(Linies& l, const QString& parArrel)
{
    l << QStringLiteral("</") + parArrel + QStringLiteral(">");
    l << QStringLiteral("</Document>");
}

void EscriuCapcaleraGrup(Linies& l, const QString& parIdMissatge, const QDateTime& parAra, int parNumTransaccions,
                         Money parTotal, const std::function<void(Linies&)>& parPresentador)
{
    l << QStringLiteral("<GrpHdr>");
    l << QStringLiteral("<MsgId>") + parIdMissatge + QStringLiteral("</MsgId>");
    l << QStringLiteral("<CreDtTm>") + parAra.toString(QStringLiteral("yyyy-MM-dd'T'hh:mm:ss")) + QStringLiteral("</CreDtTm>");
    l << QStringLiteral("<NbOfTxs>") + QString::number(parNumTransaccions) + QStringLiteral("</NbOfTxs>");
    l << QStringLiteral("<CtrlSum>") + ImportSepa(parTotal) + QStringLiteral("</CtrlSum>");
    l << QStringLiteral("<InitgPty>");
    parPresentador(l);
    l << QStringLiteral("</InitgPty>");
    l << QStringLiteral("</GrpHdr>");
}

void EscriuIdBloc(Linies& l, const QDate& parData, const QDateTime& parAra, const QString& parCodi)
{
    l << QStringLiteral("<PmtInfId>") + DonaIdMissatgeSepa(QStringLiteral("P") + parData.toString(QStringLiteral("yyyyMMdd")), parAra, parCodi) +
             QStringLiteral("</PmtInfId>");
}

void EscriuEndToEnd(Linies& l, const tZ72Sepa_Deute& parDeute, const QDateTime& parAra, const QString& parCodi)
{
    l << QStringLiteral("<PmtId><EndToEndId>") +
             DonaIdMissatgeSepa(PrefixEndToEnd(parDeute.fDataFacturaZelvo, parDeute.fSerieZelvo, parDeute.fNumFacturaZelvo,
                                               parDeute.fNumRebutZelvo, parDeute.fDataVencimentRebutZelvo),
                                parAra, parCodi) +
             QStringLiteral("</EndToEndId></PmtId>");
}

void EscriuConcepte(Linies& l, const QStringList& parLinies)
{
    l << QStringLiteral("<RmtInf>");
    for (const QString& c : parLinies) {
        const QString t = NetejaTextSepa(c).trimmed().left(140);
        if (!t.isEmpty())
            l << QStringLiteral("<Ustrd>") + Escapa(t) + QStringLiteral("</Ustrd>");
    }
    l << QStringLiteral("</RmtInf>");
}

}  // namespace sepa

// --- Direct-debit writer ------------------------------------------------------------------------

namespace {

using sepa::Linies;

QString E(const QString& t) { return sepa::Escapa(NetejaTextSepa(t)); }

// A party of the direct-debit document: name, postal address, identifier under private or
// organisation identification.
void EscriuPartSepa19(Linies& l, const QString& parNom, const QString& parNif, const QString& parPais,
                      const QString& parLinia1, const QString& parLinia2, const QString& parSufix)
{
    const QString nom = sepa::NomSepa(parNom);
    if (!nom.isEmpty())
        l << QStringLiteral("<Nm>") + sepa::Escapa(nom) + QStringLiteral("</Nm>");
    const QString pais = NormalitzaCompteSepa(parPais);
    if (!(pais + parLinia1.trimmed() + parLinia2.trimmed()).isEmpty()) {
        l << QStringLiteral("<PstlAdr>");
        if (!pais.isEmpty())
            l << QStringLiteral("<Ctry>") + E(pais) + QStringLiteral("</Ctry>");
        for (const QString& a : {parLinia1, parLinia2})
            if (!a.trimmed().isEmpty())
                l << QStringLiteral("<AdrLine>") + E(a.trimmed().left(70)) + QStringLiteral("</AdrLine>");
        l << QStringLiteral("</PstlAdr>");
    }
    const QString nif = NetejaTextSepa(parNif).trimmed();
    if (!nif.isEmpty()) {
        const QString grup = EsNifPersonaFisica(nif) ? QStringLiteral("PrvtId") : QStringLiteral("OrgId");
        l << QStringLiteral("<Id>");
        l << QStringLiteral("<") + grup + QStringLiteral(">");
        l << QStringLiteral("<Othr>");
        l << QStringLiteral("<Id>") + sepa::Escapa(DonaIdentificadorCreditorSepa(nif, NetejaTextSepa(parSufix)).left(35)) +
                 QStringLiteral("</Id>");
        l << QStringLiteral("<SchmeNm><Prtry>SEPA</Prtry></SchmeNm>");
        l << QStringLiteral("</Othr>");
        l << QStringLiteral("</") + grup + QStringLiteral(">");
        l << QStringLiteral("</Id>");
    }
}

}  // namespace

bool tZ72Sepa_Norma19::OmpleStreamXML(QByteArray& parXml, QString* parError, const QDateTime& parMoment) const
{
    parXml.clear();
    const QDateTime ara = parMoment.isValid() ? parMoment : QDateTime::currentDateTime();
    const QString codi = CodiInstalacioSepa();
    // What the schema refuses is refused here, before anything is written.
    if (CalculaNumTransaccions() == 0)
        return sepa::Falla(parXml, parError, QStringLiteral("La remesa no tiene recibos que cobrar."));
    const sepa::tTextsRebuig rebuig{QStringLiteral("acreedor"), QStringLiteral("Falta la fecha de cobro.")};
    for (const auto& a : Blocs()) {
        QString e;
        if (!sepa::ComprovaBloc(*a, a->DataCobro, rebuig, e))
            return sepa::Falla(parXml, parError, e);
    }

    Linies l;
    const QString arrel = QStringLiteral("CstmrDrctDbtInitn");
    sepa::ObreDocument(l, QStringLiteral("urn:iso:std:iso:20022:tech:xsd:pain.008.001.02"), arrel);
    const QString idMissatge =
        sepa::Escapa(DonaIdMissatgeSepa(PrefixIdentificador.trimmed().isEmpty() ? QStringLiteral("PRE")
                                                                               : NetejaTextSepa(PrefixIdentificador.trimmed()),
                                        ara, codi));
    sepa::EscriuCapcaleraGrup(l, idMissatge, ara, CalculaNumTransaccions(), CalculaImportTotalDeutes(),
                              [this](Linies& p) { EscriuPartSepa19(p, PresentadorNom, PresentadorNIF, {}, {}, {}, Sufix); });
    const QString tipus = Tipus.trimmed().toUpper() == QLatin1String("B2B") ? QStringLiteral("B2B") : QStringLiteral("CORE");
    for (const auto& a : Blocs()) {
        l << QStringLiteral("<PmtInf>");
        sepa::EscriuIdBloc(l, a->DataCobro, ara, codi);
        l << QStringLiteral("<PmtMtd>DD</PmtMtd>");
        l << QStringLiteral("<NbOfTxs>") + QString::number(a->DeuteCount()) + QStringLiteral("</NbOfTxs>");
        l << QStringLiteral("<CtrlSum>") + ImportSepa(a->SumaDeute()) + QStringLiteral("</CtrlSum>");
        l << QStringLiteral("<PmtTpInf>");
        l << QStringLiteral("<SvcLvl><Cd>SEPA</Cd></SvcLvl>");
        l << QStringLiteral("<LclInstrm>");
        l << QStringLiteral("<Cd>") + tipus + QStringLiteral("</Cd>");
        l << QStringLiteral("</LclInstrm>");
        l << QStringLiteral("<SeqTp>RCUR</SeqTp>");
        l << QStringLiteral("</PmtTpInf>");
        l << QStringLiteral("<ReqdColltnDt>") + Data(a->DataCobro) + QStringLiteral("</ReqdColltnDt>");
        l << QStringLiteral("<Cdtr>");
        EscriuPartSepa19(l, a->Nom, {}, a->Pais, a->AdrecaLinea1, a->AdrecaLinea2, Sufix);
        l << QStringLiteral("</Cdtr>");
        l << QStringLiteral("<CdtrAcct><Id><IBAN>") + NormalitzaCompteSepa(a->IBAN) + QStringLiteral("</IBAN></Id></CdtrAcct>");
        l << QStringLiteral("<CdtrAgt>") + sepa::Agent(a->BIC) + QStringLiteral("</CdtrAgt>");
        l << QStringLiteral("<ChrgBr>SLEV</ChrgBr>");
        l << QStringLiteral("<CdtrSchmeId>");
        const QString nif = NetejaTextSepa(a->NIF).trimmed();
        if (!nif.isEmpty()) {
            l << QStringLiteral("<Id>");
            l << QStringLiteral("<PrvtId>");
            l << QStringLiteral("<Othr>");
            l << QStringLiteral("<Id>") + sepa::Escapa(DonaIdentificadorCreditorSepa(nif, NetejaTextSepa(Sufix)).left(35)) +
                     QStringLiteral("</Id>");
            l << QStringLiteral("<SchmeNm><Prtry>SEPA</Prtry></SchmeNm>");
            l << QStringLiteral("</Othr>");
            l << QStringLiteral("</PrvtId>");
            l << QStringLiteral("</Id>");
        }
        l << QStringLiteral("</CdtrSchmeId>");
        for (int i = 0; i < a->DeuteCount(); ++i) {
            const tZ72Sepa_Deute* d = a->GetDeute(i);
            l << QStringLiteral("<DrctDbtTxInf>");
            sepa::EscriuEndToEnd(l, *d, ara, codi);
            l << QStringLiteral("<InstdAmt Ccy=\"EUR\">") + ImportSepa(d->Import) + QStringLiteral("</InstdAmt>");
            l << QStringLiteral("<DrctDbtTx>");
            l << QStringLiteral("<MndtRltdInf>");
            l << QStringLiteral("<MndtId>") + QString::number(qAbs(d->fNumeroDeutorZelvo)).rightJustified(12, u'0') +
                     QStringLiteral("</MndtId>");
            l << QStringLiteral("<DtOfSgntr>2014-02-01</DtOfSgntr>");
            l << QStringLiteral("<AmdmntInd>false</AmdmntInd>");
            l << QStringLiteral("</MndtRltdInf>");
            l << QStringLiteral("</DrctDbtTx>");
            l << QStringLiteral("<DbtrAgt>") + sepa::Agent(d->BIC) + QStringLiteral("</DbtrAgt>");
            l << QStringLiteral("<Dbtr>");
            EscriuPartSepa19(l, d->Nom, d->NIF, d->Pais, d->AdrecaLinea1, d->AdrecaLinea2, Sufix);
            l << QStringLiteral("</Dbtr>");
            l << QStringLiteral("<DbtrAcct><Id><IBAN>") + NormalitzaCompteSepa(d->IBAN) + QStringLiteral("</IBAN></Id></DbtrAcct>");
            sepa::EscriuConcepte(l, d->ConcepteLinies);
            l << QStringLiteral("</DrctDbtTxInf>");
        }
        l << QStringLiteral("</PmtInf>");
    }
    sepa::TancaDocument(l, arrel);
    parXml = l.Bytes();
    return true;
}
