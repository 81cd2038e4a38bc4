/*
 * Builds and takes apart short texts for reports and files: cheque amounts, invoice keys, capitals
 * without accents, postal codes and column sort texts. Two of the operations also serve report
 * expressions: a RegistraFuncio method describes the function and points it at a private wrapper,
 * which reads the raw arguments and calls the public method. A wrapper answers an empty text when
 * something it needs is not there. Nothing is kept between calls, and only
 * AjustaCondicioPrimeraPagina changes a report.
 */
#include "KD.Defs.Textos.h"

#include "KD.Defs.FilaInforme.h"

#include "Llistats.Motor.Avaluador.h"
#include "Llistats.Motor.Document.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Text.h"

namespace {

void FnF_FACTURA(void* const* parValues, int parHigh, QString& parResultat)
{
    parResultat.clear();
    tLLInforme* informe = InformeDeLaFuncio(parValues, parHigh);
    if (informe == nullptr || !informe->Avaluador)
        return;
    const tKDFilaAvaluador fila(informe->Avaluador.get());
    // Only a report over invoice headers has a key.
    if (!fila.Oberta() || !fila.TeCamp(QStringLiteral("F_SERIE")) || !fila.TeCamp(QStringLiteral("F_NUM_FAC")))
        return;
    const auto text = [&](const char* camp) { return fila.Valor(QString::fromLatin1(camp)).toString(); };
    // Without GLOB the program counts as empty, which is not "YF", so channel "P" still gives a
    // "P3" key.
    parResultat = DonaClauFacturaInforme(ExisteixGLOB() ? GLOB().Programa2() : QString(), text("F_CANAL"),
                                         text("F_SERIE"), text("F_NUM_FAC"));
}

void FnFORMATA(void* const* parValues, int parHigh, QString& parResultat)
{
    parResultat.clear();
    if (parHigh < 2 || parValues[0] == nullptr || parValues[1] == nullptr)
        return;
    // The casts hold only while RegistraFuncioFORMATA declares these types, rdtDouble read as
    // double and rdtInteger as qint32: change both together.
    parResultat = FormataImportTalo(Money::fromDouble(*static_cast<const double*>(parValues[0])),
                                    *static_cast<const qint32*>(parValues[1]));
}

}  // namespace

QString FormataImportTalo(Money parImport, int parAmplada)
{
    // Rounded first, so that going from units to cents drops nothing. The sign is written apart
    // from centims, because -5 cents has 0 whole units and would lose it: the result is "-0,05".
    const qint64 centims = ArrodoneixA2Decimals(parImport).units() / (Money::Scale / 100);
    const qint64 absolut = centims < 0 ? -centims : centims;
    QString enters = QString::number(absolut / 100);
    const QChar milers = DonaSeparadorMilers();
    // Right to left, so that a separator put in does not move the places still to come: "1234567"
    // gets one at 4, then one at 1.
    for (int i = enters.size() - 3; i > 0; i -= 3)
        enters.insert(i, milers);
    QString text = (centims < 0 ? QStringLiteral("-") : QString()) + enters + QLatin1Char(',')
                   + QStringLiteral("%1").arg(absolut % 100, 2, 10, QLatin1Char('0'));
    text = text.trimmed();
    if (text.size() >= parAmplada)
        return text;
    // With "." between thousands, 1234.5 in a width of 12 gives "1.234,50", 8 characters, and so
    // "****1.234,50".
    return QString(parAmplada - text.size(), QLatin1Char('*')) + text;
}

void RegistraFuncioFORMATA(TFunctionRecord& parRecord)
{
    tLLAvaluador::FunctionRecordPredefinit(parRecord);
    parRecord.Name = QStringLiteral("FORMATA");
    parRecord.InputDataTypes = {rdtDouble, rdtInteger};
    parRecord.ResultType = rdtString;
    parRecord.Function = {};
    parRecord.Function.S = FnFORMATA;
}

void RegistraFuncioF_FACTURA(TFunctionRecord& parRecord)
{
    tLLAvaluador::FunctionRecordPredefinit(parRecord);
    parRecord.Name = QStringLiteral("F_FACTURA");
    parRecord.InputDataTypes = {rdtDouble};
    parRecord.ResultType = rdtString;
    parRecord.Function = {};
    parRecord.Function.S = FnF_FACTURA;
}

QString DonaClauFacturaInforme(const QString& parPrograma2, const QString& parCanal, const QString& parSerie,
                               const QString& parNumero)
{
    const bool compra = parPrograma2 != QLatin1String("YF") && parCanal.trimmed() == QLatin1String("P");
    return QLatin1String(compra ? "P3" : "C3") + TreuEspais(parSerie)
           + DonaEsquerra(OmpleEsquerra(TreuEspais(parNumero), 6), 6);
}

void AjustaCondicioPrimeraPagina(tLLInforme* parInforme)
{
    if (parInforme == nullptr || parInforme->Bandas == nullptr)
        return;
    for (int b = 0; b < parInforme->Bandas->Count(); ++b) {
        tLLBanda* banda = parInforme->Bandas->fGetBanda(b);
        if (banda == nullptr || banda->TipoBanda != tLLTB_MembretePagina)
            continue;
        QString& condicio = banda->FormulaCondicionImpresion;
        if (condicio.contains(QLatin1String("(PAGINA=1)")))
            condicio.replace(QLatin1String("(PAGINA=1)"), QLatin1String("(1=1)"));
        else
            condicio.replace(QLatin1String("(PAGINA>1)"), QLatin1String("(1=2)"));
        // Goes back to -1 for each letterhead band, whether its text changed or not.
        banda->FormulaCondicionImpresion_NumExpressio = -1;
    }
}

QString TriaTextNoBuit(const QString& parTextDefecte, const QString& parTextPreferit)
{
    return parTextPreferit.trimmed().isEmpty() ? parTextDefecte : parTextPreferit;
}

QString TreuAccentsIMajuscules(const QString& parText)
{
    struct Parell {
        const char16_t* accentades;
        char16_t plana;
    };
    // A letter that is not in this table only changes case. "ç" and "ñ" keep their mark.
    static const Parell taula[] = {
        {u"áàäâÀÁÄÂ", u'A'}, {u"éèëêÈÉËÊ", u'E'}, {u"íìïîÍÌÏÎ", u'I'}, {u"óòöôÓÒÖÔ", u'O'},
        {u"úùüûÚÙÜÛ", u'U'}, {u"ýÿÝ", u'Y'},       {u"ç", u'Ç'},        {u"ñ", u'Ñ'},
    };
    QString text = parText;
    // Every occurrence, not only the first: these texts feed bank and e-invoice files.
    for (QChar& c : text)
        for (const Parell& p : taula)
            if (QStringView(p.accentades).contains(c)) {
                c = QChar(p.plana);
                break;
            }
    return text.toUpper();
}

bool EsNifPersonaFisica(const QString& parNif)
{
    // The added blank gives at(0) a character to read when the text is empty; it is not in the
    // list, so the answer is then false.
    const QChar primer = (parNif.trimmed() + QLatin1Char(' ')).toUpper().at(0);
    return QStringView(u"0123456789XYZ").contains(primer);
}

void SeparaCodiPostal(const QString& parText, QString& parLocalitat, QString& parCodiPostal)
{
    // Both outputs are overwritten before parText is read, so parText must not be the same string
    // as either of them.
    parLocalitat.clear();
    parCodiPostal = QStringLiteral("     ");
    if (!parText.trimmed().isEmpty() && parText.size() > 4) {
        parCodiPostal.clear();
        for (int i = 0; i < 5 && i < parText.size(); ++i) {
            const QString c = parText.mid(i, 1);
            (ComencaAmbDigit(c) ? parCodiPostal : parLocalitat) += c;
        }
        // "AD500 Andorra" leaves "500" for the code, padded to 5, and "AD" plus " Andorra" for the
        // locality, "AD ANDORRA" at the end.
        parLocalitat = (parLocalitat + parText.mid(5, 35)).trimmed();
        parCodiPostal = OmpleDreta(parCodiPostal, 5);
    }
    parLocalitat = TreuAccentsIMajuscules(parLocalitat);
}

QString CommutaOrdreColumna(const QString& parOrdre, int parColumna)
{
    const QString c = QString::number(parColumna);
    if (parOrdre == c)
        return QLatin1Char('-') + c;
    if (parOrdre == QLatin1Char('-') + c)
        return {};
    return c;
}
