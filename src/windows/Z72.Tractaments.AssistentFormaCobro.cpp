/*
 * Converts between a typed list of due days or months and a seven-digit code, and runs a small
 * dialog around that conversion. The code holds two digits for how many, three for the first day
 * and two for the distance: "30,60,90" is 0303030. MostraAssistentFormaCobro turns the lookup code
 * into a kind, passed as option "Tipus", and gives the current code to the definition, which shows
 * it as a list. Changes to the list refresh a hidden result question, and ExecutaProces converts
 * the list once more before the caller receives the code.
 */
#include "Z72.Tractaments.AssistentFormaCobro.h"

#include "Z72.Controls.Idioma.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Util.Text.h"

#include <QRegularExpression>
#include <QWidget>

namespace {

constexpr int TextCaptionVentana = 372;
constexpr int TextDiesNoConvertibles = 5170;
constexpr int TextMesosNoConvertibles = 5171;

const QLatin1String kEditorDias("Editor_Dias");
const QLatin1String kResultat("Resultat");

// The numbers of a typed list: every run of digits is one number. False when a run does not
// fit a number.
bool SeparaNumeros(const QString& parText, QList<qint64>& parNumeros)
{
    // Anything that is not a digit separates, signs and points included: "-30" reads as 30 and
    // "30.5" as 30 and 5.
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    parNumeros.clear();
    for (auto it = digits.globalMatch(parText); it.hasNext();) {
        bool ok = false;
        const qint64 n = it.next().captured().toLongLong(&ok);
        // Too many digits for 64 bits. The numbers read so far stay in parNumeros, so the caller
        // must look at the result first.
        if (!ok)
            return false;
        parNumeros.append(n);
    }
    return true;
}

QString Digits(qint64 n, int amplada)
{
    // The width pads but does not cut: 30 at width 3 gives "030", while 1000 would give four
    // digits and break the code's fixed length. Callers check the range beforehand.
    return QStringLiteral("%1").arg(n, amplada, 10, QLatin1Char('0'));
}

QString UneixNumeros(const QList<qint64>& numeros)
{
    QStringList parts;
    for (qint64 n : numeros)
        parts.append(QString::number(n));
    // Commas without spaces: LlistaACodi compares this exact form when it reads a code back.
    return parts.join(QLatin1Char(','));
}

// The parts of a seven-digit code; false when it is not one.
bool LlegeixCodi(const QString& parCodi, int& nn, int& ddd, int& ii)
{
    if (parCodi.size() != 7 || !NomesDigits(parCodi))
        return false;
    // "0306030" gives 3 payments, first day 60, distance 30.
    nn = TextAEnter(parCodi.left(2));
    ddd = TextAEnter(parCodi.mid(2, 3));
    ii = TextAEnter(parCodi.mid(5, 2));
    return true;
}

// A list into its code: at most parMaxim numbers, a single one from 1 to parMaximUn, several
// evenly spaced. dies: days (a distance of whole months above 30 days is stored as months);
// otherwise months. A code that would not read back as the same list is refused.
QString LlistaACodi(const QString& parText, int parMaxim, int parMaximUn, bool parDies)
{
    const QString text = parText.trimmed();
    // An empty result means refused throughout this function; an empty answer is given its own
    // code earlier, in ConverteixResposta.
    if (text.isEmpty())
        return QString();
    if (text == QLatin1String("0"))
        return QStringLiteral("0000000");
    // In days the general rule would give 0100100 for this list. The fixed code is the one
    // LlegeixCodiPerLlista turns back into "1".
    if (text == QLatin1String("1"))
        return QStringLiteral("0100000");
    QList<qint64> numeros;
    if (!SeparaNumeros(text, numeros) || numeros.isEmpty() || numeros.size() > parMaxim)
        return QString();
    const qint64 primer = numeros.first();
    if (numeros.size() == 1) {
        if (primer < 1 || primer > parMaximUn)
            return QString();
        // Months are stored as the days before them: day 45 gives 0104500, month 3 gives (3 - 1) *
        // 30 = 60 and so 0106000.
        return QStringLiteral("01") + Digits(parDies ? primer : (primer - 1) * 30, 3) + QStringLiteral("00");
    }
    qint64 distancia = numeros[1] - primer;
    for (int k = 1; k < numeros.size(); ++k) {
        // Every step must equal the first one, so "30,60,100" is refused. Equal numbers pass with
        // distance 0: "30,30" becomes 0203000.
        if (numeros[k] != numeros[k - 1] + distancia)
            return QString();
    }
    // "60,120,180" has distance 60, stored as 2, which gives 0306002. A distance of 30 stays as it
    // is, since it fits the two digits.
    if (parDies && distancia > 30 && distancia % 30 == 0)
        distancia /= 30;
    // Decreasing lists, a first day or a distance that the code cannot hold are refused.
    const qint64 inici = parDies ? primer : (primer - 1) * 30;
    if (distancia < 0 || distancia > 99 || inici < 0 || inici > 999)
        return QString();
    const QString codi = Digits(numeros.size(), 2) + Digits(inici, 3) + Digits(distancia, 2);
    // A distance of 1 to 12 days would read back as months, and the like.
    const QString tornada = parDies ? TZ72AssistentCobro::ConverteixDies(codi, 0)
                                    : TZ72AssistentCobro::ConverteixMesos(codi, 0);
    // "10,15,20" in days gives 0301005, whose 05 reads back as five months (10,160,310), so it is
    // refused. In months, "11,12,13" is refused because the reading stops beyond 12.
    return tornada == UneixNumeros(numeros) ? codi : QString();
}

int TipusDeCodiBusca(int parCodiBusca)
{
    switch (parCodiBusca) {
    case CodiBuscaFormaCobro: return 0;
    case CodiBuscaFormaPagament: return 1;
    case CodiBuscaFormaMesos: return 2;
    // MostraAssistentFormaCobro takes -1 as a lookup that this dialog does not serve.
    default: return -1;
    }
}

// The list form of a code that needs no arithmetic ("" for an empty or unreadable code, "0" cash,
// "1" due at once): answers false with it in parLlista; otherwise true with the code's parts.
bool LlegeixCodiPerLlista(const QString& parText, QString& parLlista, int& nn, int& ddd, int& ii)
{
    const QString codi = parText.trimmed();
    parLlista.clear();
    // The two fixed codes are tested before the parts are read, because 0100000 would otherwise
    // come out as day 0.
    if (codi == QLatin1String("0000000"))
        parLlista = QStringLiteral("0");
    else if (codi == QLatin1String("0100000"))
        parLlista = QStringLiteral("1");
    else if (!codi.isEmpty() && LlegeixCodi(codi, nn, ddd, ii))
        return true;
    return false;
}

}  // namespace

QString TZ72AssistentCobro::ConverteixDies(const QString& parText, int parDireccio)
{
    // Any direction other than 0 goes from list to code, here with at most 10 numbers and a single
    // day up to 999.
    if (parDireccio != 0)
        return LlistaACodi(parText, 10, 999, true);
    QString llista;
    int nn = 0, ddd = 0, ii = 0;
    if (!LlegeixCodiPerLlista(parText, llista, nn, ddd, ii))
        return llista;
    QList<qint64> dies{ddd};
    if (nn > 1) {
        // A stored distance from 1 to 12 counts months of 30 days, any other counts days: 0306002
        // gives 60,120,180 and 0301515 gives 15,30,45.
        const int distancia = ii >= 1 && ii <= 12 ? ii * 30 : ii;
        for (int k = 1; k < nn; ++k)
            dies.append(dies.last() + distancia);
    }
    return UneixNumeros(dies);
}

QString TZ72AssistentCobro::ConverteixMesos(const QString& parText, int parDireccio)
{
    if (parDireccio != 0)
        return LlistaACodi(parText, 12, 12, false);
    QString llista;
    int nn = 0, ddd = 0, ii = 0;
    if (!LlegeixCodiPerLlista(parText, llista, nn, ddd, ii))
        return llista;
    // Whole division: first day 60 is month 3, and 75 is month 3 as well. From day 360 on the
    // month would be 13 and the code is refused.
    QList<qint64> mesos{ddd / 30 + 1};
    if (mesos.first() > 12)
        return QString();
    for (int k = 1; k < nn; ++k) {
        // Here the distance is in months as stored: 0300003 gives 1,4,7.
        mesos.append(mesos.last() + ii);
        if (mesos.last() > 12)
            return QString();
    }
    return UneixNumeros(mesos);
}

TZ72AssistentCobro::TZ72AssistentCobro(QObject* aOwner)
    : tZ72TrarDef(aOwner)
{
}

bool TZ72AssistentCobro::ConverteixResposta(const QString& parResposta, int parTipus, QString& parCodi,
                                            int& parMissatge)
{
    parMissatge = 0;
    const QString resposta = parResposta.trimmed();
    // An empty answer is accepted and means the same code as a typed "0".
    if (resposta.isEmpty()) {
        parCodi = QStringLiteral("0000000");
        return true;
    }
    if (parTipus == 2) {
        parCodi = ConverteixMesos(resposta, 1).trimmed();
        parMissatge = parCodi.isEmpty() ? TextMesosNoConvertibles : 0;
    } else {
        parCodi = ConverteixDies(resposta, 1).trimmed();
        parMissatge = parCodi.isEmpty() ? TextDiesNoConvertibles : 0;
    }
    // On refusal parCodi is left empty and parMissatge holds the text id to show.
    return !parCodi.isEmpty();
}

tZ72LisrDefArrayObjecteFormulari TZ72AssistentCobro::DefineixPreguntes(tZ72DadesDeThread*,
                                                                       const tZ72Opcions& parOpcionsConstants)
{
    const int tipus = parOpcionsConstants.fBuscaValorOpcio(QStringLiteral("Tipus")).toInt();
    // The text id of a row for kinds 0, 1 and 2; 0 for any other kind.
    auto id = [tipus](int t0, int t1, int t2) { return tipus == 0 ? t0 : tipus == 1 ? t1 : tipus == 2 ? t2 : 0; };
    auto pregunta = [](tZ72DialegDefTipusObjecte parTipus, int parTag) {
        tZ72DialegDefObjecteFormulari q;
        q.Tipus = parTipus;
        q.Tag = parTag;
        return q;
    };
    tZ72LisrDefArrayObjecteFormulari r;

    auto titol = pregunta(tZ72DialegDefTipusObjecteTitol, id(5150, 5151, 5152));
    titol.Color = tipus == 1 ? TColor(0x000000EAu) : TColor(0x00057A05u);
    r.append(titol);

    auto marc = pregunta(tZ72DialegDefTipusObjecteMarc, 0);
    marc.LiniesDinsMarc = 5;
    r.append(marc);

    auto dies = pregunta(tZ72DialegDefTipusObjecteEdit, id(5155, 5156, 5157));
    dies.Name = kEditorDias;
    dies.TipusEdit = tCaracter;
    dies.Longitud = 30;
    // Makes changes of this edit reach NotificacioCanviPregunta.
    dies.TeValidacioEspecial = true;
    const QString codi = CodiActual.trimmed();
    // An unreadable code converts to an empty text, so the edit then starts empty.
    if (!codi.isEmpty())
        dies.ValorPredefinit = tipus == 2 ? ConverteixMesos(codi, 0) : ConverteixDies(codi, 0);
    r.append(dies);

    r.append(pregunta(tZ72DialegDefTipusObjecteLabel, id(5160, 5160, 5161)));
    auto nota = pregunta(tZ72DialegDefTipusObjecteLabel, id(5165, 5165, 5167));
    nota.CoordenadaX = 356;
    r.append(nota);
    r.append(pregunta(tZ72DialegDefTipusObjecteLabel, 0));
    nota = pregunta(tZ72DialegDefTipusObjecteLabel, id(5166, 5166, 5168));
    nota.CoordenadaX = 458;
    r.append(nota);

    auto resultat = pregunta(tZ72DialegDefTipusObjecteEdit, 0);
    resultat.Name = kResultat;
    resultat.TipusEdit = tCaracter;
    resultat.Longitud = 7;
    // The condition is never true, so this question stays out of sight and just carries the code
    // among the answers.
    resultat.FormulaVisible = QStringLiteral("(1=2)");
    r.append(resultat);
    return r;
}

bool TZ72AssistentCobro::NotificacioCanviPregunta(QWidget* parControl, tZ72DadesDeThread* parThread,
                                                  QString& parMissatge, tZ72Opcions& parCanvis,
                                                  const tZ72Opcions& parRespostes)
{
    bool acceptat = tZ72TrarDef::NotificacioCanviPregunta(parControl, parThread, parMissatge, parCanvis, parRespostes);
    // Other questions keep the answer of the base class.
    if (!parControl || parControl->objectName().compare(kEditorDias, Qt::CaseInsensitive) != 0)
        return acceptat;
    QString codi;
    int missatge = 0;
    const int tipus = parRespostes.fBuscaValorOpcio(QStringLiteral("Tipus")).toInt();
    if (!ConverteixResposta(parRespostes.fBuscaValorOpcio(kEditorDias).toString(), tipus, codi, missatge)) {
        acceptat = false;
        parMissatge = Idioma().LlegeixText(missatge);
    }
    // The hidden question carries the code.
    parCanvis.fPosaValorOpcio(kResultat, codi);
    return acceptat;
}

void TZ72AssistentCobro::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    tZ72TrarDef::ExecutaProces(parParametres);
    // The list is converted again here: the answer must never be the code of an earlier list.
    QString codi;
    int missatge = 0;
    const int tipus = parParametres.Opcions.fBuscaValorOpcio(QStringLiteral("Tipus")).toInt();
    if (!ConverteixResposta(parParametres.Opcions.fBuscaValorOpcio(kEditorDias).toString(), tipus, codi, missatge)) {
        // The dialog is to go on with its questions: the result carries the refusal text and the
        // edit to focus, and kResultat is not written.
        parParametres.Resultat = rp_ContinuaPreguntes;
        parParametres.DialegTitol = TextCaptionVentana;
        parParametres.DialegDescripcio = missatge;
        parParametres.ControlAEnfocar = kEditorDias;
        return;
    }
    parParametres.Opcions.fPosaValorOpcio(kResultat, codi);
}

bool MostraAssistentFormaCobro(QWidget* parent, int parCodiBusca, QString& parCodi)
{
    Q_UNUSED(parent);
    const int tipus = TipusDeCodiBusca(parCodiBusca);
    // Returning here, or after a dialog that was not accepted, leaves parCodi as the caller passed
    // it.
    if (tipus < 0)
        return false;
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("Tipus"), tipus);
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), Idioma().LlegeixText(TextCaptionVentana));
    const QString codiActual = parCodi;
    // The definition is created later, by the call below, so the lambda keeps its own copy of the
    // code. CodiActual is set before the definition is handed over because DefineixPreguntes reads
    // it for the starting list.
    const tZ72ClasseTractament classe = [codiActual](QObject* parOwner) -> tZ72TrarDef* {
        auto* def = new TZ72AssistentCobro(parOwner);
        def->CodiActual = codiActual;
        return def;
    };
    tZ72Opcions respostes;
    if (MostraTractamentAmbResposta(classe, 0, 0, respostes, opcions) != 1)
        return false;
    parCodi = respostes.fBuscaValorOpcio(kResultat).toString();
    return true;
}
